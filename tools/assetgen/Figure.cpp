/*
 * Draws people as layered cairo shapes: two builds from the side, and the runner's build from the
 * front or back. A figure function takes the measures from ProportionsOf, moves the origin from
 * the foot point to the hip, turns the pose's angles into joint points and paints from far to
 * near, since later shapes cover earlier ones. Heads of both views share the eye, brow and mouth
 * helpers, which size everything by the head radius. Coordinates grow downward, so heights above
 * the hip are negative. The figure functions and the front head restore the cairo state they
 * change.
 */
#include "Figure.h"

#include <cmath>
#include <vector>

#include "Paint.h"

namespace assetgen {

namespace {

struct Point {
  double x, y;
};

double Rad(double degrees) {
  return degrees * M_PI / 180.0;
}

// Measures in drawing units plus the colours of one build. The two tables below fill these fields
// by position, so inserting or swapping a double here shifts the values without a compile error.
struct Proportions {
  double thigh, shin, legWidth, shoeRx, shoeRy;
  double torsoHeight, torsoWidth, torsoRadius;
  // headLift is the distance from the top of the torso to the head's centre. It is smaller than
  // headRadius, 24 against 31 for the runner, so the head overlaps the torso by 7 and no neck is
  // needed.
  double headRadius, headLift;
  // shoulderDrop is how far below the top of the torso the arms are attached.
  double upperArm, forearm, armWidth, handRadius, shoulderDrop;
  Color top, legs, shoes, skin, sleeve;
};

// Returns a reference to a function-local static, so callers may hold it for as long as they draw.
// Any build other than Boss gets the runner's measures.
const Proportions& ProportionsOf(Build build) {
  static const Proportions runner{27,
                           25,
                           17,
                           14,
                           7.5,
                           52,
                           40,
                           15,
                           31,
                           24,
                           23,
                           21,
                           12.5,
                           7,
                           8,
                           palette::SHIRT,
                           palette::TROUSERS,
                           palette::SHOES,
                           palette::SKIN,
                           palette::SHIRT};
  static const Proportions boss{32,
                         30,
                         22,
                         18,
                         9.5,
                         72,
                         68,
                         28,
                         40,
                         30,
                         28,
                         26,
                         17,
                         9.5,
                         10,
                         palette::SUIT,
                         palette::SUIT,
                         palette::SHOES,
                         palette::BOSS_SKIN,
                         palette::SUIT};
  return build == Build::Boss ? boss : runner;
}

// Height of the hip above the foot line for straight legs: 27 + 25 + 6 = 58 for the runner and 32
// + 30 + 7.6 = 69.6 for the boss. The shoe's centre ends up 0.8 of its radius above the line, so
// the sole dips slightly below it.
double HipHeight(const Proportions& s) {
  return s.thigh + s.shin + s.shoeRy * 0.8;
}

// Strokes a bent limb as one outlined tube, so knees and elbows show no seam, with the shade
// tone on its lower right and the base tone toward the light.
void DrawLimb(cairo_t* cr, const std::vector<Point>& points, double width, Color color) {
  // Used for all three strokes so that they follow the same line. It reads points[0] unchecked, so
  // a limb needs at least one point.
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
  // The ink is wider by one OUTLINE on each side and goes down first; the narrower strokes that
  // follow leave just this rim visible.
  cairo_set_line_width(cr, userWidth + UserWidth(cr, palette::OUTLINE * 2));
  cairo_stroke(cr);
  cairo_new_path(cr);
  polyline(cr);
  SetColor(cr, color.Darker(0.15));
  cairo_set_line_width(cr, userWidth);
  cairo_stroke(cr);
  // The highlight is moved by 0.16 of the width. The shift is turned into device space, forced to
  // point up and left, and turned back, so the light keeps its side when the figure is mirrored or
  // rotated. With a mirrored x axis, -2 becomes +2 on the device, is forced to -2, and returns as
  // +2 in user space.
  double dx = -width * 0.16, dy = -width * 0.16;
  cairo_user_to_device_distance(cr, &dx, &dy);
  dx = -std::fabs(dx);
  dy = -std::fabs(dy);
  cairo_device_to_user_distance(cr, &dx, &dy);
  // The translation moves the highlight path only; the cairo_restore below undoes it for the
  // caller.
  cairo_translate(cr, dx, dy);
  cairo_new_path(cr);
  polyline(cr);
  SetColor(cr, color);
  cairo_set_line_width(cr, userWidth * 0.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Draws count eyes, with eyes and sizes read in parallel; a size below 1 makes an eye look farther
// away. The skin colour is needed for the lid of the suspicious look, which must match the face
// behind it.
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
                // With y growing downward, the arc from 1.1 to 1.9 pi passes over the top, giving
                // the arched eye of a smile.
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
        // The white is larger than a normal eye and the pupil only half of rx, which makes the
        // stare. At r = 31 and size 1, rx is 3.41: the white reaches 4.4 to each side and the
        // pupil 1.7.
        DrawShape(
            cr, [&](cairo_t* c) { EllipsePath(c, e.x, e.y, rx * 1.3, ry * 1.25); }, palette::WHITE,
            Shade::None, 2.5);
        FillPath(
            cr, [&](cairo_t* c) { CirclePath(c, e.x + rx * 0.2, e.y, rx * 0.5); }, palette::INK);
        break;
      default: {
        FillPath(
            cr, [&](cairo_t* c) { EllipsePath(c, e.x, e.y, rx, ry); }, palette::INK);
        // A glint in the upper part of the pupil, painted after the ink so that it stays visible.
        FillPath(
            cr, [&](cairo_t* c) { CirclePath(c, e.x - rx * 0.25, e.y - ry * 0.4, rx * 0.42); },
            palette::WHITE);
        if (face == Face::Suspicious) {
          // A heavy lid over the top half of each eye.
          FillPath(
              cr,
              [&](cairo_t* c) {
                // The lid spans from 1.15 to 0.15 of ry above the centre and is wider than the
                // eye, so it hides the upper part completely, glint included. The ink line is then
                // laid along its lower edge.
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

// Draws the mouth centred near m. The width factor stretches horizontal sizes while heights follow
// r alone. There is no default case, so a face added to the enum gets no mouth until it is listed
// here.
void DrawMouth(cairo_t* cr, Face face, Point m, double r, double width) {
  switch (face) {
    case Face::Calm:
    case Face::Suspicious:
      StrokePath(
          cr,
          [&](cairo_t* c) {
            // The arc runs from 45 to 135 degrees, which is the bottom of the circle here, so the
            // line curves like a faint smile. Its centre is raised to keep the curve close to m.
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
            // Going from pi down to 0 traces the lower half of the circle and leaves a flat upper
            // lip. A plain cairo_arc with the same angles would go over the top instead.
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
            // Clenched teeth: a white block, with the line between the rows drawn over it next.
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
            // Two equal S-curves meet at m and make the trembling line.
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
            // The centre lies below m and the arc passes over the top of the circle, which turns
            // the corners of the mouth down.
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
            // The teeth and then the tongue are painted over the dark opening, so they must follow
            // it.
            cairo_rectangle(c, m.x - 0.11 * r * width, m.y - 0.1 * r, 0.22 * r * width, 0.05 * r);
          },
          palette::WHITE);
      FillPath(
          cr, [&](cairo_t* c) { EllipsePath(c, m.x, m.y + 0.1 * r, 0.09 * r * width, 0.04 * r); },
          palette::BAD);
      break;
  }
}

// Draws one slanted line above each eye. facingSign is 1 when the nose lies at +x for both eyes; 0
// means a front view and needs exactly two eyes, the left one first, because otherwise both ends
// share the same x.
void DrawBrows(cairo_t* cr, Face face, const Point* eyes, int count, double r, Color color,
               double thickness, double facingSign) {
  for (int i = 0; i < count; ++i) {
    const Point e = eyes[i];
    // Angry brows slope down toward the nose; the nose lies at +x for side views and between the
    // eyes for front views.
    double inner = 0, outer = 0;
    // inner and outer are offsets of the brow's two ends, positive meaning lower. At r = 40 an
    // angry brow ends 2.8 lower at the nose and starts 2.8 higher at the temple.
    if (face == Face::Angry || face == Face::Shout || face == Face::Strain2 ||
        face == Face::Strain3) {
      inner = 0.07 * r;
      outer = -0.07 * r;
    } else if (face == Face::Scared || face == Face::Suspicious) {
      // Here the inner end is raised instead, which gives a worried look.
      inner = -0.06 * r;
      outer = 0.0;
    } else if (face == Face::Hurt || face == Face::Strain1) {
      inner = -0.05 * r;
      outer = 0.04 * r;
    }
    double towardNose = facingSign;
    if (count == 2 && facingSign == 0) {
      // Each brow points at the other eye, so one pair of offsets serves both sides as a mirror
      // image.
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

// Three overlapping circles make one cloud. x and y give the centre of the first; the other two
// sit lower at either side and are drawn over it.
void DrawSteam(cairo_t* cr, double x, double y, double size) {
  const Point puffs[] = {{0, 0}, {-0.7, 0.35}, {0.55, 0.45}};
  for (const Point& p : puffs) {
    DrawShape(
        cr, [&](cairo_t* c) { CirclePath(c, x + p.x * size, y + p.y * size, size * 0.55); },
        palette::WHITE, Shade::Soft, 2.5);
  }
}

// A drop with its tip at y - size and its round end at y + 0.6 * size, so the given point lies
// inside it. The two curves mirror each other and must both end at the tip.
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

// The side-view head, centred on the origin, facing +x.
void DrawSideHead(cairo_t* cr, Build build, const SidePose& pose, double r) {
  // Parts are painted from back to front: steam, skull, hair, ear, face, then the boss's nose and
  // moustache.
  const bool boss = build == Build::Boss;
  // Only the boss changes colour with anger; a runner with the same face keeps the normal skin.
  const bool angry = boss && (pose.face == Face::Angry || pose.face == Face::Shout);
  const Color skin = angry ? palette::ANGRY_SKIN : ProportionsOf(build).skin;
  // The steam is drawn before the skull, which therefore covers the puffs where they touch it.
  if (pose.steam) {
    DrawSteam(cr, -0.75 * r, -1.05 * r, 0.32 * r);
    DrawSteam(cr, -1.1 * r, -0.6 * r, 0.22 * r);
  }
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, 0, 0, r); }, skin);
  if (boss) {
    // A bald crown with a shine, a fringe of hair above the ear and a round nose.
    FillPath(
        cr,
        [&](cairo_t* c) {
          // The rotation is undone inside the path callback, yet the tilted ellipse remains
          // because cairo keeps the path across save and restore.
          cairo_save(c);
          cairo_translate(c, -0.15 * r, -0.62 * r);
          cairo_rotate(c, Rad(-20));
          EllipsePath(c, 0, 0, 0.3 * r, 0.11 * r);
          cairo_restore(c);
        },
        palette::WHITE.WithAlpha(0.6));
    DrawShape(
        cr, [&](cairo_t* c) { EllipsePath(c, -0.66 * r, 0.08 * r, 0.22 * r, 0.26 * r); },
        palette::MOUSTACHE);
  } else {
    DrawShape(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, -0.98 * r, 0.28 * r);
          // The arc goes over the top from 166 to 340 degrees at 3 units outside the skull, giving
          // the hair some thickness. The following points zigzag back across the forehead as the
          // fringe.
          cairo_arc(c, 0, 0, r + 3, Rad(166), Rad(340));
          cairo_line_to(c, 0.62 * r, -0.2 * r);
          cairo_line_to(c, 0.5 * r, -0.45 * r);
          cairo_line_to(c, 0.22 * r, -0.26 * r);
          cairo_line_to(c, 0.05 * r, -0.52 * r);
          cairo_line_to(c, -0.25 * r, -0.3 * r);
          cairo_line_to(c, -0.45 * r, 0.02 * r);
          cairo_line_to(c, -0.62 * r, 0.34 * r);
          cairo_close_path(c);
          // A cowlick on the crown.
          cairo_move_to(c, -0.1 * r, -r - 1);
          cairo_curve_to(c, 0.0, -1.4 * r, 0.35 * r, -1.3 * r, 0.22 * r, -0.95 * r);
          cairo_close_path(c);
        },
        palette::HAIR);
  }
  // Ear.
  DrawShape(
      cr, [&](cairo_t* c) { EllipsePath(c, -0.42 * r, 0.14 * r, 0.16 * r, 0.2 * r); }, skin,
      Shade::Soft, 2.5);
  // The first eye is the nearer one. The second sits closer to the nose at 0.82 of the size, so
  // the head looks slightly turned toward the viewer.
  const Point eyes[] = {{0.3 * r, 0.02 * r}, {0.7 * r, 0.0}};
  const double sizes[] = {1.0, 0.82};
  if (!boss) {
    FillPath(
        cr, [&](cairo_t* c) { EllipsePath(c, 0.4 * r, 0.3 * r, 0.13 * r, 0.07 * r); },
        palette::BLUSH.WithAlpha(0.7));
  }
  DrawEyes(cr, pose.face, eyes, sizes, 2, r, skin);
  DrawBrows(cr, pose.face, eyes, 2, r, boss ? palette::MOUSTACHE : palette::HAIR, boss ? 5 : 3.5,
            1.0);
  if (boss) {
    DrawShape(
        cr, [&](cairo_t* c) { CirclePath(c, 0.95 * r, 0.14 * r, 0.17 * r); }, skin, Shade::Soft,
        2.5);
    DrawMouth(cr, pose.face, {0.62 * r, 0.56 * r}, r, 0.9);
    // The moustache follows the nose and mouth so that it overlaps both; drawn earlier, a shouting
    // mouth would cover its lower edge.
    DrawShape(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, 0.4 * r, 0.42 * r);
          cairo_curve_to(c, 0.45 * r, 0.22 * r, 0.75 * r, 0.25 * r, 0.8 * r, 0.32 * r);
          cairo_curve_to(c, 0.88 * r, 0.24 * r, 1.12 * r, 0.24 * r, 1.12 * r, 0.42 * r);
          cairo_curve_to(c, 1.0 * r, 0.36 * r, 0.9 * r, 0.44 * r, 0.8 * r, 0.42 * r);
          cairo_curve_to(c, 0.7 * r, 0.46 * r, 0.5 * r, 0.36 * r, 0.4 * r, 0.42 * r);
          cairo_close_path(c);
        },
        palette::MOUSTACHE, Shade::None, 2.5);
  } else {
    DrawMouth(cr, pose.face, {0.58 * r, 0.48 * r}, r, 1.0);
  }
  if (pose.sweat) {
    DrawSweat(cr, -0.7 * r, -0.55 * r, 0.16 * r);
  }
}

// Draws the torso with the hip as origin: its top is at -h, and it reaches 6 below the hip to
// cover the upper ends of the legs. Both builds fill the shape, clip to it for the clothing
// details and then stroke the outline again.
void DrawSideTorso(cairo_t* cr, Build build, const Proportions& s) {
  const double w = s.torsoWidth, h = s.torsoHeight;
  if (build == Build::Boss) {
    const auto torso = [&](cairo_t* c) {
      // The outline bulges toward +x, where its control points reach 0.64 of the width against
      // 0.52 at the back, so the belly hangs on the facing side.
      cairo_move_to(c, -0.34 * w, -h);
      cairo_line_to(c, 0.28 * w, -h);
      cairo_curve_to(c, 0.5 * w, -h, 0.64 * w, -0.45 * h, 0.54 * w, -0.12 * h);
      cairo_curve_to(c, 0.5 * w, 0.02 * h, 0.4 * w, 6, 0.3 * w, 6);
      cairo_line_to(c, -0.34 * w, 6);
      cairo_curve_to(c, -0.5 * w, 6, -0.52 * w, -0.3 * h, -0.48 * w, -0.7 * h);
      cairo_curve_to(c, -0.46 * w, -0.92 * h, -0.42 * w, -h, -0.34 * w, -h);
      cairo_close_path(c);
    };
    DrawShape(cr, torso, s.top);
    // The clip lasts until the matching cairo_restore. It lets the shirt panel run past the
    // shoulder and chest without careful fitting.
    cairo_save(cr);
    cairo_new_path(cr);
    torso(cr);
    cairo_clip(cr);
    // The shirt front and the tie show on the side the boss faces.
    FillPath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, 0.12 * w, -h - 2);
          cairo_line_to(c, 0.6 * w, -h - 2);
          cairo_line_to(c, 0.6 * w, -0.45 * h);
          cairo_close_path(c);
        },
        palette::BOSS_SHIRT);
    DrawShape(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, 0.34 * w, -h + 2);
          cairo_line_to(c, 0.44 * w, -h + 2);
          cairo_line_to(c, 0.5 * w, -0.48 * h);
          cairo_line_to(c, 0.42 * w, -0.38 * h);
          cairo_line_to(c, 0.36 * w, -0.5 * h);
          cairo_close_path(c);
        },
        palette::TIE, Shade::None, 2);
    // Jacket buttons.
    for (int i = 0; i < 2; ++i) {
      FillPath(
          cr, [&](cairo_t* c) { CirclePath(c, 0.42 * w, -0.3 * h + i * 0.18 * h, 2.5); },
          palette::INK);
    }
    cairo_restore(cr);
    // The shirt and tie have covered the inner part of the first outline, so it is stroked again
    // outside the clip.
    StrokePath(cr, torso, palette::INK, palette::OUTLINE);
    return;
  }
  const auto torso = [&](cairo_t* c) { RoundedRectPath(c, -w / 2, -h, w, h + 6, s.torsoRadius); };
  DrawShape(cr, torso, s.top);
  cairo_save(cr);
  cairo_new_path(cr);
  torso(cr);
  cairo_clip(cr);
  // A band in the trouser colour from 10 above the hip downward, so that torso and legs read as
  // one garment below the waistline. The clip trims its sides and rounded corners.
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, -w, -10, 2 * w, 20); }, s.legs);
  StrokePath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, -w, -10);
        cairo_line_to(c, w, -10);
      },
      palette::INK, 2);
  // Collar and the staff badge on its lanyard: the runner is a young office employee.
  FillPath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, 0.05 * w, -h - 1);
        cairo_line_to(c, 0.45 * w, -h - 1);
        cairo_line_to(c, 0.3 * w, -h + 12);
        cairo_close_path(c);
      },
      palette::WHITE);
  StrokePath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, -0.05 * w, -h + 2);
        cairo_line_to(c, 0.3 * w, -0.5 * h);
      },
      palette::TIE, 2);
  cairo_restore(cr);
  StrokePath(cr, torso, palette::INK, palette::OUTLINE);
  // The badge is drawn after the lanyard and hides its end: for the runner the strap stops at (12,
  // -26), inside a badge that starts at about (7, -27).
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, 0.18 * w, -0.52 * h, 12, 15, 2); }, palette::WHITE,
      Shade::None, 2);
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, 0.18 * w + 2, -0.52 * h + 3, 8, 3); },
      palette::SECONDARY);
}

// Turns a swing and a bend into hip, knee and foot. Zero hangs straight down and a positive swing
// goes toward +x. The bend is subtracted, so the shin folds backward: swing 0 and bend 90 put the
// runner's knee at (0, 27) and foot at (-25, 27) from the hip.
std::vector<Point> LegPoints(const Proportions& s, Limb limb, Point hip) {
  const double a = Rad(limb.swing), k = Rad(limb.bend);
  const Point knee{hip.x + s.thigh * std::sin(a), hip.y + s.thigh * std::cos(a)};
  const Point foot{knee.x + s.shin * std::sin(a - k), knee.y + s.shin * std::cos(a - k)};
  return {hip, knee, foot};
}

// Works like LegPoints, except that the bend is added because an elbow folds forward. Swing 0 and
// bend 90 put the runner's elbow at (0, 23) and hand at (21, 23) from the shoulder.
std::vector<Point> ArmPoints(const Proportions& s, Limb limb, Point shoulder) {
  const double a = Rad(limb.swing), e = Rad(limb.bend);
  const Point elbow{shoulder.x + s.upperArm * std::sin(a), shoulder.y + s.upperArm * std::cos(a)};
  const Point hand{elbow.x + s.forearm * std::sin(a + e), elbow.y + s.forearm * std::cos(a + e)};
  return {shoulder, elbow, hand};
}

// Draws the leg and then its shoe over the ankle. tone darkens both, which sets the far leg apart
// from the near one.
void DrawSideLeg(cairo_t* cr, const Proportions& s, Limb limb, Point hip, double tone) {
  const std::vector<Point> p = LegPoints(s, limb, hip);
  DrawLimb(cr, p, s.legWidth, s.legs.Darker(tone));
  const double shinAngle = Rad(limb.swing - limb.bend);
  cairo_save(cr);
  cairo_translate(cr, p[2].x, p[2].y);
  // The shoe follows 0.6 of the shin's angle. A shin reaching forward lifts the toe, and one
  // trailing behind points it down.
  cairo_rotate(cr, -shinAngle * 0.6);
  DrawShape(
      cr, [&](cairo_t* c) { EllipsePath(c, s.shoeRx * 0.45, 0, s.shoeRx, s.shoeRy); },
      s.shoes.Lighter(0.18).Darker(tone), Shade::Soft, 2.5);
  cairo_restore(cr);
}

void DrawSideArm(cairo_t* cr, Build build, const Proportions& s, Limb limb, Point shoulder, double tone) {
  const std::vector<Point> p = ArmPoints(s, limb, shoulder);
  if (build == Build::Runner) {
    // Short sleeves: the shirt covers the upper half, the forearm is bare.
    DrawLimb(cr, p, s.armWidth * 0.85, s.skin.Darker(tone));
    // The sleeve ends 55 percent of the way to the elbow and is wider than the arm, 15 against
    // about 10.6 for the runner, so it must be drawn over the bare limb.
    const Point mid{p[0].x + (p[1].x - p[0].x) * 0.55, p[0].y + (p[1].y - p[0].y) * 0.55};
    DrawLimb(cr, {p[0], mid}, s.armWidth * 1.2, s.sleeve.Darker(tone));
  } else {
    DrawLimb(cr, p, s.armWidth, s.sleeve.Darker(tone));
  }
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, p[2].x, p[2].y, s.handRadius); }, s.skin.Darker(tone),
      Shade::Soft, 2.5);
}

}  // namespace

// Height of an upright figure from the foot line to the top of the skull: 58 + 52 + 24 + 31 = 165
// for the runner and 211.6 for the boss. Hair above the skull, bob and squash are not counted.
double FigureHeight(Build build) {
  const Proportions& s = ProportionsOf(build);
  return HipHeight(s) + s.torsoHeight + s.headLift + s.headRadius;
}

// Draws one figure in the given pose, with (footX, footY) as the ground point below the hip. All
// parts are built facing +x; a negative facing mirrors the whole figure, and any other value
// leaves it facing right.
void DrawSideFigure(cairo_t* cr, Build build, const SidePose& pose, double footX, double footY,
                    int facing) {
  const Proportions& s = ProportionsOf(build);
  cairo_save(cr);
  cairo_translate(cr, footX, footY);
  cairo_scale(cr, facing < 0 ? -1 : 1, 1);
  // This happens while the origin is still at the foot point, so squashing keeps that point in
  // place. The width makes up for part of the lost height: a squash of 0.78 gives a width of
  // 1.154, and a stretch to 1.14 gives 0.902.
  if (pose.squash != 1.0) {
    cairo_scale(cr, 1.0 + (1.0 - pose.squash) * 0.7, pose.squash);
  }
  // The legs hang from the hip, so bob lifts the entire figure, feet included, instead of bending
  // the knees.
  const double hipY = -HipHeight(s) - pose.bob;
  cairo_translate(cr, 0, hipY);
  // The spin comes after the move to the hip, which makes the body turn around the hip and not
  // around its feet.
  cairo_rotate(cr, Rad(pose.spin));

  const Point hip{0, 0};
  const double shoulderY = -s.torsoHeight + s.shoulderDrop;
  // Applies the lean to whatever draw paints, turning it around the hip and leaving the legs
  // alone. A positive lean tips toward the facing side. It is used twice because the legs must be
  // painted between the far arm and the torso.
  const auto upper = [&](auto&& draw) {
    cairo_save(cr);
    cairo_rotate(cr, Rad(pose.lean));
    draw();
    cairo_restore(cr);
  };
  upper([&] { DrawSideArm(cr, build, s, pose.armBack, {-2, shoulderY}, 0.18); });
  // The legs are set 3 units to either side of the hip, and the far one is darkened by 0.22, so
  // that they stay distinct when they pass each other.
  DrawSideLeg(cr, s, pose.legBack, {hip.x - 3, hip.y}, 0.22);
  DrawSideLeg(cr, s, pose.legFront, {hip.x + 3, hip.y}, 0.0);
  upper([&] {
    DrawSideTorso(cr, build, s);
    cairo_save(cr);
    // The origin moves to the head's centre, slightly forward of the spine, before the tilt, so
    // the head turns in place. A negative tilt raises the face.
    cairo_translate(cr, build == Build::Boss ? 6 : 4, -s.torsoHeight - s.headLift);
    cairo_rotate(cr, Rad(pose.headTilt));
    DrawSideHead(cr, build, pose, s.headRadius);
    cairo_restore(cr);
    // The near arm comes after the head so that a raised hand passes in front of the face.
    DrawSideArm(cr, build, s, pose.armFront, {2, shoulderY}, 0.0);
  });
  cairo_restore(cr);
}

// Draws a front-view head centred on (cx, cy), with the same face helpers as the side view. It can
// be used without a body, as DrawFrontFigure merely supplies the position when it calls it.
void DrawFrontHead(cairo_t* cr, Face face, double cx, double cy, double headTurn, bool flushed,
                   bool sweat) {
  const double r = FRONT_HEAD_R;
  Color skin = palette::SKIN;
  if (flushed) {
    // Strain2 gets a lighter red than other flushed faces.
    skin = palette::ANGRY_SKIN.Lighter(face == Face::Strain2 ? 0.25 : 0.0);
  }
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The ears go first and stretch from 0.77 to 1.13 of the radius, so the head then covers their
  // inner halves.
  for (int side : {-1, 1}) {
    DrawShape(
        cr, [&](cairo_t* c) { EllipsePath(c, side * 0.95 * r, 0.1 * r, 0.18 * r, 0.22 * r); }, skin,
        Shade::Soft, 2.5);
  }
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, 0, 0, r); }, skin);
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, -0.98 * r, 0.1 * r);
        cairo_arc(c, 0, 0, r + 3, Rad(185), Rad(355));
        cairo_line_to(c, 0.8 * r, -0.1 * r);
        cairo_line_to(c, 0.62 * r, -0.42 * r);
        cairo_line_to(c, 0.35 * r, -0.3 * r);
        cairo_line_to(c, 0.15 * r, -0.55 * r);
        cairo_line_to(c, -0.1 * r, -0.32 * r);
        cairo_line_to(c, -0.35 * r, -0.5 * r);
        cairo_line_to(c, -0.55 * r, -0.25 * r);
        cairo_line_to(c, -0.8 * r, -0.1 * r);
        cairo_close_path(c);
        cairo_move_to(c, -0.1 * r, -r - 1);
        cairo_curve_to(c, 0.0, -1.4 * r, 0.35 * r, -1.3 * r, 0.22 * r, -0.95 * r);
        cairo_close_path(c);
      },
      palette::HAIR);
  // A turn moves the eyes, cheeks and mouth sideways while hair and ears stay put. At headTurn 1
  // the shift is a fifth of the radius.
  const double shift = headTurn * 0.2 * r;
  const Point eyes[] = {{-0.34 * r + shift, 0.05 * r}, {0.34 * r + shift, 0.05 * r}};
  const double sizes[] = {1.0, 1.0};
  for (int side : {-1, 1}) {
    FillPath(
        cr,
        [&](cairo_t* c) { EllipsePath(c, side * 0.56 * r + shift, 0.32 * r, 0.13 * r, 0.07 * r); },
        palette::BLUSH.WithAlpha(flushed ? 0.0 : 0.7));
  }
  DrawEyes(cr, face, eyes, sizes, 2, r, skin);
  DrawBrows(cr, face, eyes, 2, r, palette::HAIR, 3.5, 0);
  DrawMouth(cr, face, {shift, 0.5 * r}, r, 1.1);
  if (sweat) {
    DrawSweat(cr, 0.85 * r, -0.45 * r, 0.17 * r);
    DrawSweat(cr, -0.9 * r, -0.2 * r, 0.13 * r);
  }
  cairo_restore(cr);
}

// Draws an unbent arm from the shoulder. Unlike the swing of a Limb, this angle is 0 toward the
// right and positive upward, hence the negated sine: 90 gives the direction (0, -1).
void DrawStraightArm(cairo_t* cr, double sx, double sy, double angle, const ArmStyle& style) {
  const double a = Rad(angle);
  const Point dir{std::cos(a), -std::sin(a)};
  const double length = style.upper + style.lower;
  const Point shoulder{sx, sy};
  const Point wrist{sx + dir.x * length, sy + dir.y * length};
  const Point elbow{sx + dir.x * style.upper, sy + dir.y * style.upper};
  const Color skin = palette::SKIN;
  // The sleeve is painted over a slightly thinner arm and ends at 70 percent of the upper arm.
  // Sportswear wins over the sleeve flag and leaves the arm bare.
  if (style.sleeve && !style.sportswear) {
    DrawLimb(cr, {shoulder, wrist}, style.width * 0.85, skin);
    const Point sleeveEnd{sx + dir.x * style.upper * 0.7, sy + dir.y * style.upper * 0.7};
    DrawLimb(cr, {shoulder, sleeveEnd}, style.width * 1.25, palette::SHIRT);
  } else {
    DrawLimb(cr, {shoulder, elbow, wrist}, style.width, skin);
  }
  if (style.drawHand) {
    DrawShape(
        cr, [&](cairo_t* c) { CirclePath(c, wrist.x, wrist.y, style.width * 0.6); }, skin,
        Shade::Soft, 2.5);
  }
}

// Draws the runner's build from the front or back. The legs are placed in the caller's coordinates
// first; then the origin moves to the hip for torso, arms and head.
void DrawFrontFigure(cairo_t* cr, View view, const FrontPose& pose, double footX, double footY) {
  const Proportions& s = ProportionsOf(Build::Runner);
  const double drop = pose.seated ? SEAT_DROP : 0;
  // Sitting lowers the hip by SEAT_DROP and bob raises it. Standing feet move along with both, as
  // the legs are built down from the hip.
  const double hipY = footY - HipHeight(s) + drop - pose.bob;
  const double hipX = footX + pose.hipShift;
  cairo_save(cr);
  const bool back = view == View::Back;
  const Color legColor = s.legs;

  // Legs: seated thighs come toward the viewer, so only the knees and shins show.
  for (int side : {-1, 1}) {
    // Multiplying x by side mirrors the leg, so a positive swing spreads either leg outward.
    const Limb limb = side < 0 ? pose.legLeft : pose.legRight;
    const Point hip{hipX + side * 11, hipY};
    std::vector<Point> points;
    if (pose.seated) {
      const Point knee{hip.x + side * 6, hip.y + 10};
      // Seated feet stay at fixed places beside footX, whatever the hip shift or bob, and the
      // swing and bend of the legs are ignored.
      points = {hip, knee, {footX + side * 17, footY - s.shoeRy * 0.8}};
    } else {
      const double a = Rad(limb.swing);
      const Point knee{hip.x + side * s.thigh * std::sin(a), hip.y + s.thigh * std::cos(a)};
      // Just 0.3 of the bend shows from the front, where a knee folds mostly along the line of
      // sight. Swing 10 and bend 20 give a shin angle of 4 degrees.
      const double b = Rad(limb.swing - limb.bend * 0.3);
      points = {hip, knee, {knee.x + side * s.shin * std::sin(b), knee.y + s.shin * std::cos(b)}};
    }
    if (pose.sportswear) {
      DrawLimb(cr, points, s.legWidth * 0.85, palette::SKIN);
      // The shorts end 4 units below the middle of the thigh and are wider than the leg, so they
      // are drawn over the bare limb.
      const Point mid{(points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2 + 4};
      DrawLimb(cr, {points[0], mid}, s.legWidth * 1.3, legColor);
    } else {
      DrawLimb(cr, points, s.legWidth, legColor);
    }
    const Point foot = points.back();
    DrawShape(
        cr, [&](cairo_t* c) { EllipsePath(c, foot.x + side * 4, foot.y + 2, 11, 7.5); },
        s.shoes.Lighter(0.18), Shade::Soft, 2.5);
  }

  cairo_translate(cr, hipX, hipY);
  // The tilt turns the torso, arms and head around the hip. The legs are already painted and keep
  // their stance.
  cairo_rotate(cr, Rad(pose.tilt));
  const double w = 46, h = 52;
  // FRONT_SHOULDER_Y is measured up from the feet, so taking off the hip height and negating it
  // gives a position relative to the hip.
  const double shoulderY = -(FRONT_SHOULDER_Y - HipHeight(s));
  const auto drawArm = [&](int side) {
    const Limb limb = side < 0 ? pose.armLeft : pose.armRight;
    // The forearm angle is the swing plus the bend, as in ArmPoints, but mirrored by side so that
    // positive values open outward for both arms.
    const double a = Rad(limb.swing), e = Rad(limb.swing + limb.bend);
    const Point shoulder{side * FRONT_SHOULDER_X, shoulderY};
    const Point elbow{shoulder.x + side * 23 * std::sin(a), shoulder.y + 23 * std::cos(a)};
    const Point hand{elbow.x + side * 21 * std::sin(e), elbow.y + 21 * std::cos(e)};
    if (pose.sportswear) {
      DrawLimb(cr, {shoulder, elbow, hand}, 13, palette::SKIN);
    } else {
      DrawLimb(cr, {shoulder, elbow, hand}, 11, palette::SKIN);
      const Point sleeve{shoulder.x + (elbow.x - shoulder.x) * 0.7,
                         shoulder.y + (elbow.y - shoulder.y) * 0.7};
      DrawLimb(cr, {shoulder, sleeve}, 16, palette::SHIRT);
    }
    DrawShape(
        cr, [&](cairo_t* c) { CirclePath(c, hand.x, hand.y, 7.5); }, palette::SKIN, Shade::Soft,
        2.5);
  };
  const auto torso = [&](cairo_t* c) { RoundedRectPath(c, -w / 2, -h, w, h + 6, 16); };
  DrawShape(cr, torso, palette::SHIRT);
  cairo_save(cr);
  cairo_new_path(cr);
  torso(cr);
  cairo_clip(cr);
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, -w, -9, 2 * w, 20); }, legColor);
  StrokePath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, -w, -9);
        cairo_line_to(c, w, -9);
      },
      palette::INK, 2);
  if (!back && pose.sportswear) {
    // A tank top: bare shoulders above a scooped neckline.
    FillPath(
        cr,
        [&](cairo_t* c) {
          // The skin areas are the scoop at the neck and the two outer shoulders. What stays
          // unpainted between 0.28 and 0.36 of the width, about 3.7 units on each side, forms the
          // straps.
          cairo_move_to(c, -w, -h - 2);
          cairo_line_to(c, -w * 0.28, -h - 2);
          cairo_curve_to(c, -w * 0.2, -h + 14, w * 0.2, -h + 14, w * 0.28, -h - 2);
          cairo_line_to(c, w, -h - 2);
          cairo_line_to(c, w, -h + 8);
          cairo_line_to(c, w * 0.36, -h + 8);
          cairo_line_to(c, w * 0.36, -h - 2);
          cairo_line_to(c, -w * 0.36, -h - 2);
          cairo_line_to(c, -w * 0.36, -h + 8);
          cairo_line_to(c, -w, -h + 8);
          cairo_close_path(c);
        },
        palette::SKIN);
  } else if (!back) {
    // Two mirrored triangles meet 10 units below the top of the torso and form the open collar.
    for (int side : {-1, 1}) {
      FillPath(
          cr,
          [&](cairo_t* c) {
            cairo_move_to(c, 0, -h + 10);
            cairo_line_to(c, side * 12, -h - 1);
            cairo_line_to(c, side * 2, -h - 1);
            cairo_close_path(c);
          },
          palette::WHITE);
    }
    StrokePath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, -8, -h + 2);
          cairo_line_to(c, 0, -h + 20);
          cairo_line_to(c, 8, -h + 2);
        },
        palette::TIE, 2);
  } else {
    StrokePath(
        cr,
        [&](cairo_t* c) {
          // The back seam stops at -14, above the waistline at -9.
          cairo_move_to(c, 0, -h + 6);
          cairo_line_to(c, 0, -14);
        },
        palette::SHIRT.Darker(0.3), 2);
  }
  cairo_restore(cr);
  StrokePath(cr, torso, palette::INK, palette::OUTLINE);
  // The badge starts at the lowest point of the lanyard and is painted after the clip ends, so its
  // own outline stays whole.
  if (!back && !pose.sportswear) {
    DrawShape(
        cr, [&](cairo_t* c) { RoundedRectPath(c, -6, -h + 20, 12, 15, 2); }, palette::WHITE,
        Shade::None, 2);
  }
  // Arms are painted after the torso and before the head, so the head covers a raised arm. Each
  // can be left out separately.
  if (pose.drawArmLeft) {
    drawArm(-1);
  }
  if (pose.drawArmRight) {
    drawArm(1);
  }
  if (pose.drawHead) {
    const double headY = -(FRONT_HEAD_Y - HipHeight(s));
    if (back) {
      const double r = FRONT_HEAD_R;
      for (int side : {-1, 1}) {
        DrawShape(
            cr,
            [&](cairo_t* c) {
              EllipsePath(c, side * 0.95 * r, headY + 0.1 * r, 0.18 * r, 0.22 * r);
            },
            palette::SKIN, Shade::Soft, 2.5);
      }
      const auto head = [&](cairo_t* c) { CirclePath(c, 0, headY, r); };
      DrawShape(cr, head, palette::HAIR);
      // The clip trims the bare neck patch to the round head, and the outline is stroked again
      // afterwards because the patch covers its lower edge.
      cairo_save(cr);
      cairo_new_path(cr);
      head(cr);
      cairo_clip(cr);
      FillPath(
          cr, [&](cairo_t* c) { EllipsePath(c, 0, headY + 0.95 * r, 0.55 * r, 0.38 * r); },
          palette::SKIN);
      cairo_restore(cr);
      StrokePath(cr, head, palette::INK, palette::OUTLINE);
      DrawShape(
          cr,
          [&](cairo_t* c) {
            cairo_move_to(c, -0.1 * r, headY - r - 1);
            cairo_curve_to(c, 0.0, headY - 1.4 * r, 0.35 * r, headY - 1.3 * r, 0.22 * r,
                           headY - 0.95 * r);
            cairo_close_path(c);
          },
          palette::HAIR, Shade::None);
    } else {
      // The face, head turn and sweat count only in views other than Back, and flushed is off, so
      // red skin needs a direct call to DrawFrontHead.
      DrawFrontHead(cr, pose.face, 0, headY, pose.headTurn, false, pose.sweat);
    }
  }
  cairo_restore(cr);
}

}  // namespace assetgen
