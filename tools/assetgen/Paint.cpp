/*
 * Turns path callbacks and text into cairo drawing. The path builders append to the current path,
 * while the painting helpers clear it, run a callback and then fill, stroke or clip; the star, arc
 * and puff are lambdas handed to DrawShape. DrawShape can run its callback four times in one call,
 * so a callback must build the same path each time. Text shares one process-wide family name, so
 * ResolveFontFamily has to run before the first text is measured or drawn.
 */
#include "tools/assetgen/Paint.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

std::string& FamilyStorage() {
  static std::string family = "sans-serif";
  return family;
}

// Leaves the face, size and options set on the context, so callers wrap it in a save and restore.
// Measuring and drawing both go through here, which keeps their widths equal.
void SelectFont(cairo_t* cr, const TextStyle& style) {
  cairo_select_font_face(cr, FontFamily().c_str(), CAIRO_FONT_SLANT_NORMAL,
                         style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, style.size);
  // Unhinted outlines keep the layout independent of the pixel grid and of hinting settings.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

}  // namespace

void SetColor(cairo_t* cr, Color color) {
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // The radius is capped at half the shorter side, so a 16 by 10 box asked for radius 8 gets 5 and
  // the corner arcs never cross. A negative radius becomes 0.
  const double r = std::max(0.0, std::min({radius, w / 2, h / 2}));
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Each arc is the half circle facing away from the other end, and cairo joins them with the
// straight sides. When both ends coincide, atan2(0, 0) is 0 and the result is a full circle.
void CapsulePath(cairo_t* cr, double x1, double y1, double x2, double y2, double radius) {
  const double angle = std::atan2(y2 - y1, x2 - x1);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x2, y2, radius, angle - M_PI / 2, angle + M_PI / 2);
  cairo_arc(cr, x1, y1, radius, angle + M_PI / 2, angle + 3 * M_PI / 2);
  cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The floor of 0.01 keeps the matrix invertible; a zero radius would put the context into an
  // error state.
  cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // The path outlives the restore, so a later stroke uses the caller's transform and keeps an even
  // line width instead of a squashed one.
  cairo_restore(cr);
}

void PolygonPath(cairo_t* cr, std::initializer_list<Corner> corners) {
  bool first = true;
  for (const Corner& p : corners) {
    if (first) {
      cairo_move_to(cr, p.x, p.y);
      first = false;
    } else {
      cairo_line_to(cr, p.x, p.y);
    }
  }
  cairo_close_path(cr);
}

void CirclePath(cairo_t* cr, double cx, double cy, double radius) {
  // Starting a sub-path stops cairo from drawing a line from the previous piece, which matters
  // when several circles share one path.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_close_path(cr);
}

double UserWidth(cairo_t* cr, double devicePixels) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // The root of the determinant is the mean scale: at scale 2 by 2 it is 4, so 3 pixels become 1.5
  // units. The absolute value handles mirrored transforms, and a collapsed one returns the width
  // unchanged.
  const double det = std::fabs(m.xx * m.yy - m.xy * m.yx);
  return det > 1e-9 ? devicePixels / std::sqrt(det) : devicePixels;
}

void FillPath(cairo_t* cr, const PathFn& path, Color fill) {
  cairo_new_path(cr);
  path(cr);
  SetColor(cr, fill);
  cairo_fill(cr);
}

void StrokePath(cairo_t* cr, const PathFn& path, Color color, double width) {
  cairo_new_path(cr);
  path(cr);
  SetColor(cr, color);
  cairo_set_line_width(cr, UserWidth(cr, width));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The clip is intersected with any clip already set, and the path is used up. Each call needs
// exactly one cairo_restore.
void ClipTo(cairo_t* cr, const PathFn& path) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  cairo_clip(cr);
}

void DrawShape(cairo_t* cr, const PathFn& path, Color fill, Shade shade, double outline) {
  cairo_new_path(cr);
  path(cr);
  if (shade == Shade::Soft) {
    // The shade is what is left of the shape when a copy moved toward the light covers it: a
    // crescent on the lower right, as deep as a sixth of the shape's smaller side.
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    double w = x2 - x1, h = y2 - y1;
    // Measured in device pixels so the shade depth ignores the current scale; rotation or
    // mirroring can make either value negative, hence the fabs below.
    cairo_user_to_device_distance(cr, &w, &h);
    // A 60 by 90 pixel shape gets a depth of 10, a 120 pixel square is held at 14 and a tiny one
    // at 2.
    const double depth = std::clamp(std::min(std::fabs(w), std::fabs(h)) / 6.0, 2.0, 14.0);
    SetColor(cr, fill.Darker(0.15));
    cairo_fill(cr);
    // The clip is set before the translation, so the moved copy cannot spill past the upper left
    // edge.
    ClipTo(cr, path);
    // Up and left is chosen in device space and converted back, so the light stays put when the
    // shape is rotated or flipped.
    double dx = -depth, dy = -depth;
    cairo_device_to_user_distance(cr, &dx, &dy);
    cairo_translate(cr, dx, dy);
    cairo_new_path(cr);
    path(cr);
    SetColor(cr, fill);
    cairo_fill(cr);
    // Undoes both the clip and the shift; the outline below needs neither, as half of its width
    // lies outside the shape.
    cairo_restore(cr);
  } else {
    SetColor(cr, fill);
    cairo_fill(cr);
  }
  if (outline > 0) {
    StrokePath(cr, path, palette::INK, outline);
  }
}

void DrawStar(cairo_t* cr, double cx, double cy, double radius, Color fill, double rotation) {
  DrawShape(
      cr,
      [&](cairo_t* c) {
        for (int i = 0; i < 10; ++i) {
          // Ten corners 36 degrees apart, starting at the top; a positive rotation turns the star
          // clockwise on screen. Even corners are tips and odd ones notches, so radius 10 gives
          // notches at 4.5.
          const double angle = -M_PI / 2 + rotation * M_PI / 180 + i * M_PI / 5;
          const double r = i % 2 == 0 ? radius : radius * 0.45;
          const double x = cx + r * std::cos(angle), y = cy + r * std::sin(angle);
          if (i == 0) {
            cairo_move_to(c, x, y);
          } else {
            cairo_line_to(c, x, y);
          }
        }
        cairo_close_path(c);
      },
      fill, Shade::Soft, 2.5);
}

void DrawMotionArc(cairo_t* cr, double cx, double cy, double radius, double from, double to,
                   double thickness) {
  const int steps = 24;
  const auto point = [&](double t, double r) {
    const double a = (from + (to - from) * t) * M_PI / 180;
    // The sine is subtracted because y grows downward here, while the angles are counted with y
    // up.
    return std::pair{cx + r * std::cos(a), cy - r * std::sin(a)};
  };
  // Walks the outer edge forward and the inner edge back. They meet in a point at t = 0 and lie
  // `thickness` apart at t = 1: radius 58 with thickness 16 ends between 50 and 66.
  const auto crescent = [&](cairo_t* c) {
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const auto [x, y] = point(t, radius + thickness * t * 0.5);
      if (i == 0) {
        cairo_move_to(c, x, y);
      } else {
        cairo_line_to(c, x, y);
      }
    }
    for (int i = steps; i >= 0; --i) {
      const double t = static_cast<double>(i) / steps;
      const auto [x, y] = point(t, radius - thickness * t * 0.5);
      cairo_line_to(c, x, y);
    }
    cairo_close_path(c);
  };
  DrawShape(cr, crescent, palette::WHITE.WithAlpha(0.85), Shade::None, 2.5);
}

void DrawPuff(cairo_t* cr, double cx, double cy, double size, Color fill) {
  // Centre offsets and radius in units of `size`. Every circle is outlined on its own, so later
  // ones partly cover the lines of earlier ones.
  const double puffs[][3] = {
      {-0.55, 0.1, 0.5}, {0.0, -0.2, 0.62}, {0.55, 0.08, 0.5}, {0.1, 0.3, 0.45}};
  for (const auto& p : puffs) {
    DrawShape(
        cr, [&](cairo_t* c) { CirclePath(c, cx + p[0] * size, cy + p[1] * size, p[2] * size); },
        fill, Shade::Soft, 2.5);
  }
}

void DrawUnionShape(cairo_t* cr, const PathFn& path, Color fill) {
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Half of a stroke lies inside the path and is hidden by the fill, so doubling the width leaves
  // OUTLINE pixels visible.
  StrokePath(cr, path, palette::INK, palette::OUTLINE * 2);
  DrawShape(cr, path, fill, Shade::Soft, 0);
  cairo_restore(cr);
}

bool ResolveFontFamily() {
  // Match a face that holds a CJK glyph, so Chinese texts never fall back to empty boxes.
  FcInit();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
  FcCharSet* charset = FcCharSetCreate();
  FcCharSetAddChar(charset, 0x8001);  // The first glyph of the game's Chinese name.
  FcPatternAddCharSet(pattern, FC_CHARSET, charset);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Fontconfig returns the closest face even if it lacks the requested glyph, so the charset of
  // the match is checked before its name is accepted.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool found = false;
  if (match != nullptr) {
    FcChar8* family = nullptr;
    FcCharSet* matchSet = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &matchSet) == FcResultMatch &&
        FcCharSetHasChar(matchSet, 0x8001)) {
      // The string belongs to `match`, so it is copied before the pattern is destroyed.
      FamilyStorage() = reinterpret_cast<const char*>(family);
      found = true;
    }
    FcPatternDestroy(match);
  }
  FcCharSetDestroy(charset);
  FcPatternDestroy(pattern);
  return found;
}

const std::string& FontFamily() {
  return FamilyStorage();
}

double TextWidth(cairo_t* cr, std::string_view text, const TextStyle& style) {
  cairo_save(cr);
  SelectFont(cr, style);
  // The view may not end in a null character, which cairo needs.
  const std::string owned(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, owned.c_str(), &extents);
  cairo_restore(cr);
  // The advance, not the inked width, so trailing spaces count and the result suits alignment.
  return extents.x_advance;
}

void DrawText(cairo_t* cr, std::string_view text, double x, double y, const TextStyle& style,
              Align align) {
  cairo_save(cr);
  SelectFont(cr, style);
  const std::string owned(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, owned.c_str(), &extents);
  double left = x;
  if (align == Align::Centre) {
    left = x - extents.x_advance / 2;
  } else if (align == Align::Right) {
    left = x - extents.x_advance;
  }
  cairo_new_path(cr);
  cairo_move_to(cr, left, y);
  cairo_text_path(cr, owned.c_str());
  if (style.outlineWidth > 0 && style.outline.a > 0) {
    SetColor(cr, style.outline);
    // Doubled because the fill covers the inner half. This width is in user units, unlike the one
    // StrokePath takes.
    cairo_set_line_width(cr, style.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, style.fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawTextFit(cairo_t* cr, std::string_view text, double cx, double cy, double maxWidth,
                 TextStyle style) {
  const double width = TextWidth(cr, text, style);
  // Text is only ever shrunk: 400 units wide at size 32 in a 300 unit box becomes size 24. Metric
  // hinting is off, so the width follows the size closely.
  if (width > maxWidth && width > 0) {
    style.size *= maxWidth / width;
  }
  // WenQuanYi's capitals and Chinese glyphs sit about 0.36 em above the centre of the line.
  DrawText(cr, text, cx, cy + style.size * 0.36, style, Align::Centre);
}

}  // namespace assetgen
