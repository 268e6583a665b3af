#include "tools/assetgen/ObstacleParts.h"

#include <cmath>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen::obstacle {

// The ellipse is centred 3 above BASE with a vertical radius of 5, so it spans y 141 to 151 around
// its centre at 143 minus 2 to plus 8.
void Grass(cairo_t* cr, double cx, double w) {
  FillPath(
      cr, [&](cairo_t* c) { EllipsePath(c, cx, BASE - 3, w / 2, 5); },
      palette::INK.WithAlpha(0.18));
}

void WoodenCrate(cairo_t* cr) {
  DrawShape(
      cr, [](cairo_t* c) { cairo_rectangle(c, 28, 50, 94, 94); }, palette::WOOD);
  for (int i = 1; i < 3; ++i) {
    StrokePath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, 28, 50 + i * 31.3);
          cairo_line_to(c, 122, 50 + i * 31.3);
        },
        palette::WOOD.Darker(0.3), 2.5);
  }
  StrokePath(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, 34, 56);
        cairo_line_to(c, 116, 138);
      },
      palette::WOOD.Darker(0.3), 8);
  StrokePath(
      cr, [](cairo_t* c) { cairo_rectangle(c, 28, 50, 94, 94); }, palette::INK, 3);
}

void Dog(cairo_t* cr, double cx, double footY, int mood) {
  // mood 0 sleeping (lying down), 1 barking (standing), 2 dizzy (knocked out).
  const Color fur = palette::WOOD.Lighter(0.35);
  const Color ear = palette::WOOD.Darker(0.2);
  cairo_save(cr);
  cairo_translate(cr, cx, footY);
  // Only the standing pose has legs. They go first so the body hides their tops: they start at -22
  // while the body reaches down to -15.
  if (mood == 1) {
    for (int leg = 0; leg < 4; ++leg) {
      DrawShape(
          cr, [&](cairo_t* c) { RoundedRectPath(c, -26 + leg * 15, -22, 9, 22, 4); }, fur,
          Shade::None, 2.5);
    }
  }
  // Lying down, a centre of -16 with radius 16 rests the belly exactly on footY.
  const double bodyY = mood == 1 ? -30 : -16;
  StrokePath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, -30, bodyY);
        cairo_line_to(c, -42, bodyY - 14);
      },
      palette::INK, 9);
  // Retracing the 9-wide ink line at width 4 leaves a 2.5 rim on each side, matching the outline
  // of the legs.
  StrokePath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, -30, bodyY);
        cairo_line_to(c, -42, bodyY - 14);
      },
      fur, 4);
  DrawShape(
      cr, [&](cairo_t* c) { EllipsePath(c, -8, bodyY, 32, mood == 1 ? 15 : 16); }, fur);
  // The face is placed from (hx, hy), which is (26, -44) when barking and (26, -20) otherwise.
  const double hx = 26, hy = bodyY - (mood == 1 ? 14 : 4);
  DrawShape(
      cr, [&](cairo_t* c) { EllipsePath(c, hx + 12, hy + 6, 11, 8); }, fur, Shade::None, 2.5);
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, hx, hy, 15); }, fur);
  DrawShape(
      cr, [&](cairo_t* c) { EllipsePath(c, hx - 9, hy + 2, 6, 12); }, ear, Shade::None, 2.5);
  FillPath(
      cr, [&](cairo_t* c) { CirclePath(c, hx + 22, hy + 4, 3.5); }, palette::INK);
  if (mood == 0) {
    StrokePath(
        cr, [&](cairo_t* c) { cairo_arc(c, hx + 6, hy - 2, 4, 0.1 * M_PI, 0.9 * M_PI); },
        palette::INK, 2.5);
    TextStyle z{.size = 20, .fill = palette::SECONDARY, .outline = palette::INK, .outlineWidth = 2};
    DrawText(cr, "z", hx + 10, hy - 22, z);
    DrawText(cr, "Z", hx + 24, hy - 38, z);
  } else if (mood == 1) {
    FillPath(
        cr, [&](cairo_t* c) { EllipsePath(c, hx + 6, hy - 3, 3, 4); }, palette::INK);
    DrawShape(
        cr, [&](cairo_t* c) { EllipsePath(c, hx + 14, hy + 14, 6, 5); }, palette::BAD, Shade::None,
        2);
    // Starts are 10 apart but ends 14 apart, so the three bark lines fan out.
    for (int i = 0; i < 3; ++i) {
      StrokePath(
          cr,
          [&](cairo_t* c) {
            cairo_move_to(c, hx + 30, hy - 8 + i * 10);
            cairo_line_to(c, hx + 42, hy - 14 + i * 14);
          },
          palette::INK, 2.5);
    }
  } else {
    // Any mood other than 0 or 1 ends up here, with the lying body.
    StrokePath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, hx + 2, hy - 7);
          cairo_line_to(c, hx + 10, hy + 1);
          cairo_move_to(c, hx + 10, hy - 7);
          cairo_line_to(c, hx + 2, hy + 1);
        },
        palette::INK, 2.5);
    DrawStar(cr, hx - 4, hy - 24, 7, palette::WARNING);
    DrawStar(cr, hx + 14, hy - 28, 6, palette::WARNING, 15);
  }
  // Undoes the shift to the feet, so the caller's coordinates are unchanged.
  cairo_restore(cr);
}

}  // namespace assetgen::obstacle
