// The front- and back-view runner, its head and its separate arms, for the court games.

#include <cmath>
#include <vector>

#include "tools/assetgen/Figure.h"
#include "tools/assetgen/FigureParts.h"
#include "tools/assetgen/Paint.h"

namespace assetgen {

using namespace figure;

// Everything is drawn about a local origin at the head centre and scaled from FRONT_HEAD_R, so the
// save and restore keep that shift from leaking to the caller. Painting runs from back to front:
// ears, skull, hair, then the face.
void DrawFrontHead(cairo_t* cr, Face face, double cx, double cy, double headTurn, bool flushed,
                   bool sweat) {
  const double r = FRONT_HEAD_R;
  Color skin = palette::SKIN;
  // Only the Strain2 face gets the lighter flush; any other face passed with `flushed` uses
  // ANGRY_SKIN unlightened.
  if (flushed) {
    skin = palette::ANGRY_SKIN.Lighter(face == Face::Strain2 ? 0.25 : 0.0);
  }
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The ears must precede the skull, which covers their inner part. They span 0.77r to 1.13r from
  // the centre, so about 4 of their 11 pixels stay visible.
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
        // Cairo angles grow clockwise on screen, so 185 to 355 degrees sweeps from the left over
        // the crown to the right. The extra 3 pixels of radius lift the hair off the skull; the
        // points after the arc zigzag back leftward as the fringe.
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
        // Added to the same path so that the tuft and the hair are painted as one shape.
        CowlickPath(c, r);
      },
      palette::HAIR);
  // A full turn of 1 moves the features by 6.2 pixels to the viewer's right, -1 as far left. Eyes,
  // cheeks and mouth share this shift while ears and hair stay put, which is what suggests the
  // turn.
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

void DrawStraightArm(cairo_t* cr, double sx, double sy, double angle, const ArmStyle& style) {
  const double a = Rad(angle);
  // The sine is negated because y grows downward here: 90 degrees gives (0, -1), an arm pointing
  // straight up.
  const Point dir{std::cos(a), -std::sin(a)};
  const double length = style.upper + style.lower;
  const Point shoulder{sx, sy};
  const Point wrist{sx + dir.x * length, sy + dir.y * length};
  const Point elbow{sx + dir.x * style.upper, sy + dir.y * style.upper};
  const Color skin = palette::SKIN;
  // `sportswear` overrides `sleeve`. The sleeved arm is thinned so the wider sleeve stands out
  // over it: with the default width of 13 the limb is about 11 and the sleeve about 16, close to
  // the arms DrawFrontFigure draws.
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

// Legs are placed in the caller's coordinates, then the origin moves to the hips for torso, arms
// and head, so `tilt` never turns the legs. The back view ignores `face`, `headTurn` and `sweat`.
void DrawFrontFigure(cairo_t* cr, View view, const FrontPose& pose, double footX, double footY) {
  const Proportions& s = ProportionsOf(Build::Runner);
  const double drop = pose.seated ? SEAT_DROP : 0;
  const double hipY = footY - HipHeight(s) + drop - pose.bob;
  const double hipX = footX + pose.hipShift;
  cairo_save(cr);
  const bool back = view == View::Back;
  const Color legColor = s.legs;

  // Legs: seated thighs come toward the viewer, so only the knees and shins show.
  for (int side : {-1, 1}) {
    const Limb limb = side < 0 ? pose.legLeft : pose.legRight;
    const Point hip{hipX + side * 11, hipY};
    std::vector<Point> points;
    if (pose.seated) {
      const Point knee{hip.x + side * 6, hip.y + 10};
      // Seated feet are fixed to footX and footY, so bob and hip shift move only hips and knees,
      // and the limb angles are not used. Standing legs hang from the hips instead, and their feet
      // move along.
      points = {hip, knee, {footX + side * 17, footY - s.shoeRy * 0.8}};
    } else {
      const double a = Rad(limb.swing);
      const Point knee{hip.x + side * s.thigh * std::sin(a), hip.y + s.thigh * std::cos(a)};
      // Only 30 percent of the bend reaches the shin: swing 10 with bend 20 leaves it 4 degrees
      // outward.
      const double b = Rad(limb.swing - limb.bend * 0.3);
      points = {hip, knee, {knee.x + side * s.shin * std::sin(b), knee.y + s.shin * std::cos(b)}};
    }
    if (pose.sportswear) {
      DrawLimb(cr, points, s.legWidth * 0.85, palette::SKIN);
      // Shorts end halfway down the thigh plus 4 pixels, and are drawn over the bare leg.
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
  // Rotating after the translation makes the hips the pivot. From here on, negative y is above the
  // hips.
  cairo_rotate(cr, Rad(pose.tilt));
  const double w = 46, h = 52;
  // Shared heights are measured from the soles, so the hip height is subtracted to make them
  // relative to the new origin.
  const double shoulderY = -(FRONT_SHOULDER_Y - HipHeight(s));
  const auto drawArm = [&](int side) {
    const Limb limb = side < 0 ? pose.armLeft : pose.armRight;
    // The forearm angle adds the bend to the swing, and `side` mirrors both outward. Swing 90 with
    // bend 90 puts the upper arm level and the forearm straight up.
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
  // Kept as a lambda because the same outline is needed three times: for the fill, the clip and
  // the final stroke.
  const auto torso = [&](cairo_t* c) { RoundedRectPath(c, -w / 2, -h, w, h + 6, 16); };
  DrawShape(cr, torso, palette::SHIRT);
  ClipTo(cr, torso);
  // Deliberately wider than the torso; the clip trims it to the rounded body.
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
          // One closed path covers both shoulders and the neckline. The gaps between 0.28w and
          // 0.36w enclose no area, leaving two shirt-coloured straps nearly 4 pixels wide.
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
          cairo_move_to(c, 0, -h + 6);
          cairo_line_to(c, 0, -14);
        },
        palette::SHIRT.Darker(0.3), 2);
  }
  // Ends the clip but must leave the hip translation and tilt in force, since everything below
  // still uses them.
  cairo_restore(cr);
  // Stroked again because the clothing painted inside the clip can cover the inner half of the
  // outline.
  StrokePath(cr, torso, palette::INK, palette::OUTLINE);
  if (!back && !pose.sportswear) {
    // Its top edge, at -h + 20, meets the point of the V stroked above, so the two must move
    // together.
    DrawShape(
        cr, [&](cairo_t* c) { RoundedRectPath(c, -6, -h + 20, 12, 15, 2); }, palette::WHITE,
        Shade::None, 2);
  }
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
      ClipTo(cr, head);
      // The skin ellipse reaches below the head circle, and the clip cuts it to a patch at the
      // nape.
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
      // Drawn under the current transform, so the head leans with the torso. This path never
      // flushes the skin; that needs a direct call.
      DrawFrontHead(cr, pose.face, 0, headY, pose.headTurn, false, pose.sweat);
    }
  }
  cairo_restore(cr);
}

}  // namespace assetgen
