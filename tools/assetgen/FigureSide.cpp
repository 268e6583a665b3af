// The side-view figure: the runner and the boss in profile, for the chase and its poses.

#include <cmath>
#include <vector>

#include "tools/assetgen/Figure.h"
#include "tools/assetgen/FigureParts.h"
#include "tools/assetgen/Paint.h"

namespace assetgen {

using namespace figure;

namespace {

// The side-view head, centred on the origin, facing +x.
void DrawSideHead(cairo_t* cr, Build build, const SidePose& pose, double r) {
  const bool boss = build == Build::Boss;
  // Only the boss flushes. This one colour goes to the head, ear, nose and eyelids so that they
  // match; the hands take theirs from the proportions and keep the usual tone.
  const bool angry = boss && (pose.face == Face::Angry || pose.face == Face::Shout);
  const Color skin = angry ? palette::ANGRY_SKIN : ProportionsOf(build).skin;
  // Painted first, so the head covers the near side of the clouds.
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
          // The path is not part of what cairo saves and restores, so the tilted ellipse stays in
          // it after the matrix is put back.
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
          // The outer edge stands 3 units off the skull and runs clockwise from the nape over the
          // crown to the brow. cairo joins it to the point before by a straight line, and the
          // points after it zigzag back as the fringe.
          cairo_arc(c, 0, 0, r + 3, Rad(166), Rad(340));
          cairo_line_to(c, 0.62 * r, -0.2 * r);
          cairo_line_to(c, 0.5 * r, -0.45 * r);
          cairo_line_to(c, 0.22 * r, -0.26 * r);
          cairo_line_to(c, 0.05 * r, -0.52 * r);
          cairo_line_to(c, -0.25 * r, -0.3 * r);
          cairo_line_to(c, -0.45 * r, 0.02 * r);
          cairo_line_to(c, -0.62 * r, 0.34 * r);
          cairo_close_path(c);
          CowlickPath(c, r);
        },
        palette::HAIR);
  }
  // Ear.
  DrawShape(
      cr, [&](cairo_t* c) { EllipsePath(c, -0.42 * r, 0.14 * r, 0.16 * r, 0.2 * r); }, skin,
      Shade::Soft, 2.5);
  // The second eye is the far one, further forward and drawn at 0.82 size.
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
    // Follows the nose and the mouth, so that it lies over both where they meet.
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

// The origin is the hip, and the body reaches 6 below it to cover the tops of the legs. Both
// builds go the same way: fill and outline, details clipped to the body, then the outline once
// more, because the details paint over its inner half.
void DrawSideTorso(cairo_t* cr, Build build, const Proportions& s) {
  const double w = s.torsoWidth, h = s.torsoHeight;
  if (build == Build::Boss) {
    const auto torso = [&](cairo_t* c) {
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
    // The cairo_restore after the details ends this clip, so the two must stay paired.
    ClipTo(cr, torso);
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
    StrokePath(cr, torso, palette::INK, palette::OUTLINE);
    return;
  }
  const auto torso = [&](cairo_t* c) { RoundedRectPath(c, -w / 2, -h, w, h + 6, s.torsoRadius); };
  DrawShape(cr, torso, s.top);
  ClipTo(cr, torso);
  // Twice as wide as the body and left to the clip to trim; the trousers show from -10 to the
  // body's end at 6.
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
  // Follows the end of the clip and the second outline, so the badge lies whole on top. It also
  // hides the lanyard's end: (12, -26) falls inside the badge, whose corner is at (7.2, -27).
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, 0.18 * w, -0.52 * h, 12, 15, 2); }, palette::WHITE,
      Shade::None, 2);
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, 0.18 * w + 2, -0.52 * h + 3, 8, 3); },
      palette::SECONDARY);
}

// Angles are measured from straight down, positive toward +x. The bend is taken off the swing, so
// the knee folds backward. A runner's leg with swing 40 and bend 15 has its shin at 25 degrees:
// the knee lands at (17.4, 20.7) from the hip and the foot at (27.9, 43.3).
std::vector<Point> LegPoints(const Proportions& s, Limb limb, Point hip) {
  const double a = Rad(limb.swing), k = Rad(limb.bend);
  const Point knee{hip.x + s.thigh * std::sin(a), hip.y + s.thigh * std::cos(a)};
  const Point foot{knee.x + s.shin * std::sin(a - k), knee.y + s.shin * std::cos(a - k)};
  return {hip, knee, foot};
}

// Here the bend is added, so the elbow folds forward: swing -35 with bend 80 puts the upper arm
// behind the body and the forearm at +45.
std::vector<Point> ArmPoints(const Proportions& s, Limb limb, Point shoulder) {
  const double a = Rad(limb.swing), e = Rad(limb.bend);
  const Point elbow{shoulder.x + s.upperArm * std::sin(a), shoulder.y + s.upperArm * std::cos(a)};
  const Point hand{elbow.x + s.forearm * std::sin(a + e), elbow.y + s.forearm * std::cos(a + e)};
  return {shoulder, elbow, hand};
}

void DrawSideLeg(cairo_t* cr, const Proportions& s, Limb limb, Point hip, double tone) {
  const std::vector<Point> p = LegPoints(s, limb, hip);
  DrawLimb(cr, p, s.legWidth, s.legs.Darker(tone));
  // Must stay the same angle as the shin's in LegPoints. The shoe follows 0.6 of it, and the minus
  // sign lifts the toe when the shin points forward: 25 degrees tips it up by 15.
  const double shinAngle = Rad(limb.swing - limb.bend);
  cairo_save(cr);
  cairo_translate(cr, p[2].x, p[2].y);
  cairo_rotate(cr, -shinAngle * 0.6);
  // The ellipse is moved forward, so the toe reaches 1.45 shoeRx ahead of the ankle and the heel
  // 0.55 behind.
  DrawShape(
      cr, [&](cairo_t* c) { EllipsePath(c, s.shoeRx * 0.45, 0, s.shoeRx, s.shoeRy); },
      s.shoes.Lighter(0.18).Darker(tone), Shade::Soft, 2.5);
  cairo_restore(cr);
}

void DrawSideArm(cairo_t* cr, Build build, const Proportions& s, Limb limb, Point shoulder,
                 double tone) {
  const std::vector<Point> p = ArmPoints(s, limb, shoulder);
  if (build == Build::Runner) {
    // Short sleeves: the shirt covers the upper half, the forearm is bare.
    DrawLimb(cr, p, s.armWidth * 0.85, s.skin.Darker(tone));
    // The sleeve ends 55% of the way to the elbow. At 1.2 times the arm width against 0.85 for the
    // skin, it hides the bare arm beneath it.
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

// Soles to skull for a figure standing straight: 58 + 52 + 24 + 31 = 165 for the runner. Hair,
// steam and the pose are not counted.
double FigureHeight(Build build) {
  const Proportions& s = ProportionsOf(build);
  return HipHeight(s) + s.torsoHeight + s.headLift + s.headRadius;
}

// (footX, footY) is the ground point under the hip, and a negative facing mirrors the figure. The
// transforms nest, so their order matters: mirror, squash, lift to the hip, spin.
void DrawSideFigure(cairo_t* cr, Build build, const SidePose& pose, double footX, double footY,
                    int facing) {
  const Proportions& s = ProportionsOf(build);
  cairo_save(cr);
  cairo_translate(cr, footX, footY);
  cairo_scale(cr, facing < 0 ? -1 : 1, 1);
  // Scaled while the origin is still on the ground, so the feet stay put. A squash of 0.8 gives
  // 0.8 of the height and 1.14 of the width.
  if (pose.squash != 1.0) {
    cairo_scale(cr, 1.0 + (1.0 - pose.squash) * 0.7, pose.squash);
  }
  const double hipY = -HipHeight(s) - pose.bob;
  cairo_translate(cr, 0, hipY);
  cairo_rotate(cr, Rad(pose.spin));

  const Point hip{0, 0};
  const double shoulderY = -s.torsoHeight + s.shoulderDrop;
  // Leans what it draws about the hip, forward for positive angles. Arm angles therefore count
  // from the leaning body, while leg angles keep counting from the hip's own frame.
  const auto upper = [&](auto&& draw) {
    cairo_save(cr);
    cairo_rotate(cr, Rad(pose.lean));
    draw();
    cairo_restore(cr);
  };
  // Painted from far to near: back arm, back leg, front leg, body, head, front arm. The far limbs
  // are darkened to set them apart.
  upper([&] { DrawSideArm(cr, build, s, pose.armBack, {-2, shoulderY}, 0.18); });
  DrawSideLeg(cr, s, pose.legBack, {hip.x - 3, hip.y}, 0.22);
  DrawSideLeg(cr, s, pose.legFront, {hip.x + 3, hip.y}, 0.0);
  upper([&] {
    DrawSideTorso(cr, build, s);
    cairo_save(cr);
    // headLift is less than the head radius in both builds, so the head overlaps the body and
    // needs no neck. The tilt turns it about its own centre.
    cairo_translate(cr, build == Build::Boss ? 6 : 4, -s.torsoHeight - s.headLift);
    cairo_rotate(cr, Rad(pose.headTilt));
    DrawSideHead(cr, build, pose, s.headRadius);
    cairo_restore(cr);
    DrawSideArm(cr, build, s, pose.armFront, {2, shoulderY}, 0.0);
  });
  cairo_restore(cr);
}

}  // namespace assetgen
