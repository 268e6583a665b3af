// The street of the chase games (houses of different widths and the lane band), the backgrounds
// of all four games and the small world props: warning sign, pointing hand and basketball.

#include <cmath>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Scenery.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

void DrawWarningSign(cairo_t* cr, double cx, double cy, double size) {
  const auto triangle = [&](cairo_t* c) {
    cairo_move_to(c, cx, cy - size * 0.5);
    cairo_line_to(c, cx + size * 0.55, cy + size * 0.45);
    cairo_line_to(c, cx - size * 0.55, cy + size * 0.45);
    cairo_close_path(c);
  };
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  StrokePath(cr, triangle, palette::INK, size * 0.16);
  StrokePath(cr, triangle, palette::WARNING, size * 0.1);
  DrawShape(cr, triangle, palette::WARNING, Shade::Soft, 0);
  cairo_restore(cr);
  FillPath(
      cr,
      [&](cairo_t* c) {
        RoundedRectPath(c, cx - size * 0.06, cy - size * 0.22, size * 0.12, size * 0.4,
                        size * 0.05);
      },
      palette::INK);
  FillPath(
      cr, [&](cairo_t* c) { CirclePath(c, cx, cy + size * 0.3, size * 0.07); }, palette::INK);
}

}  // namespace

void GenerateStreet(Output& output) {
  // Six houses, 260 to 420 px wide and 300 to 420 px tall, edge to edge without margins; together
  // they are far wider than the view plus one house, so the scrolling row never shows a gap.
  struct House {
    int width, height;
  };
  const House houses[] = {
      {.width = 300, .height = 340}, {.width = 380, .height = 400}, {.width = 260, .height = 300},
      {.width = 420, .height = 420}, {.width = 340, .height = 360}, {.width = 320, .height = 380},
  };
  for (int i = 0; i < 6; ++i) {
    const House& size = houses[i];
    Canvas house(size.width, size.height);
    DrawHouse(house.Cr(), 1.5, size.height, size.width - 3, size.height - 1.5, i);
    output.WritePng("props/house_" + std::to_string(i) + ".png", house, "image");
  }
  Canvas street(1280, static_cast<int>(STREET_HEIGHT));
  DrawStreetBand(street.Cr(), 1280, 0);
  output.WritePng("props/street.png", street, "image");
}

void GenerateBackgrounds(Output& output) {
  {
    Canvas sky(1280, 720);
    DrawSky(sky.Cr(), 1280, 720, 3);
    DrawFarCity(sky.Cr(), 1280, 720, 300, 5);
    output.WritePng("props/bg_sky.png", sky, "image");
  }
  {
    // Basketball: a sports hall with a wooden floor and a hoop on the wall.
    Canvas court(1280, 720);
    cairo_t* cr = court.Cr();
    FillPath(
        cr, [](cairo_t* c) { cairo_rectangle(c, 0, 0, 1280, 720); }, palette::HOUSES[4]);
    for (int i = 0; i < 4; ++i) {
      const double x = 120 + i * 300;
      DrawShape(
          cr, [&](cairo_t* c) { RoundedRectPath(c, x, 70, 170, 150, 10); }, palette::WINDOW,
          Shade::None);
      StrokePath(
          cr,
          [&](cairo_t* c) {
            cairo_move_to(c, x + 85, 70);
            cairo_line_to(c, x + 85, 220);
            cairo_move_to(c, x, 145);
            cairo_line_to(c, x + 170, 145);
          },
          palette::FRAME, 5);
    }
    FillPath(
        cr, [](cairo_t* c) { cairo_rectangle(c, 0, 380, 1280, 40); }, palette::SECONDARY);
    FillPath(
        cr, [](cairo_t* c) { cairo_rectangle(c, 0, 420, 1280, 300); }, palette::WOOD.Lighter(0.2));
    for (int i = 0; i < 16; ++i) {
      StrokePath(
          cr,
          [&](cairo_t* c) {
            cairo_move_to(c, i * 80.0, 420);
            cairo_line_to(c, i * 80.0 - 40, 720);
          },
          palette::WOOD, 2);
    }
    StrokePath(
        cr,
        [](cairo_t* c) {
          cairo_save(c);
          cairo_translate(c, 640, 600);
          cairo_scale(c, 1, 0.35);
          cairo_arc(c, 0, 0, 260, 0, 2 * M_PI);
          cairo_restore(c);
        },
        palette::WHITE, 6);
    StrokePath(
        cr,
        [](cairo_t* c) {
          cairo_move_to(c, 0, 430);
          cairo_line_to(c, 1280, 430);
        },
        palette::WHITE, 6);
    // The hoop.
    DrawShape(
        cr, [](cairo_t* c) { RoundedRectPath(c, 560, 90, 160, 110, 8); }, palette::WHITE);
    StrokePath(
        cr, [](cairo_t* c) { cairo_rectangle(c, 610, 130, 60, 45); }, palette::BAD, 5);
    StrokePath(
        cr,
        [](cairo_t* c) {
          cairo_move_to(c, 595, 205);
          cairo_line_to(c, 685, 205);
        },
        palette::BAD, 7);
    for (int i = 0; i < 5; ++i) {
      StrokePath(
          cr,
          [&](cairo_t* c) {
            cairo_move_to(c, 598 + i * 21, 208);
            cairo_line_to(c, 612 + i * 14, 250);
          },
          palette::WHITE, 2.5);
    }
    output.WritePng("props/bg_court.png", court, "image");
  }
  {
    // Muscle training: a gym with a mirror wall, a weight rack and a rubber floor.
    Canvas gym(1280, 720);
    cairo_t* cr = gym.Cr();
    FillPath(
        cr, [](cairo_t* c) { cairo_rectangle(c, 0, 0, 1280, 720); }, palette::HOUSES[3]);
    DrawShape(
        cr, [](cairo_t* c) { RoundedRectPath(c, 330, 60, 620, 330, 12); },
        palette::SKY.Lighter(0.3), Shade::None);
    for (int i = 0; i < 3; ++i) {
      FillPath(
          cr,
          [&](cairo_t* c) {
            cairo_move_to(c, 400 + i * 180, 70);
            cairo_line_to(c, 450 + i * 180, 70);
            cairo_line_to(c, 370 + i * 180, 380);
            cairo_line_to(c, 320 + i * 180, 380);
            cairo_close_path(c);
          },
          palette::WHITE.WithAlpha(0.4));
    }
    StrokePath(
        cr, [](cairo_t* c) { RoundedRectPath(c, 330, 60, 620, 330, 12); }, palette::INK, 3);
    for (int side : {-1, 1}) {
      const double x = 640 + side * 480;
      DrawShape(
          cr, [&](cairo_t* c) { RoundedRectPath(c, x - 60, 200, 120, 240, 8); }, palette::METAL);
      for (int k = 0; k < 3; ++k) {
        DrawShape(
            cr, [&](cairo_t* c) { RoundedRectPath(c, x - 50, 230 + k * 70, 100, 18, 9); },
            palette::INK.Lighter(0.3), Shade::None, 2);
      }
    }
    FillPath(
        cr, [](cairo_t* c) { cairo_rectangle(c, 0, 440, 1280, 280); }, palette::STREET);
    for (int i = 0; i < 8; ++i) {
      StrokePath(
          cr,
          [&](cairo_t* c) {
            cairo_move_to(c, i * 160.0, 440);
            cairo_line_to(c, i * 160.0 - 60, 720);
          },
          palette::STREET.Darker(0.15), 3);
    }
    // The gym's sign carries a word, so it is a sprite of its own in both languages
    // (sprites/lang/gym_sign), hung by the scene where the wall is bare.
    output.WritePng("props/bg_gym.png", gym, "image");
  }
}

void GenerateSmallProps(Output& output) {
  Canvas sign(110, 110);
  DrawWarningSign(sign.Cr(), 55, 58, 92);
  output.WritePng("props/warning_sign.png", sign, "image");

  Canvas hand(90, 110);
  DrawPointingHand(hand.Cr(), 45, 100, 1.0);
  output.WritePng("props/hand_pointer.png", hand, "image");

  Canvas ball(76, 76);
  DrawBasketball(ball.Cr(), 38, 38, 35);
  output.WritePng("props/basketball.png", ball, "image");
}

}  // namespace assetgen
