#pragma once
// FigureParts: what the side and the front figure are both drawn with: the proportions of each
// build, limbs stroked as one outlined tube, and the face (eyes, mouth, brows, steam, sweat).

#include <cairo.h>

#include <vector>

#include "tools/assetgen/Figure.h"
#include "tools/assetgen/Paint.h"

namespace assetgen::figure {

struct Point {
  double x, y;
};

double Rad(double degrees);

// The measures of a build, in pixels at the figure's own scale, and its clothes.
struct Proportions {
  double thigh, shin;     // Leg segments, hip to knee and knee to ankle.
  double legWidth;        // Thickness of the leg tube.
  double shoeRx, shoeRy;  // Half-width and half-height of the shoe.
  double torsoHeight, torsoWidth, torsoRadius;
  double headRadius;
  double headLift;  // Head centre above the top of the torso.
  double upperArm, forearm, armWidth, handRadius;
  double shoulderDrop;  // Shoulder below the top of the torso.
  Color top, legs, shoes, skin, sleeve;
};

const Proportions& ProportionsOf(Build build);
// Hip height above the soles of a build standing straight.
double HipHeight(const Proportions& s);

// Adds the cowlick on the crown of a head of radius `r` centred at the origin to the path, as a
// closed piece of the hair, seen from the front or the side alike.
void CowlickPath(cairo_t* c, double r);

// Strokes a bent limb as one outlined tube, so knees and elbows show no seam, with the shade
// tone on its lower right and the base tone toward the light.
void DrawLimb(cairo_t* cr, const std::vector<Point>& points, double width, Color color);
void DrawEyes(cairo_t* cr, Face face, const Point* eyes, const double* sizes, int count, double r,
              Color skin);
void DrawMouth(cairo_t* cr, Face face, Point m, double r, double width);
void DrawBrows(cairo_t* cr, Face face, const Point* eyes, int count, double r, Color color,
               double thickness, double facingSign);
void DrawSteam(cairo_t* cr, double x, double y, double size);
void DrawSweat(cairo_t* cr, double x, double y, double size);

}  // namespace assetgen::figure
