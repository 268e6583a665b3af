// The escape obstacles: lane blockers for the upper and lower lanes, and centre pieces the boss
// smashes, with their flying copies.

#include <cmath>
#include <functional>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/ObstacleParts.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

using namespace obstacle;

namespace {

// Paints from back to front: the trestles, the striped board that hides their tops, then the two
// lamps that overlap the board's upper edge.
void Barrier(cairo_t* cr) {
  for (int side : {-1, 1}) {
    // Each trestle's legs: an ink line with the metal drawn over it.
    const auto legs = [side](cairo_t* c) {
      cairo_move_to(c, MID + side * 45, 84);
      cairo_line_to(c, MID + side * 58, 144);
      cairo_move_to(c, MID + side * 45, 84);
      cairo_line_to(c, MID + side * 32, 144);
    };
    // The same path is stroked twice. The 8 wide ink minus the 3 wide metal leaves a rim of 2.5 on
    // each side.
    StrokePath(cr, legs, palette::INK, 8);
    StrokePath(cr, legs, palette::METAL, 3);
  }
  const auto board = [](cairo_t* c) { RoundedRectPath(c, 8, 66, 134, 32, 6); };
  // The outline width is 0 here because the stripes would paint over it; the board is outlined
  // once they are done.
  DrawShape(cr, board, palette::WHITE, Shade::None, 0);
  // This clip holds until the cairo_restore after the loop, so the two must stay paired or later
  // drawing would be cut to the board.
  ClipTo(cr, board);
  // Stripes are 20 px wide, lean to the right and repeat every 40 px. They run from y 100 to 62,
  // past the board's 98 to 66, so the clip cuts their slanted ends flush with its edges.
  for (int i = 0; i < 7; ++i) {
    FillPath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, i * 40 - 10.0, 100);
          cairo_line_to(c, i * 40 + 10.0, 100);
          cairo_line_to(c, i * 40 + 40.0, 62);
          cairo_line_to(c, i * 40 + 20.0, 62);
          cairo_close_path(c);
        },
        palette::BAD);
  }
  cairo_restore(cr);
  StrokePath(cr, board, palette::INK, 3);
  DrawShape(
      cr, [](cairo_t* c) { CirclePath(c, 24, 58, 8); }, palette::WARNING, Shade::None, 2.5);
  DrawShape(
      cr, [](cairo_t* c) { CirclePath(c, 126, 58, 8); }, palette::WARNING, Shade::None, 2.5);
}

// Stands a cone on baseY, centred on cx. Widths follow h while the foot plate stays 8 high: at h =
// 70 the plate is 58.8 wide. The body ends 6 above baseY, which sinks it 2 into the plate and
// leaves no gap.
void Cone(cairo_t* cr, double cx, double baseY, double h) {
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, cx - h * 0.42, baseY - 8, h * 0.84, 8, 3); },
      palette::PRIMARY.Darker(0.2), Shade::None, 2.5);
  const auto cone = [&](cairo_t* c) {
    cairo_move_to(c, cx - h * 0.08, baseY - h);
    cairo_line_to(c, cx + h * 0.08, baseY - h);
    cairo_line_to(c, cx + h * 0.3, baseY - 6);
    cairo_line_to(c, cx - h * 0.3, baseY - 6);
    cairo_close_path(c);
  };
  DrawShape(cr, cone, palette::PRIMARY, Shade::Soft, 0);
  ClipTo(cr, cone);
  // The band is far wider than the cone and relies on the clip for its slanted sides. At h = 90 it
  // reaches from 55.8 down to 39.6 above the base.
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, cx - h, baseY - h * 0.62, 2 * h, h * 0.18); },
      palette::WHITE);
  cairo_restore(cr);
  StrokePath(cr, cone, palette::INK, 3);
}

void RoadworkSign(cairo_t* cr) {
  // The post starts at y 80, behind the panel whose lowest corner is at 98, so the panel has to be
  // drawn after it to hide the joint.
  StrokePath(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, MID, 80);
        cairo_line_to(c, MID, 144);
      },
      palette::INK, 9);
  StrokePath(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, MID, 80);
        cairo_line_to(c, MID, 144);
      },
      palette::METAL, 4);
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, MID - 30, 138, 60, 8, 3); },
      palette::INK.Lighter(0.3), Shade::None, 2);
  DrawShape(
      cr,
      [](cairo_t* c) {
        PolygonPath(c, {{MID, 10}, {MID + 44, 54}, {MID, 98}, {MID - 44, 54}});
      },
      palette::WARNING);
  // A digging worker, the universal road-works mark.
  FillPath(
      cr, [](cairo_t* c) { CirclePath(c, MID - 6, 36, 5); }, palette::INK);
  StrokePath(
      cr,
      [](cairo_t* c) {
        // One path holds four separate strokes: the back running into one leg, the other leg from
        // the same hip point, the arm, and the tool whose shaft passes the end of the arm.
        cairo_move_to(c, MID - 6, 44);
        cairo_line_to(c, MID - 2, 62);
        cairo_line_to(c, MID - 12, 76);
        cairo_move_to(c, MID - 2, 62);
        cairo_line_to(c, MID + 8, 74);
        cairo_move_to(c, MID - 4, 50);
        cairo_line_to(c, MID + 14, 58);
        cairo_move_to(c, MID + 12, 44);
        cairo_line_to(c, MID + 18, 72);
      },
      palette::INK, 4);
}

void TrashBags(cairo_t* cr) {
  const Color bag = palette::INK.Lighter(0.28);
  // Each row is centre x, centre y and radius. The upper bag comes last so that it rests in front
  // of the two below, whose undersides end just above y 144.
  const double bags[][3] = {{45, 118, 30}, {104, 120, 28}, {74, 96, 30}};
  for (const auto& b : bags) {
    DrawShape(
        cr, [&](cairo_t* c) { EllipsePath(c, b[0], b[1], b[2], b[2] * 0.85); }, bag);
    DrawShape(
        cr,
        [&](cairo_t* c) {
          // The tied neck starts at 0.8 of the radius above the centre, inside the ellipse that is
          // 0.85 high, so the two shapes overlap. It widens from 12 to 18 px toward the top.
          cairo_move_to(c, b[0] - 6, b[1] - b[2] * 0.8);
          cairo_line_to(c, b[0] - 9, b[1] - b[2] - 8);
          cairo_line_to(c, b[0] + 9, b[1] - b[2] - 8);
          cairo_line_to(c, b[0] + 6, b[1] - b[2] * 0.8);
          cairo_close_path(c);
        },
        bag, Shade::None, 2.5);
    FillPath(
        cr,
        [&](cairo_t* c) {
          EllipsePath(c, b[0] - b[2] * 0.35, b[1] - b[2] * 0.3, b[2] * 0.2, b[2] * 0.12);
        },
        palette::WHITE.WithAlpha(0.35));
  }
}

void BananaPuddle(cairo_t* cr) {
  DrawShape(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, 14, 124);
        cairo_curve_to(c, 20, 98, 70, 108, 90, 100);
        cairo_curve_to(c, 120, 92, 142, 112, 134, 128);
        cairo_curve_to(c, 126, 146, 30, 148, 14, 124);
        cairo_close_path(c);
      },
      palette::SKY.Darker(0.05), Shade::None);
  FillPath(
      cr, [](cairo_t* c) { EllipsePath(c, 50, 118, 16, 4); }, palette::WHITE.WithAlpha(0.6));
  for (int i = 0; i < 3; ++i) {
    DrawShape(
        cr,
        [&](cairo_t* c) {
          // The transform affects points as they are added, and cairo_restore does not discard the
          // path. The turned peel is therefore still there when DrawShape paints it with the outer
          // transform.
          cairo_save(c);
          cairo_translate(c, 88, 112);
          // The three peels point to -1.2, -0.1 and 1.0 radians from upright, fanning out around
          // the hub at (88, 112).
          cairo_rotate(c, -1.2 + i * 1.1);
          EllipsePath(c, 0, -16, 7, 17);
          cairo_restore(c);
        },
        palette::WARNING, Shade::Soft, 2.5);
  }
  // Drawn after the peels to cover the place where their inner ends cross.
  DrawShape(
      cr, [](cairo_t* c) { CirclePath(c, 88, 112, 6); }, palette::WARNING.Darker(0.2), Shade::None,
      2.5);
}

void TippedBin(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 60, 118);
  // Turning by almost a quarter circle to the left sends the bin's own +y to the right and
  // slightly down. The rim at local y 30 to 42 thus faces the litter, which is drawn in picture
  // coordinates after the restore.
  cairo_rotate(cr, -M_PI / 2 + 0.1);
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, -26, -40, 52, 76, 6); }, palette::SECONDARY);
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, -30, 30, 60, 12, 5); },
      palette::SECONDARY.Darker(0.3));
  cairo_restore(cr);
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 108, 124, 26, 16, 3); }, palette::WHITE, Shade::Soft,
      2.5);
  DrawShape(
      cr, [](cairo_t* c) { EllipsePath(c, 124, 110, 10, 6); }, palette::WARNING, Shade::Soft, 2.5);
  DrawShape(
      cr, [](cairo_t* c) { CirclePath(c, 104, 108, 7); }, palette::BAD, Shade::Soft, 2.5);
}

void Crate(cairo_t* cr, bool broken) {
  if (!broken) {
    WoodenCrate(cr);
    return;
  }
  // Smashed: planks flying apart around a puff.
  DrawPuff(cr, MID, 96, 30, palette::PAVEMENT);
  const double planks[][3] = {{46, 64, -0.6}, {104, 70, 0.5}, {54, 122, 0.3}, {100, 118, -0.4}};
  for (const auto& p : planks) {
    cairo_save(cr);
    cairo_translate(cr, p[0], p[1]);
    cairo_rotate(cr, p[2]);
    DrawShape(
        cr, [](cairo_t* c) { cairo_rectangle(c, -34, -8, 68, 16); }, palette::WOOD);
    cairo_restore(cr);
  }
}

// Each box is given as left, top, width and height, then drawn around its own centre so that a
// turn does not swing it away from its place.
void BoxStack(cairo_t* cr, bool scattered) {
  const double boxes[][4] = {{30, 96, 50, 48}, {78, 96, 48, 48}, {50, 50, 50, 46}};
  for (int i = 0; i < 3; ++i) {
    const auto& b = boxes[i];
    cairo_save(cr);
    cairo_translate(cr, b[0] + b[2] / 2, b[1] + b[3] / 2);
    if (scattered) {
      // Shifting before turning keeps the shift along the picture's axes. Boxes 0, 1 and 2 move by
      // (-16, 4), (0, 4) and (16, -16) and turn by -0.3, 0.2 and 0.7 radians.
      cairo_translate(cr, (i - 1) * 16.0, (i == 2 ? -16.0 : 4.0));
      cairo_rotate(cr, (i - 1) * 0.5 + 0.2);
    }
    DrawShape(
        cr, [&](cairo_t* c) { cairo_rectangle(c, -b[2] / 2, -b[3] / 2, b[2], b[3]); },
        palette::CARDBOARD);
    FillPath(
        cr, [&](cairo_t* c) { cairo_rectangle(c, -5, -b[3] / 2 + 1.5, 10, b[3] - 3); },
        palette::CARDBOARD.Darker(0.2));
    StrokePath(
        cr, [&](cairo_t* c) { cairo_rectangle(c, -b[2] / 2, -b[3] / 2, b[2], b[3]); }, palette::INK,
        3);
    cairo_restore(cr);
  }
}

}  // namespace

void GenerateEscapeObstacles(Output& output) {
  struct Piece {
    const char* name;  // The file under props/, without ".png".
    // A plain function pointer, so the lambdas in the table cannot capture anything; variants are
    // chosen by constants inside each lambda.
    void (*draw)(cairo_t*);
  };
  const Piece pieces[] = {
      {.name = "escape_upper_0", .draw = [](cairo_t* cr) { Barrier(cr); }},
      {.name = "escape_upper_1",
       .draw =
           [](cairo_t* cr) {
             // The taller middle cone is drawn last so that it stands in front of the outer two.
             Cone(cr, 34, 144, 70);
             Cone(cr, 116, 144, 70);
             Cone(cr, MID, 144, 90);
           }},
      {.name = "escape_upper_2", .draw = [](cairo_t* cr) { RoadworkSign(cr); }},
      {.name = "escape_lower_0", .draw = [](cairo_t* cr) { TrashBags(cr); }},
      {.name = "escape_lower_1", .draw = [](cairo_t* cr) { BananaPuddle(cr); }},
      {.name = "escape_lower_2", .draw = [](cairo_t* cr) { TippedBin(cr); }},
      // Centre pieces the boss smashes; the dog is index 2, whose part name carries a "3" so the
      // kick plays the dog's yelp.
      {.name = "escape_center_0", .draw = [](cairo_t* cr) { Crate(cr, false); }},
      {.name = "escape_center_0_fly", .draw = [](cairo_t* cr) { Crate(cr, true); }},
      {.name = "escape_center_1", .draw = [](cairo_t* cr) { BoxStack(cr, false); }},
      {.name = "escape_center_1_fly", .draw = [](cairo_t* cr) { BoxStack(cr, true); }},
      {.name = "escape_center_2", .draw = [](cairo_t* cr) { Dog(cr, 66, 144, 0); }},
      {.name = "escape_center_2_fly", .draw = [](cairo_t* cr) { Dog(cr, 66, 130, 2); }},
  };
  for (const Piece& piece : pieces) {
    Canvas canvas(SIZE, SIZE);
    // The grass goes down first on each new canvas, leaving the piece in front of it.
    Grass(canvas.Cr(), MID, 120);
    piece.draw(canvas.Cr());
    output.WritePng(std::string("props/") + piece.name + ".png", canvas, "image");
  }
}

}  // namespace assetgen
