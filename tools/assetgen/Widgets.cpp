#include "tools/assetgen/Widgets.h"

#include <cmath>

namespace assetgen {

// The base stays put while the face moves, so a press shows as a thinner base: 6 pixels of it are
// visible normally and 2 when pressed. The returned centre moves with the face, so a label placed
// there follows it: y = 0 and h = 60 give 30, or 34 when pressed.
double DrawButton(cairo_t* cr, double x, double y, double w, double h, Color color,
                  Pressed pressed) {
  // The corner radius may not exceed half the height: h = 40 gives 20 instead of 24.
  const double r = std::min(UI_RADIUS, h / 2);
  const double faceY = pressed == Pressed::Yes ? y + BUTTON_PRESS : y;
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, x, y + BUTTON_BASE, w, h, r); }, color.Darker(0.3),
      Shade::None);
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, x, faceY, w, h, r); }, color, Shade::None);
  // A light band along the top edge, the face's lit side.
  cairo_save(cr);
  // cairo_clip uses the whole current path, so anything left over from earlier drawing has to go
  // first.
  cairo_new_path(cr);
  RoundedRectPath(cr, x + 1.5, faceY + 1.5, w - 3, h - 3, r);
  cairo_clip(cr);
  FillPath(
      cr, [&](cairo_t* c) { RoundedRectPath(c, x + 8, faceY + 5, w - 16, h * 0.32, r * 0.6); },
      palette::WHITE.WithAlpha(0.22));
  // Ends the clip before the outline, which lies outside the clipped area and would be cut off.
  cairo_restore(cr);
  StrokePath(
      cr, [&](cairo_t* c) { RoundedRectPath(c, x, faceY, w, h, r); }, palette::INK,
      palette::OUTLINE);
  return faceY + h / 2;
}

void DrawPanel(cairo_t* cr, double x, double y, double w, double h, Color fill) {
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, x, y, w, h, UI_RADIUS); }, fill, Shade::None);
}

// Unlike DrawPanel, this limits the radius to half the height, so a plate lower than 48 gets fully
// round ends: h = 30 gives a radius of 15.
void DrawPlate(cairo_t* cr, double x, double y, double w, double h, Color fill) {
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, x, y, w, h, std::min(UI_RADIUS, h / 2)); }, fill,
      Shade::None);
}

// The handles are whole rings drawn first, and the cup then hides their inner parts. Each ring is
// a wide ink stroke under a narrower coin-coloured one: at s = 100 they are 13 and 7 wide, leaving
// 3 of ink on either side.
void DrawTrophy(cairo_t* cr, double cx, double cy, double s) {
  for (int side : {-1, 1}) {
    StrokePath(
        cr,
        [&](cairo_t* c) { cairo_arc(c, cx + side * 0.3 * s, cy - 0.2 * s, 0.17 * s, 0, 2 * M_PI); },
        palette::INK, 0.13 * s);
    StrokePath(
        cr,
        [&](cairo_t* c) { cairo_arc(c, cx + side * 0.3 * s, cy - 0.2 * s, 0.17 * s, 0, 2 * M_PI); },
        palette::COIN, 0.07 * s);
  }
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, cx - 0.32 * s, cy - 0.42 * s);
        cairo_line_to(c, cx + 0.32 * s, cy - 0.42 * s);
        cairo_curve_to(c, cx + 0.32 * s, cy + 0.05 * s, cx + 0.15 * s, cy + 0.12 * s, cx,
                       cy + 0.12 * s);
        cairo_curve_to(c, cx - 0.15 * s, cy + 0.12 * s, cx - 0.32 * s, cy + 0.05 * s, cx - 0.32 * s,
                       cy - 0.42 * s);
        cairo_close_path(c);
      },
      palette::COIN);
  // The stem runs from 0.1 to 0.26 * s below the centre, overlapping the cup's bottom at 0.12 and
  // the foot's top at 0.25, so no gap shows.
  DrawShape(
      cr, [&](cairo_t* c) { cairo_rectangle(c, cx - 0.06 * s, cy + 0.1 * s, 0.12 * s, 0.16 * s); },
      palette::COIN_RIM, Shade::None, 2.5);
  DrawShape(
      cr,
      [&](cairo_t* c) { RoundedRectPath(c, cx - 0.24 * s, cy + 0.25 * s, 0.48 * s, 0.14 * s, 3); },
      palette::COIN_RIM, Shade::None, 2.5);
  DrawStar(cr, cx, cy - 0.17 * s, 0.12 * s, palette::WHITE);
}

// The rim is one polygon of 8 teeth with 4 points each, a point every 11.25 degrees. Points 1 and
// 2 of each four lie on the outer radius, 0 and 3 on the inner: at s = 100 the radii run 32, 42,
// 42, 32. The constant 0.12 only turns the whole gear a little.
void DrawGear(cairo_t* cr, double cx, double cy, double s) {
  DrawShape(
      cr,
      [&](cairo_t* c) {
        const int teeth = 8;
        for (int i = 0; i < teeth * 4; ++i) {
          const double a = (i / 4.0) * 2 * M_PI / teeth;
          const double r = (i % 4 == 1 || i % 4 == 2) ? 0.42 * s : 0.32 * s;
          const double x = cx + r * std::cos(a - 0.12), y = cy + r * std::sin(a - 0.12);
          if (i == 0) {
            cairo_move_to(c, x, y);
          } else {
            cairo_line_to(c, x, y);
          }
        }
        cairo_close_path(c);
        // Without a new sub-path the arc would be joined to the rim by a straight line.
        cairo_new_sub_path(c);
        // The circle runs against the direction of the rim, so under cairo's default winding rule
        // it cuts a hole instead of being filled.
        cairo_arc_negative(c, cx, cy, 0.13 * s, 2 * M_PI, 0);
        cairo_close_path(c);
      },
      palette::WHITE, Shade::Soft, 2.5);
}

// Both bars are stroked in ink before either is stroked in colour, so no ink line crosses the
// middle. The colour is 6 narrower, which leaves a border of 3 at any size; s must be above 30 for
// the coloured width to stay positive.
void DrawCross(cairo_t* cr, double cx, double cy, double s, Color color) {
  const auto cross = [&](cairo_t* c) {
    cairo_move_to(c, cx - 0.25 * s, cy - 0.25 * s);
    cairo_line_to(c, cx + 0.25 * s, cy + 0.25 * s);
    cairo_move_to(c, cx + 0.25 * s, cy - 0.25 * s);
    cairo_line_to(c, cx - 0.25 * s, cy + 0.25 * s);
  };
  StrokePath(cr, cross, palette::INK, 0.2 * s);
  StrokePath(cr, cross, color, 0.2 * s - 6);
}

// The shape is defined once, pointing right about the origin, and a negative direction mirrors it
// through the x scale. Zero counts as right.
void DrawArrowIcon(cairo_t* cr, double cx, double cy, double s, int direction, Color color) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, direction < 0 ? -1 : 1, 1);
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, 0.38 * s, 0);
        cairo_line_to(c, 0.02 * s, -0.34 * s);
        cairo_line_to(c, 0.02 * s, -0.14 * s);
        cairo_line_to(c, -0.36 * s, -0.14 * s);
        cairo_line_to(c, -0.36 * s, 0.14 * s);
        cairo_line_to(c, 0.02 * s, 0.14 * s);
        cairo_line_to(c, 0.02 * s, 0.34 * s);
        cairo_close_path(c);
      },
      color, Shade::Soft, 2.5);
  cairo_restore(cr);
}

// Angles grow clockwise on screen because y points down. The arc runs from -54 to 243 degrees,
// leaving a gap of 63 degrees at the top, and the arrowhead sits on its starting end. At s = 100
// that end is about 17.6 right of and 24.3 above the centre.
void DrawReplayIcon(cairo_t* cr, double cx, double cy, double s) {
  const auto arc = [&](cairo_t* c) { cairo_arc(c, cx, cy, 0.3 * s, -0.3 * M_PI, 1.35 * M_PI); };
  StrokePath(cr, arc, palette::INK, 0.16 * s);
  StrokePath(cr, arc, palette::WHITE, 0.16 * s - 6);
  const double ax = cx + 0.3 * s * std::cos(-0.3 * M_PI), ay = cy + 0.3 * s * std::sin(-0.3 * M_PI);
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, ax - 0.2 * s, ay - 0.08 * s);
        cairo_line_to(c, ax + 0.16 * s, ay - 0.14 * s);
        cairo_line_to(c, ax + 0.06 * s, ay + 0.2 * s);
        cairo_close_path(c);
      },
      palette::WHITE, Shade::None, 2.5);
}

// The cross takes the place of the sound waves, so the muted branch returns before they are drawn.
void DrawSpeaker(cairo_t* cr, double cx, double cy, double s, Muted muted) {
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, cx - 0.32 * s, cy - 0.12 * s);
        cairo_line_to(c, cx - 0.16 * s, cy - 0.12 * s);
        cairo_line_to(c, cx + 0.04 * s, cy - 0.3 * s);
        cairo_line_to(c, cx + 0.04 * s, cy + 0.3 * s);
        cairo_line_to(c, cx - 0.16 * s, cy + 0.12 * s);
        cairo_line_to(c, cx - 0.32 * s, cy + 0.12 * s);
        cairo_close_path(c);
      },
      palette::WHITE, Shade::Soft, 2.5);
  if (muted == Muted::Yes) {
    DrawCross(cr, cx + 0.24 * s, cy, 0.45 * s, palette::BAD.Lighter(0.2));
    return;
  }
  // Two arcs of 54 degrees either way from the horizontal, centred on the cone's mouth. At s = 100
  // their radii are 18 and 32, with ink 13 wide under white 8 wide.
  for (int i = 1; i <= 2; ++i) {
    const auto wave = [&](cairo_t* c) {
      cairo_arc(c, cx + 0.04 * s, cy, 0.14 * s * i + 0.04 * s, -0.3 * M_PI, 0.3 * M_PI);
    };
    StrokePath(cr, wave, palette::INK, 0.09 * s + 4);
    StrokePath(cr, wave, palette::WHITE, 0.09 * s - 1);
  }
}

// The right note sits 0.06 * s higher than the left at both head and top, which slants the beam.
// Heads are drawn after the stems so that they cover the stems' feet.
void DrawMusicNotes(cairo_t* cr, double cx, double cy, double s, Muted muted) {
  const double left = cx - 0.2 * s, right = cx + 0.16 * s;
  const double leftHead = cy + 0.22 * s, rightHead = cy + 0.16 * s;
  const double leftTop = cy - 0.24 * s, rightTop = cy - 0.3 * s;
  const double stem = 0.07 * s;
  // Stems and the beam as one outlined shape, so the outline runs round the whole figure.
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, left, leftHead);
        cairo_line_to(c, left, leftTop);
        cairo_line_to(c, right + stem, rightTop);
        cairo_line_to(c, right + stem, rightHead);
        cairo_line_to(c, right, rightHead);
        cairo_line_to(c, right, rightTop + 0.14 * s);
        cairo_line_to(c, left + stem, leftTop + 0.14 * s);
        cairo_line_to(c, left + stem, leftHead);
        cairo_close_path(c);
      },
      palette::WHITE, Shade::Soft, 2.5);
  // x is the right edge of a stem, and the head's centre lies 0.09 * s left of it. At s = 100 the
  // left stem ends at cx - 13, so its head is centred at cx - 22.
  for (const auto& [x, y] :
       {std::pair{left + stem, leftHead}, std::pair{right + stem, rightHead}}) {
    DrawShape(
        cr,
        [&](cairo_t* c) {
          // The transform turns the circle into a tilted ellipse. Restoring it keeps the path,
          // since cairo does not save paths with the state, and leaves the outline's pen
          // undistorted.
          cairo_save(c);
          cairo_translate(c, x - 0.09 * s, y);
          cairo_rotate(c, -0.35);
          cairo_scale(c, 1.0, 0.72);
          cairo_arc(c, 0, 0, 0.12 * s, 0, 2 * M_PI);
          cairo_restore(c);
        },
        palette::WHITE, Shade::Soft, 2.5);
  }
  if (muted == Muted::Yes)
    DrawCross(cr, cx + 0.26 * s, cy + 0.24 * s, 0.4 * s, palette::BAD.Lighter(0.2));
}

// The outline runs clockwise from the top point, and the last two curves mirror the first two. Any
// change to one side needs the same change with the sign of x reversed on the other.
void DrawShield(cairo_t* cr, double cx, double cy, double s) {
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, cx, cy - 0.4 * s);
        cairo_curve_to(c, cx + 0.2 * s, cy - 0.3 * s, cx + 0.32 * s, cy - 0.3 * s, cx + 0.34 * s,
                       cy - 0.3 * s);
        cairo_curve_to(c, cx + 0.34 * s, cy + 0.05 * s, cx + 0.2 * s, cy + 0.3 * s, cx,
                       cy + 0.42 * s);
        cairo_curve_to(c, cx - 0.2 * s, cy + 0.3 * s, cx - 0.34 * s, cy + 0.05 * s, cx - 0.34 * s,
                       cy - 0.3 * s);
        cairo_curve_to(c, cx - 0.32 * s, cy - 0.3 * s, cx - 0.2 * s, cy - 0.3 * s, cx,
                       cy - 0.4 * s);
        cairo_close_path(c);
      },
      palette::WHITE, Shade::Soft, 2.5);
  StrokePath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, cx - 0.14 * s, cy);
        cairo_line_to(c, cx - 0.03 * s, cy + 0.12 * s);
        cairo_line_to(c, cx + 0.16 * s, cy - 0.12 * s);
      },
      palette::GOOD, 0.08 * s);
}

void DrawVideoIcon(cairo_t* cr, double cx, double cy, double s) {
  DrawShape(
      cr,
      [&](cairo_t* c) {
        RoundedRectPath(c, cx - 0.4 * s, cy - 0.28 * s, 0.8 * s, 0.56 * s, 0.1 * s);
      },
      palette::WHITE, Shade::Soft, 2.5);
  // The triangle reaches further right than left so that its centre of mass, at -0.01 * s, falls
  // almost on the icon's centre.
  FillPath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, cx - 0.1 * s, cy - 0.15 * s);
        cairo_line_to(c, cx + 0.17 * s, cy);
        cairo_line_to(c, cx - 0.1 * s, cy + 0.15 * s);
        cairo_close_path(c);
      },
      palette::PRIMARY);
}

// Roof, walls and doorway form a single outline. The doorway is a notch open at the bottom, so
// whatever lies behind the icon shows through it.
void DrawHomeIcon(cairo_t* cr, double cx, double cy, double s) {
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, cx, cy - 0.38 * s);
        cairo_line_to(c, cx + 0.38 * s, cy - 0.02 * s);
        cairo_line_to(c, cx + 0.26 * s, cy - 0.02 * s);
        cairo_line_to(c, cx + 0.26 * s, cy + 0.34 * s);
        cairo_line_to(c, cx + 0.08 * s, cy + 0.34 * s);
        cairo_line_to(c, cx + 0.08 * s, cy + 0.12 * s);
        cairo_line_to(c, cx - 0.08 * s, cy + 0.12 * s);
        cairo_line_to(c, cx - 0.08 * s, cy + 0.34 * s);
        cairo_line_to(c, cx - 0.26 * s, cy + 0.34 * s);
        cairo_line_to(c, cx - 0.26 * s, cy - 0.02 * s);
        cairo_line_to(c, cx - 0.38 * s, cy - 0.02 * s);
        cairo_close_path(c);
      },
      palette::WHITE, Shade::Soft, 2.5);
}

// Stacked from large to small: at r = 50 the rim disc has radius 50, the face 37 and the star 21,
// which leaves a rim 13 wide.
void DrawCoin(cairo_t* cr, double cx, double cy, double r) {
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r); }, palette::COIN_RIM, Shade::None);
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r * 0.74); }, palette::COIN, Shade::Soft, 2);
  DrawStar(cr, cx, cy, r * 0.42, palette::COIN.Lighter(0.35));
  FillPath(
      cr, [&](cairo_t* c) { EllipsePath(c, cx - r * 0.45, cy - r * 0.45, r * 0.16, r * 0.09); },
      palette::WHITE.WithAlpha(0.7));
}

void DrawCoinChest(cairo_t* cr, double cx, double cy, double w, bool addBadge) {
  const double h = w * 0.78;
  const double left = cx - w / 2, top = cy - h / 2;
  const double lidBottom = top + h * 0.42;
  // Coins heaped in the gap under the lid, drawn first so the lid and the body overlap them.
  for (int i = 0; i < 4; ++i) {
    DrawCoin(cr, left + w * (0.24 + 0.17 * i), lidBottom - w * (i % 2 == 0 ? 0.02 : 0.07),
             w * 0.11);
  }
  // The body, with a metal band round it and a lock plate in the middle.
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, left, lidBottom, w, h * 0.58, w * 0.08); },
      palette::WOOD);
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, left + 2, lidBottom + h * 0.12, w - 4, h * 0.09); },
      palette::COIN_RIM);
  // The lid, tilted open, its front edge resting above the coins.
  cairo_save(cr);
  cairo_translate(cr, left + w, lidBottom - h * 0.02);
  cairo_rotate(cr, 0.12);
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, -w, 0);
        cairo_line_to(c, -w, -h * 0.18);
        cairo_curve_to(c, -w, -h * 0.42, 0, -h * 0.42, 0, -h * 0.18);
        cairo_line_to(c, 0, 0);
        cairo_close_path(c);
      },
      palette::WOOD.Darker(0.08));
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, -w * 0.56, -h * 0.34, w * 0.12, h * 0.34); },
      palette::COIN_RIM);
  cairo_restore(cr);
  DrawShape(
      cr,
      [&](cairo_t* c) {
        RoundedRectPath(c, cx - w * 0.09, lidBottom + h * 0.08, w * 0.18, h * 0.2, w * 0.03);
      },
      palette::COIN, Shade::Soft, 2.5);
  FillPath(
      cr, [&](cairo_t* c) { CirclePath(c, cx, lidBottom + h * 0.16, w * 0.025); }, palette::INK);
  if (addBadge) {
    const double bx = left + w * 0.92, by = lidBottom + h * 0.05, r = w * 0.15;
    DrawShape(
        cr, [&](cairo_t* c) { CirclePath(c, bx, by, r); }, palette::GOOD, Shade::Soft, 2.5);
    StrokePath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, bx - r * 0.5, by);
          cairo_line_to(c, bx + r * 0.5, by);
          cairo_move_to(c, bx, by - r * 0.5);
          cairo_line_to(c, bx, by + r * 0.5);
        },
        palette::WHITE, r * 0.3);
  }
}

// Fills lines greedily: units are added until the next one would pass maxWidth. With characters 10
// wide and a limit of 50, "aa bb cc" gives "aa bb" and "cc". A unit too wide by itself still gets
// a line, which then exceeds the limit. Empty text gives no lines, and a newline has no special
// meaning.
std::vector<std::string> WrapText(cairo_t* cr, std::string_view text, const TextStyle& style,
                                  double maxWidth) {
  // Break units: words with their trailing space for English, single characters for Chinese.
  std::vector<std::string> units;
  // One space anywhere selects word mode for the whole text, so Chinese text containing a space
  // breaks only at its spaces.
  const bool spaced = text.find(' ') != std::string_view::npos;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = i;
    if (spaced) {
      next = text.find(' ', i);
      next = next == std::string_view::npos ? text.size() : next + 1;
    } else {
      const unsigned char lead = static_cast<unsigned char>(text[i]);
      // The first byte of a UTF-8 character tells its length, so a character is never split: 0xEF,
      // which starts the full-width comma, gives 3. The text must be valid UTF-8.
      next = i + (lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4);
    }
    std::string unit(text.substr(i, next - i));
    // Closing punctuation stays with the character before it.
    const bool punctuation =
        unit == "，" || unit == "。" || unit == "！" || unit == "：" || unit == "…" || unit == "、";
    if (punctuation && !units.empty()) {
      units.back() += unit;
    } else {
      units.push_back(unit);
    }
    i = next;
  }
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& unit : units) {
    const std::string candidate = line + unit;
    // Width is measured without trailing spaces, so a word that just fits is not pushed down by
    // the space after it.
    std::string trimmed = candidate;
    while (!trimmed.empty() && trimmed.back() == ' ') {
      trimmed.pop_back();
    }
    if (!line.empty() && TextWidth(cr, trimmed, style) > maxWidth) {
      while (!line.empty() && line.back() == ' ') {
        line.pop_back();
      }
      lines.push_back(line);
      line = unit;
    } else {
      line = candidate;
    }
  }
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  return lines;
}

// Each side seam is part of a circle centred 1.25 * r from the middle with radius 0.9 * r, so it
// comes within 0.35 * r of the centre. At 0.75 radians its ends are about 0.85 * r from the
// centre, inside the ball's edge.
void DrawBasketball(cairo_t* cr, double cx, double cy, double r) {
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r); }, palette::BALL);
  StrokePath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, cx - r, cy);
        cairo_line_to(c, cx + r, cy);
        cairo_move_to(c, cx, cy - r);
        cairo_line_to(c, cx, cy + r);
        cairo_new_sub_path(c);
        cairo_arc(c, cx - r * 1.25, cy, r * 0.9, -0.75, 0.75);
        cairo_new_sub_path(c);
        cairo_arc(c, cx + r * 1.25, cy, r * 0.9, M_PI - 0.75, M_PI + 0.75);
      },
      palette::INK, 2.5);
  FillPath(
      cr, [&](cairo_t* c) { EllipsePath(c, cx - r * 0.4, cy - r * 0.45, r * 0.22, r * 0.12); },
      palette::WHITE.WithAlpha(0.55));
}

// A white-gloved hand pointing down, its fingertip at (tipX, tipY); also used on the tip cards.
void DrawPointingHand(cairo_t* cr, double tipX, double tipY, double scale) {
  cairo_save(cr);
  // The target point becomes the origin, so the numbers below are fixed offsets from it, mostly
  // upward, multiplied by scale. The palm overlaps the finger and the cuff overlaps the palm, so
  // this order hides the joins.
  cairo_translate(cr, tipX, tipY);
  cairo_scale(cr, scale, scale);
  const Color glove = palette::WHITE;
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, -15, -62, 30, 66, 14); }, glove);
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, -30, -92, 62, 46, 18); }, glove);
  for (int i = 0; i < 3; ++i) {
    StrokePath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, 6 + i * 9, -58);
          cairo_line_to(c, 6 + i * 9, -48);
        },
        palette::INK, 2.5);
  }
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, -26, -104, 52, 16, 6); }, palette::SECONDARY);
  cairo_restore(cr);
}

}  // namespace assetgen
