// The five how-to-play tips, English and Chinese: the gesture drawn on the left of a white panel,
// the text on the right.

#include <cmath>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/ObstacleParts.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

// Rings grow by 10 px and fade outwards: radii 20, 30 and 40 have alpha 0.75, 0.5 and 0.25. A
// fourth would be fully transparent, so count should stay at 3 or less.
void Ripples(cairo_t* cr, double cx, double cy, int count) {
  for (int i = 1; i <= count; ++i) {
    StrokePath(
        cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, 10.0 + i * 10, 0, 2 * M_PI); },
        palette::PRIMARY.WithAlpha(1.0 - 0.25 * i), 4);
  }
}

// The outline is built around the origin and then moved and turned, so the angle, in radians,
// pivots on (cx, cy). Each head takes 22 px, so length must exceed 44 or the heads would cross.
void DoubleArrow(cairo_t* cr, double cx, double cy, double length, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  const auto shape = [&](cairo_t* c) {
    const double h = length / 2;
    cairo_move_to(c, -h, 0);
    cairo_line_to(c, -h + 22, -18);
    cairo_line_to(c, -h + 22, -7);
    cairo_line_to(c, h - 22, -7);
    cairo_line_to(c, h - 22, -18);
    cairo_line_to(c, h, 0);
    cairo_line_to(c, h - 22, 18);
    cairo_line_to(c, h - 22, 7);
    cairo_line_to(c, -h + 22, 7);
    cairo_line_to(c, -h + 22, 18);
    cairo_close_path(c);
  };
  DrawShape(cr, shape, palette::SECONDARY);
  cairo_restore(cr);
}

// A round badge over a hiding place: a white tick on green (safe) or a white cross on red (trap).
void VerdictBadge(cairo_t* cr, double x, double y, bool safe) {
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, x, y, 19); }, safe ? palette::GOOD : palette::BAD,
      Shade::Soft, 2.5);
  if (safe) {
    StrokePath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - 9, y);
          cairo_line_to(c, x - 2, y + 7);
          cairo_line_to(c, x + 10, y - 7);
        },
        palette::WHITE, 5);
  } else {
    DrawCross(cr, x, y, 20);
  }
}

// One look of a hiding place as the street shows it, its square scaled to `size` with its top
// left corner at (x, y).
void Hideout(cairo_t* cr, int index, bool good, double x, double y, double size) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, size / obstacle::SIZE, size / obstacle::SIZE);
  obstacle::DrawHideoutAtRest(cr, index, good);
  cairo_restore(cr);
}

// The arrows of the muscle level, the same shape: up (orange) asks for a lift, down (blue) says
// let the arms sink.
void LiftArrow(cairo_t* cr, double cx, double cy, double scale, bool up) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, up ? scale : -scale);
  DrawShape(
      cr,
      [](cairo_t* c) {
        PolygonPath(c, {{0, -44}, {34, -4}, {14, -4}, {14, 42}, {-14, 42}, {-14, -4}, {-34, -4}});
      },
      up ? palette::PRIMARY : palette::SECONDARY);
  cairo_restore(cr);
}

void StepNumber(cairo_t* cr, double x, double y, const char* number) {
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, x, y, 15); }, palette::INK, Shade::None, 0);
  DrawTextFit(cr, number, x, y, 24, TextStyle{.size = 20, .fill = palette::WHITE});
}

void DrawGesture(cairo_t* cr, int tip, double cx, double cy) {
  switch (tip) {
    case 0:
      // The two looks of one pair side by side: the big green one is safe, the red one a trap.
      Hideout(cr, 0, true, cx - 114, cy - 34, 112);
      Hideout(cr, 2, false, cx + 2, cy - 34, 112);
      VerdictBadge(cr, cx - 58, cy - 78, true);
      VerdictBadge(cr, cx + 58, cy - 78, false);
      Ripples(cr, cx - 50, cy + 36, 2);
      DrawPointingHand(cr, cx - 50, cy + 36, 0.5);
      break;
    case 1:
      DoubleArrow(cr, cx - 50, cy, 150, M_PI / 2);
      Ripples(cr, cx + 30, cy + 10, 2);
      DrawPointingHand(cr, cx + 30, cy + 10, 0.8);
      break;
    case 2:
      DoubleArrow(cr, cx, cy + 55, 170, 0);
      DrawBasketball(cr, cx + 60, cy - 55, 20);
      DrawPointingHand(cr, cx - 10, cy + 30, 0.8);
      break;
    case 3:
      StrokePath(
          cr, [&](cairo_t* c) { cairo_arc(c, cx, cy + 50, 70, 1.15 * M_PI, 1.85 * M_PI); },
          palette::INK, 16);
      StrokePath(
          cr, [&](cairo_t* c) { cairo_arc(c, cx, cy + 50, 70, 1.15 * M_PI, 1.85 * M_PI); },
          palette::SECONDARY, 9);
      DrawBasketball(cr, cx + 62, cy - 50, 20);
      DrawPointingHand(cr, cx - 20, cy + 10, 0.8);
      break;
    default: {
      // The rhythm: (1) tap while the arrows point up, to lift to the top; (2) while they point
      // down, let the arms sink until the arrows turn up again; then round again.
      StepNumber(cr, cx - 98, cy - 96, "1");
      StepNumber(cr, cx + 12, cy - 96, "2");
      Ripples(cr, cx - 55, cy - 14, 2);
      DrawPointingHand(cr, cx - 55, cy - 14, 0.55);
      LiftArrow(cr, cx - 55, cy + 42, 0.72, true);
      LiftArrow(cr, cx + 55, cy + 4, 0.95, false);
      // Back from the sinking to the lifting: an arc under both with its head at the up arrow.
      const double r = 40, ox = cx, oy = cy + 56, end = 0.92 * M_PI;
      StrokePath(
          cr, [&](cairo_t* c) { cairo_arc(c, ox, oy, r, 0.08 * M_PI, end); }, palette::INK, 4);
      const double px = ox + r * std::cos(end), py = oy + r * std::sin(end);
      const double dx = -std::sin(end), dy = std::cos(end);  // the way the arc runs at its end
      FillPath(
          cr,
          [&](cairo_t* c) {
            PolygonPath(c, {{px + dx * 12, py + dy * 12},
                            {px - dy * 8, py + dx * 8},
                            {px + dy * 8, py - dx * 8}});
          },
          palette::INK);
      break;
    }
  }
}

}  // namespace

// The tip must be 0 to 4, since it indexes TIPS unchecked. At 760 x 260 the art square is 230 px
// wide, and the text starts at 270 with 466 px of width.
void DrawTipCard(cairo_t* cr, int tip, Lang lang, double w, double h) {
  DrawPanel(cr, 1.5, 1.5, w - 3, h - 3);
  const double art = h - 30;
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, 16, 15, art, art, UI_RADIUS * 0.7); }, palette::SKY,
      Shade::None, 2.5);
  DrawGesture(cr, tip, 16 + art / 2, 15 + art / 2);
  const TextStyle style{.size = 32, .fill = palette::INK};
  const double textLeft = art + 40, textWidth = w - textLeft - 24;
  const std::vector<std::string> lines = WrapText(cr, texts::TIPS[tip].In(lang), style, textWidth);
  const double lineHeight = 46;
  // Line positions are balanced around the card's middle: at height 260, one line sits at 130 and
  // two at 107 and 153.
  const double top = h / 2 - lineHeight * (static_cast<double>(lines.size()) - 1) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    DrawTextFit(cr, lines[i], textLeft + textWidth / 2, top + i * lineHeight, textWidth, style);
  }
}

void GenerateTips(Output& output) {
  for (int tip = 0; tip < 5; ++tip) {
    for (Lang lang : LANGS) {
      // A new canvas for each language keeps the cards apart; its size must match the one passed
      // to DrawTipCard.
      Canvas card(760, 260);
      DrawTipCard(card.Cr(), tip, lang, 760, 260);
      output.WritePng(
          "ui/tips/tip" + std::to_string(tip) + "_" + std::string(Suffix(lang)) + ".png", card,
          "image");
    }
  }
}

}  // namespace assetgen
