#pragma once
// Paint: the drawing vocabulary shared by every picture: outlined and shaded shapes, capsules,
// rounded rectangles and text in the game's one font, so all assets keep one flat cartoon look.

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tools/assetgen/Palette.h"

namespace assetgen {

// Builds a path on the context; called more than once by the shape helpers.
using PathFn = std::function<void(cairo_t*)>;

enum class Shade { None, Soft };

void SetColor(cairo_t* cr, Color color);

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
// A stadium: a straight limb from (x1, y1) to (x2, y2) with round ends of the given radius.
void CapsulePath(cairo_t* cr, double x1, double y1, double x2, double y2, double radius);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void CirclePath(cairo_t* cr, double cx, double cy, double radius);
// A closed polygon through the corners, in order.
struct Corner {
  double x, y;
};
void PolygonPath(cairo_t* cr, std::initializer_list<Corner> corners);

// Fills the path, adds the shade tone on the side away from the light (the lower right on screen,
// whatever the current transform) and strokes the 3 px ink outline. `outline` 0 skips the stroke.
void DrawShape(cairo_t* cr, const PathFn& path, Color fill, Shade shade = Shade::Soft,
               double outline = palette::OUTLINE);
// As DrawShape, for a path made of overlapping pieces (a bush of circles): the outline is drawn
// first and covered by the fill, so only the outer edge of the union shows a line.
void DrawUnionShape(cairo_t* cr, const PathFn& path, Color fill);
// Fills the path with one flat colour, no outline.
void FillPath(cairo_t* cr, const PathFn& path, Color fill);
// Strokes the path with round caps and joins; the width is in screen pixels.
void StrokePath(cairo_t* cr, const PathFn& path, Color color, double width);
// Saves the drawing state and clips to the path, so what follows paints inside the shape only;
// the caller's cairo_restore ends the clip.
void ClipTo(cairo_t* cr, const PathFn& path);

// Scales a width given in screen pixels into the current user space.
double UserWidth(cairo_t* cr, double devicePixels);

// A five-pointed star, outlined.
void DrawStar(cairo_t* cr, double cx, double cy, double radius, Color fill, double rotation = 0);
// A swipe trail: a crescent around (cx, cy) from angle `from` to `to` (degrees, 0 = right,
// counter-clockwise positive as seen with y up), thick at its leading end.
void DrawMotionArc(cairo_t* cr, double cx, double cy, double radius, double from, double to,
                   double thickness);
// A soft dust cloud of a few outlined puffs.
void DrawPuff(cairo_t* cr, double cx, double cy, double size, Color fill = palette::WHITE);

enum class Align { Left, Centre, Right };

struct TextStyle {
  double size = 32;
  Color fill = palette::INK;
  Color outline = palette::INK.WithAlpha(0);
  double outlineWidth = 0;
  bool bold = true;
};

// The font family every picture uses, resolved through fontconfig once before drawing starts.
// Returns false (and keeps a generic sans family) when no face with Chinese glyphs is installed.
bool ResolveFontFamily();
const std::string& FontFamily();

// Draws one line of text whose baseline passes through y; x is its left, centre or right edge.
void DrawText(cairo_t* cr, std::string_view text, double x, double y, const TextStyle& style,
              Align align = Align::Centre);
// Draws text centred in a box, shrinking the size until it fits the width.
void DrawTextFit(cairo_t* cr, std::string_view text, double cx, double cy, double maxWidth,
                 TextStyle style);
double TextWidth(cairo_t* cr, std::string_view text, const TextStyle& style);

}  // namespace assetgen
