/*
 * Paints the parts a figure is put together from, as cairo paths in whatever user space the caller
 * has moved, turned or mirrored; y grows downward, so up is negative. Face features are fractions
 * of the head radius r, so one set of shapes serves heads of different sizes. DrawEyes, DrawMouth
 * and DrawBrows each branch on the Face value on their own, so a new face has to be placed in all
 * three. Later calls paint over earlier ones, so the caller's order decides what covers what.
 */
#include "tools/assetgen/FigureParts.h"

#include <cmath>

namespace assetgen::figure {

double Rad(double degrees) {
  return degrees * M_PI / 180.0;
}

// Only adds to the current path; the caller paints it. The closing line runs back under the tuft:
// for r = 31 from (6.8, -29.5) to (-3.1, -32), low enough to sink into hair that stands a few
// units off the skull.
void CowlickPath(cairo_t* c, double r) {
  cairo_move_to(c, -0.1 * r, -r - 1);
  cairo_curve_to(c, 0.0, -1.4 * r, 0.35 * r, -1.3 * r, 0.22 * r, -0.95 * r);
  cairo_close_path(c);
}

// Both tables are static, so the reference stays valid for the whole run. A build other than Boss
// gets the runner's measures.
const Proportions& ProportionsOf(Build build) {
  static const Proportions runner{
      .thigh = 27,
      .shin = 25,
      .legWidth = 17,
      .shoeRx = 14,
      .shoeRy = 7.5,
      .torsoHeight = 52,
      .torsoWidth = 40,
      .torsoRadius = 15,
      .headRadius = 31,
      .headLift = 24,
      .upperArm = 23,
      .forearm = 21,
      .armWidth = 12.5,
      .handRadius = 7,
      .shoulderDrop = 8,
      .top = palette::SHIRT,
      .legs = palette::TROUSERS,
      .shoes = palette::SHOES,
      .skin = palette::SKIN,
      .sleeve = palette::SHIRT,
  };
  static const Proportions boss{
      .thigh = 32,
      .shin = 30,
      .legWidth = 22,
      .shoeRx = 18,
      .shoeRy = 9.5,
      .torsoHeight = 72,
      .torsoWidth = 68,
      .torsoRadius = 28,
      .headRadius = 40,
      .headLift = 30,
      .upperArm = 28,
      .forearm = 26,
      .armWidth = 17,
      .handRadius = 9.5,
      .shoulderDrop = 10,
      .top = palette::SUIT,
      .legs = palette::SUIT,
      .shoes = palette::SHOES,
      .skin = palette::BOSS_SKIN,
      .sleeve = palette::SUIT,
  };
  return build == Build::Boss ? boss : runner;
}

// The leg ends at the shoe's centre, and counting 0.8 of the half-height lets the sole dip a
// little below the ground line: the runner gives 27 + 25 + 6 = 58, with the sole 1.5 lower.
double HipHeight(const Proportions& s) {
  return s.thigh + s.shin + s.shoeRy * 0.8;
}

// Strokes the same line three times: wide in ink, narrower in a darker tone, then narrower still
// in the base tone, shifted toward the light. Stroking clears cairo's path, so each pass lays the
// line again. points must hold at least one point.
void DrawLimb(cairo_t* cr, const std::vector<Point>& points, double width, Color color) {
  const auto polyline = [&](cairo_t* c) {
    cairo_move_to(c, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) {
      cairo_line_to(c, points[i].x, points[i].y);
    }
  };
  cairo_save(cr);
  const double userWidth = width;
  cairo_new_path(cr);
  polyline(cr);
  SetColor(cr, palette::INK);
  cairo_set_line_width(cr, userWidth + UserWidth(cr, palette::OUTLINE * 2));
  cairo_stroke(cr);
  cairo_new_path(cr);
  polyline(cr);
  SetColor(cr, color.Darker(0.15));
  cairo_set_line_width(cr, userWidth);
  cairo_stroke(cr);
  // The shift is taken to device space, forced up and left there, and brought back, so the light
  // stays at the picture's upper left even on a mirrored figure. For width 17, mirrored and
  // unscaled, dx goes from -2.72 to 2.72, is forced to -2.72 and returns as 2.72.
  double dx = -width * 0.16, dy = -width * 0.16;
  cairo_user_to_device_distance(cr, &dx, &dy);
  dx = -std::fabs(dx);
  dy = -std::fabs(dy);
  cairo_device_to_user_distance(cr, &dx, &dy);
  // Has to come before the path is laid, because cairo fixes points with the matrix in force when
  // they are added.
  cairo_translate(cr, dx, dy);
  cairo_new_path(cr);
  polyline(cr);
  SetColor(cr, color);
  cairo_set_line_width(cr, userWidth * 0.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// eyes and sizes need count entries each. skin must be the colour of the head beneath, or the
// suspicious lid shows as a patch.
void DrawEyes(cairo_t* cr, Face face, const Point* eyes, const double* sizes, int count, double r,
              Color skin) {
  for (int i = 0; i < count; ++i) {
    const Point e = eyes[i];
    const double rx = 0.11 * r * sizes[i], ry = 0.16 * r * sizes[i];
    switch (face) {
      case Face::Hurt: {
        const double k = 0.1 * r * sizes[i];
        StrokePath(
            cr,
            [&](cairo_t* c) {
              cairo_move_to(c, e.x - k, e.y - k);
              cairo_line_to(c, e.x + k, e.y + k);
              cairo_move_to(c, e.x + k, e.y - k);
              cairo_line_to(c, e.x - k, e.y + k);
            },
            palette::INK, 3.5);
        break;
      }
      case Face::Happy:
      case Face::Strain3:
        StrokePath(
            cr,
            [&](cairo_t* c) {
              if (face == Face::Happy) {
                // With y downward, 1.1 to 1.9 pi is the upper part of the circle, so the eye
                // becomes an arch.
                cairo_arc(c, e.x, e.y + ry * 0.3, rx * 1.1, M_PI * 1.1, M_PI * 1.9);
              } else {
                // Squeezed shut: a sideways chevron.
                cairo_move_to(c, e.x - rx, e.y - ry * 0.6);
                cairo_line_to(c, e.x + rx * 0.6, e.y);
                cairo_line_to(c, e.x - rx, e.y + ry * 0.6);
              }
            },
            palette::INK, 3.5);
        break;
      case Face::Scared:
        DrawShape(
            cr, [&](cairo_t* c) { EllipsePath(c, e.x, e.y, rx * 1.3, ry * 1.25); }, palette::WHITE,
            Shade::None, 2.5);
        FillPath(
            cr, [&](cairo_t* c) { CirclePath(c, e.x + rx * 0.2, e.y, rx * 0.5); }, palette::INK);
        break;
      default: {
        FillPath(
            cr, [&](cairo_t* c) { EllipsePath(c, e.x, e.y, rx, ry); }, palette::INK);
        FillPath(
            cr, [&](cairo_t* c) { CirclePath(c, e.x - rx * 0.25, e.y - ry * 0.4, rx * 0.42); },
            palette::WHITE);
        // The lid ends 0.15 ry above the eye's centre and hides most of the glint, so it must
        // follow both fills. The slanted line crosses that edge right over the centre.
        if (face == Face::Suspicious) {
          // A heavy lid over the top half of each eye.
          FillPath(
              cr,
              [&](cairo_t* c) {
                cairo_rectangle(c, e.x - rx * 1.6, e.y - ry * 1.15, rx * 3.2, ry);
              },
              skin);
          StrokePath(
              cr,
              [&](cairo_t* c) {
                cairo_move_to(c, e.x - rx * 1.3, e.y - ry * 0.1);
                cairo_line_to(c, e.x + rx * 1.3, e.y - ry * 0.2);
              },
              palette::INK, 3.5);
        }
        break;
      }
    }
  }
}

// m is the middle of the mouth; width stretches it sideways and r scales it as a whole. A face
// without a case here gets no mouth.
void DrawMouth(cairo_t* cr, Face face, Point m, double r, double width) {
  switch (face) {
    case Face::Calm:
    case Face::Suspicious:
      StrokePath(
          cr,
          [&](cairo_t* c) {
            cairo_arc(c, m.x, m.y - 0.1 * r, 0.14 * r * width, 0.25 * M_PI, 0.75 * M_PI);
          },
          palette::INK, 3);
      break;
    case Face::Smile:
    case Face::Happy:
      DrawShape(
          cr,
          [&](cairo_t* c) {
            cairo_move_to(c, m.x - 0.17 * r * width, m.y - 0.05 * r);
            // Going from pi down to 0 passes through the bottom of the circle, which gives an open
            // smile; cairo_arc would take the top half.
            cairo_arc_negative(c, m.x, m.y - 0.05 * r, 0.17 * r * width, M_PI, 0);
            cairo_close_path(c);
          },
          palette::INK, Shade::None, 2);
      FillPath(
          cr, [&](cairo_t* c) { EllipsePath(c, m.x, m.y + 0.06 * r, 0.08 * r * width, 0.045 * r); },
          palette::BAD);
      break;
    case Face::Determined:
    case Face::Strain1:
    case Face::Strain2:
    case Face::Strain3:
      DrawShape(
          cr,
          [&](cairo_t* c) {
            RoundedRectPath(c, m.x - 0.16 * r * width, m.y - 0.07 * r, 0.32 * r * width, 0.14 * r,
                            0.05 * r);
          },
          palette::WHITE, Shade::None, 2.5);
      StrokePath(
          cr,
          [&](cairo_t* c) {
            cairo_move_to(c, m.x - 0.15 * r * width, m.y);
            cairo_line_to(c, m.x + 0.15 * r * width, m.y);
          },
          palette::INK, 1.5);
      break;
    case Face::Scared:
      DrawShape(
          cr, [&](cairo_t* c) { EllipsePath(c, m.x, m.y, 0.08 * r * width, 0.11 * r); },
          palette::INK, Shade::None, 2);
      break;
    case Face::Hurt:
      StrokePath(
          cr,
          [&](cairo_t* c) {
            const double w = 0.18 * r * width;
            cairo_move_to(c, m.x - w, m.y);
            cairo_curve_to(c, m.x - w / 2, m.y - 0.08 * r, m.x - w / 4, m.y + 0.08 * r, m.x, m.y);
            cairo_curve_to(c, m.x + w / 4, m.y - 0.08 * r, m.x + w / 2, m.y + 0.08 * r, m.x + w,
                           m.y);
          },
          palette::INK, 3);
      break;
    case Face::Angry:
      StrokePath(
          cr,
          [&](cairo_t* c) {
            cairo_arc(c, m.x, m.y + 0.12 * r, 0.14 * r * width, 1.2 * M_PI, 1.8 * M_PI);
          },
          palette::INK, 3.5);
      break;
    case Face::Shout:
      DrawShape(
          cr, [&](cairo_t* c) { EllipsePath(c, m.x, m.y + 0.02 * r, 0.17 * r * width, 0.14 * r); },
          palette::INK, Shade::None, 2);
      FillPath(
          cr,
          [&](cairo_t* c) {
            cairo_rectangle(c, m.x - 0.11 * r * width, m.y - 0.1 * r, 0.22 * r * width, 0.05 * r);
          },
          palette::WHITE);
      FillPath(
          cr, [&](cairo_t* c) { EllipsePath(c, m.x, m.y + 0.1 * r, 0.09 * r * width, 0.04 * r); },
          palette::BAD);
      break;
  }
}

// A facingSign of 1 or -1 gives both brows the same direction. With 0, two eyes are needed and the
// left one must come first, since the index then tells on which side the nose lies.
void DrawBrows(cairo_t* cr, Face face, const Point* eyes, int count, double r, Color color,
               double thickness, double facingSign) {
  for (int i = 0; i < count; ++i) {
    const Point e = eyes[i];
    // Angry brows slope down toward the nose; the nose lies at +x for side views and between the
    // eyes for front views.
    double inner = 0, outer = 0;
    // Positive values lower an end of the brow. For r = 40 an angry brow has its inner end 2.8
    // below and its outer end 2.8 above the middle height; faces not named here keep level brows.
    if (face == Face::Angry || face == Face::Shout || face == Face::Strain2 ||
        face == Face::Strain3) {
      inner = 0.07 * r;
      outer = -0.07 * r;
    } else if (face == Face::Scared || face == Face::Suspicious) {
      inner = -0.06 * r;
      outer = 0.0;
    } else if (face == Face::Hurt || face == Face::Strain1) {
      inner = -0.05 * r;
      outer = 0.04 * r;
    }
    double towardNose = facingSign;
    if (count == 2 && facingSign == 0) {
      towardNose = i == 0 ? 1 : -1;
    }
    const double y = e.y - 0.27 * r;
    StrokePath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, e.x - 0.12 * r * towardNose, y + outer);
          cairo_line_to(c, e.x + 0.12 * r * towardNose, y + inner);
        },
        color, thickness);
  }
}

void DrawSteam(cairo_t* cr, double x, double y, double size) {
  // Offsets in units of size. The two lower puffs come later and overlap the top one.
  const Point puffs[] = {{0, 0}, {-0.7, 0.35}, {0.55, 0.45}};
  for (const Point& p : puffs) {
    DrawShape(
        cr, [&](cairo_t* c) { CirclePath(c, x + p.x * size, y + p.y * size, size * 0.55); },
        palette::WHITE, Shade::Soft, 2.5);
  }
}

// (x, y) is not the drop's middle: the tip is size above it and the round bottom 0.6 size below.
void DrawSweat(cairo_t* cr, double x, double y, double size) {
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, x, y - size);
        cairo_curve_to(c, x + size * 0.7, y - size * 0.1, x + size * 0.6, y + size * 0.6, x,
                       y + size * 0.6);
        cairo_curve_to(c, x - size * 0.6, y + size * 0.6, x - size * 0.7, y - size * 0.1, x,
                       y - size);
        cairo_close_path(c);
      },
      palette::SKY, Shade::Soft, 2.5);
}

}  // namespace assetgen::figure
