/*
 * Paints a street backdrop out of flat shapes: sky and clouds, a distant skyline, houses, then
 * pavement and road. Each function paints straight onto the caller's context, so the order of
 * calls decides what covers what, and the far layers have to come first. Skyline and houses are
 * built upward from a ground line `baseY`, while the street band is built downward from `top`. No
 * state is kept between calls; seeds and styles alone select the variation, so equal arguments
 * repeat the same picture.
 */
#include "tools/assetgen/Scenery.h"

#include <cmath>

#include "tools/assetgen/Paint.h"

namespace assetgen {

namespace {

// A small fixed sequence so the skyline and the windows vary without any random source.
double Hash(int a, int b) {
  // Unsigned arithmetic wraps, so large products and negative inputs are well defined.
  unsigned v = static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u;
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  v ^= v >> 15;
  // Yields steps of 0.0001 from 0 up to 0.9999, so 1 is never reached and the ranges built on it
  // exclude their upper end.
  return (v % 10000) / 10000.0;
}

}  // namespace

void DrawCloud(cairo_t* cr, double cx, double cy, double size) {
  const double parts[][3] = {
      {-0.6, 0.15, 0.42}, {-0.15, -0.12, 0.55}, {0.4, 0.0, 0.45}, {0.8, 0.2, 0.3}};
  const auto cloud = [&](cairo_t* c) {
    for (const auto& p : parts) {
      CirclePath(c, cx + p[0] * size, cy + p[1] * size, p[2] * size);
    }
    // A bar with fully round ends fills the gaps between the circles and flattens the underside;
    // at size 40 it is 76 wide and 20 high.
    RoundedRectPath(c, cx - 0.9 * size, cy + 0.05 * size, 1.9 * size, 0.5 * size, 0.25 * size);
  };
  cairo_save(cr);
  // With the winding rule overlapping circles stay solid. Filling them as one path also keeps the
  // translucent white even, where separate fills would add up.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  FillPath(cr, cloud, palette::WHITE.WithAlpha(0.9));
  cairo_restore(cr);
}

void DrawSky(cairo_t* cr, double w, double h, int seed) {
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, palette::SKY);
  // One cloud per started stretch of 320, so a width of 1280 gives 5 slots of 256.
  const int clouds = static_cast<int>(w / 320) + 1;
  for (int i = 0; i < clouds; ++i) {
    // The centre stays between 0.3 and 0.7 of its own slot, which spreads the clouds without a
    // visible grid.
    const double x = (i + 0.3 + 0.4 * Hash(seed, i)) * w / clouds;
    const double y = h * (0.1 + 0.22 * Hash(seed + 1, i));
    DrawCloud(cr, x, y, 40 + 30 * Hash(seed + 2, i));
  }
}

void DrawFarCity(cairo_t* cr, double w, double baseY, double height, int seed) {
  double x = -10;
  int i = 0;
  // Runs from just left of the picture to past its right edge. A building is at least 60 wide and
  // advances x by at least 58, so the loop ends.
  while (x < w + 10) {
    const double bw = 60 + 70 * Hash(seed, i);
    const double bh = height * (0.45 + 0.55 * Hash(seed + 7, i));
    FillPath(
        cr, [&](cairo_t* c) { cairo_rectangle(c, x, baseY - bh, bw, bh + 1); }, palette::FAR_CITY);
    // A few lit windows in a lighter tone of the same blue.
    for (double wy = baseY - bh + 14; wy < baseY - 16; wy += 22) {
      // A building 100 wide gets 5 window columns. The light depends on the window's whole-number
      // position, not directly on the seed.
      for (double wx = x + 10; wx < x + bw - 14; wx += 18) {
        if (Hash(static_cast<int>(wx), static_cast<int>(wy)) < 0.45) {
          FillPath(
              cr, [&](cairo_t* c) { cairo_rectangle(c, wx, wy, 8, 10); },
              palette::FAR_CITY.Lighter(0.3));
        }
      }
    }
    // Neighbours overlap by 2 so that no sliver of sky shows between them.
    x += bw - 2;
    ++i;
  }
}

// Paints back to front: wall, roof, shop, awning, upper windows. `style` must not be negative, as
// it indexes the colours; it also picks the roof and the door side, so style 4 has a pitched roof
// and its door on the left.
void DrawHouse(cairo_t* cr, double x, double baseY, double w, double h, int style) {
  const Color wall = palette::HOUSES[style % 5];
  // Two places further round a list of five is never the wall's own colour.
  const Color accent = palette::HOUSES[(style + 2) % 5].Darker(0.25);
  const double top = baseY - h;
  const bool pitched = style % 3 == 1;
  const double roofH = pitched ? 56 : 22;
  // Wall.
  DrawShape(
      cr, [&](cairo_t* c) { cairo_rectangle(c, x + 6, top + roofH, w - 12, h - roofH); }, wall);
  // Roof: a pitched roof of tiles or a flat cornice.
  if (pitched) {
    DrawShape(
        cr,
        [&](cairo_t* c) {
          // The eaves reach 4 below the top of the wall and 8 beyond its sides, which hides the
          // joint.
          cairo_move_to(c, x - 2, top + roofH + 4);
          cairo_line_to(c, x + w * 0.5, top);
          cairo_line_to(c, x + w + 2, top + roofH + 4);
          cairo_close_path(c);
        },
        accent);
  } else {
    DrawShape(
        cr, [&](cairo_t* c) { RoundedRectPath(c, x, top, w, roofH + 4, 4); }, accent);
  }
  // Shop front on the ground floor: a striped awning over a wide window and a door.
  const double shopTop = baseY - 120;
  const double doorW = 46;
  const bool doorLeft = style % 2 == 0;
  const double doorX = doorLeft ? x + 24 : x + w - 24 - doorW;
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, doorX, baseY - 96, doorW, 96, 6); }, palette::WOOD);
  FillPath(
      cr, [&](cairo_t* c) { CirclePath(c, doorX + (doorLeft ? doorW - 10 : 10), baseY - 48, 3.5); },
      palette::INK);
  // Both layouts leave 16 between door and window and 22 at the window's outer side. With w = 300
  // the window is 192 wide and starts at x + 86 or x + 22; w has to exceed 108 for any window to
  // remain.
  const double shopX = doorLeft ? doorX + doorW + 16 : x + 22;
  const double shopW = w - doorW - 62;
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, shopX, baseY - 88, shopW, 70, 4); }, palette::WINDOW,
      Shade::None);
  FillPath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, shopX + 10, baseY - 80);
        cairo_line_to(c, shopX + 34, baseY - 80);
        cairo_line_to(c, shopX + 14, baseY - 26);
        cairo_line_to(c, shopX + 4, baseY - 26);
        cairo_close_path(c);
      },
      palette::WHITE.WithAlpha(0.35));
  StrokePath(
      cr, [&](cairo_t* c) { RoundedRectPath(c, shopX, baseY - 88, shopW, 70, 4); }, palette::FRAME,
      5);
  // Offset by half the frame's width, so the ink line runs along the frame's outer edge.
  StrokePath(
      cr, [&](cairo_t* c) { RoundedRectPath(c, shopX - 2.5, baseY - 90.5, shopW + 5, 75, 5); },
      palette::INK, 2);
  const int stripes = static_cast<int>((w - 20) / 34);
  // Stretches the stripes to fill the width exactly: w = 300 gives 8 stripes of 35.
  const double stripeW = (w - 20) / stripes;
  const auto awning = [&](cairo_t* c) {
    cairo_move_to(c, x + 10, shopTop);
    cairo_line_to(c, x + w - 10, shopTop);
    cairo_line_to(c, x + w - 4, shopTop + 24);
    // Goes right to left because each arc runs from its right end through the bottom to its left
    // end, forming a scalloped hem in one continuous line.
    for (int i = stripes - 1; i >= 0; --i) {
      const double sx = x + 10 + i * stripeW;
      cairo_arc(c, sx + stripeW / 2, shopTop + 24, stripeW / 2, 0, M_PI);
    }
    cairo_line_to(c, x + 4, shopTop + 24);
    cairo_close_path(c);
  };
  // White goes down first, every second stripe is then coloured inside the clip, and the outline
  // comes last so the stripes cannot cover it.
  DrawShape(cr, awning, palette::WHITE, Shade::None, 0);
  ClipTo(cr, awning);
  for (int i = 0; i < stripes; i += 2) {
    FillPath(
        cr,
        [&](cairo_t* c) { cairo_rectangle(c, x + 10 + i * stripeW - 4, shopTop - 2, stripeW, 60); },
        accent.Lighter(0.2));
  }
  // Ends the clip opened by ClipTo; otherwise the outline would lose its outer half and the upper
  // windows would not appear.
  cairo_restore(cr);
  StrokePath(cr, awning, palette::INK, palette::OUTLINE);
  // Upper floors: framed windows in a grid.
  const double floorsTop = top + roofH + 22;
  const double floorsBottom = shopTop - 18;
  // At least one row and two columns are laid out. A flat-roofed house 400 high leaves 218 for the
  // floors, giving 2 rows of 109; the height must exceed 182 with a flat roof, or 216 with a
  // pitched one, to leave any space.
  const int rows = std::max(1, static_cast<int>((floorsBottom - floorsTop) / 84));
  const int cols = std::max(2, static_cast<int>((w - 30) / 78));
  const double cellW = (w - 40) / cols, cellH = (floorsBottom - floorsTop) / rows;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // The window is centred across its cell but sits higher than the middle, leaving 18 percent
      // of the cell below it for a flower box.
      const double wx = x + 20 + c * cellW + cellW * 0.18,
                   wy = floorsTop + r * cellH + cellH * 0.12;
      const double ww = cellW * 0.64, wh = cellH * 0.7;
      DrawShape(
          cr, [&](cairo_t* cc) { cairo_rectangle(cc, wx, wy, ww, wh); }, palette::WINDOW,
          Shade::None, 0);
      FillPath(
          cr, [&](cairo_t* cc) { cairo_rectangle(cc, wx + 4, wy + 4, ww * 0.3, wh * 0.35); },
          palette::WHITE.WithAlpha(0.3));
      StrokePath(
          cr,
          [&](cairo_t* cc) {
            cairo_rectangle(cc, wx, wy, ww, wh);
            cairo_move_to(cc, wx + ww / 2, wy);
            cairo_line_to(cc, wx + ww / 2, wy + wh);
            cairo_move_to(cc, wx, wy + wh * 0.45);
            cairo_line_to(cc, wx + ww, wy + wh * 0.45);
          },
          palette::FRAME, 4);
      StrokePath(
          cr, [&](cairo_t* cc) { cairo_rectangle(cc, wx - 2, wy - 2, ww + 4, wh + 4); },
          palette::INK, 2);
      // A window box of flowers on some windows.
      if (Hash(style * 31 + r, c) < 0.35) {
        // The choice hashes style, row and column, so two houses of the same style have boxes in
        // the same grid places.
        DrawShape(
            cr, [&](cairo_t* cc) { RoundedRectPath(cc, wx - 4, wy + wh - 2, ww + 8, 10, 3); },
            palette::WOOD, Shade::None, 2);
        for (int f = 0; f < 3; ++f) {
          DrawShape(
              cr, [&](cairo_t* cc) { CirclePath(cc, wx + ww * (0.2 + 0.3 * f), wy + wh - 4, 5); },
              f % 2 == 0 ? palette::BAD : palette::WARNING, Shade::None, 2);
        }
      }
    }
  }
}

// Stacks pavement, kerb and three lanes downward, each starting where the last ends, so changing
// one height moves everything below it.
void DrawStreetBand(cairo_t* cr, double w, double top) {
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, 0, top, w, STREET_PAVEMENT); }, palette::PAVEMENT);
  // Paving slabs.
  for (double x = 0; x < w; x += 80) {
    StrokePath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x, top + 2);
          cairo_line_to(c, x - 14, top + STREET_PAVEMENT);
        },
        palette::PAVEMENT.Darker(0.12), 2);
  }
  StrokePath(
      cr,
      [&](cairo_t* c) {
        // Starts and ends 5 outside the picture so the round line caps stay out of sight.
        cairo_move_to(c, -5, top + STREET_PAVEMENT * 0.5);
        cairo_line_to(c, w + 5, top + STREET_PAVEMENT * 0.5);
      },
      palette::PAVEMENT.Darker(0.12), 2);
  const double kerbTop = top + STREET_PAVEMENT;
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, 0, kerbTop, w, STREET_KERB); },
      palette::LANE_LINE.Darker(0.1));
  StrokePath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, -5, kerbTop);
        cairo_line_to(c, w + 5, kerbTop);
        cairo_move_to(c, -5, kerbTop + STREET_KERB);
        cairo_line_to(c, w + 5, kerbTop + STREET_KERB);
      },
      palette::INK, 2);
  const double roadTop = kerbTop + STREET_KERB;
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, 0, roadTop, w, 3 * STREET_LANE); }, palette::STREET);
  // Only the two inner lane borders are dashed. Dashes of 80 repeat every 160 from x = 20, so a
  // width of 640 gets 4 per border.
  for (int lane = 1; lane < 3; ++lane) {
    const double y = roadTop + lane * STREET_LANE;
    for (double x = 20; x < w; x += 160) {
      FillPath(
          cr, [&](cairo_t* c) { RoundedRectPath(c, x, y - 4, 80, 8, 4); }, palette::LANE_LINE);
    }
  }
}

}  // namespace assetgen
