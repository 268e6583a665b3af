#pragma once
// Figure: the chibi puppet every character is drawn with. A pose (limb angles, bob, lean, face)
// goes in and one outlined, shaded figure comes out, so the runner, the boss and the players keep
// the same proportions and line in every frame: the head is a third of the height, the limbs are
// rounded capsules and the light comes from the upper left.

#include <cairo.h>

namespace assetgen {

enum class Build { Runner, Boss };

enum class Face {
  Calm,
  Smile,
  Determined,
  Scared,
  Hurt,
  Suspicious,
  Angry,
  Shout,
  Happy,
  Strain1,
  Strain2,
  Strain3,
};

// One limb: `swing` turns the upper part away from straight down, in degrees (forward for side
// views, outward for front views); `bend` folds the lower part (knees backward, elbows forward).
struct Limb {
  double swing = 0;
  double bend = 0;
};

struct SidePose {
  double bob = 0;   // Body lift in pixels.
  double lean = 0;  // Forward lean of the torso in degrees.
  Limb legBack, legFront, armBack, armFront;
  double headTilt = 0;  // Degrees, forward positive.
  Face face = Face::Calm;
  double squash = 1.0;  // Vertical scale about the feet: below 1 squashes, above 1 stretches.
  double spin = 0;      // Whole-figure rotation about the hips, degrees, forward positive.
  bool steam = false;   // Anger puffs over the head.
  bool sweat = false;
};

// Draws a side-view figure facing right (`facing` +1) or left (-1) whose feet, standing straight,
// touch (footX, footY).
void DrawSideFigure(cairo_t* cr, Build build, const SidePose& pose, double footX, double footY,
                    int facing);

// Height in pixels of a build standing straight, from soles to the top of the head.
double FigureHeight(Build build);

enum class View { Front, Back };

struct FrontPose {
  double bob = 0;
  double tilt = 0;         // Sideways tilt of the upper body in degrees, to the viewer's right.
  double hipShift = 0;     // Sideways shift of the hips in pixels (dance wiggle).
  Limb armLeft, armRight;  // Viewer's left and right; swing outward from the body.
  Limb legLeft, legRight;
  bool drawArmLeft = true;
  bool drawArmRight = true;
  bool drawHead = true;
  bool seated = false;      // Thighs toward the viewer, for the bench.
  bool sportswear = false;  // Tank top and shorts instead of shirt and trousers.
  Face face = Face::Calm;
  double headTurn = 0;  // -1..1: eyes and mouth shifted toward the viewer's left or right.
  bool sweat = false;
};

// Draws the runner seen from the front or the back, feet at (footX, footY).
void DrawFrontFigure(cairo_t* cr, View view, const FrontPose& pose, double footX, double footY);

// Draws the runner's head alone, centred on (cx, cy), for the pieces that swap the face.
void DrawFrontHead(cairo_t* cr, Face face, double cx, double cy, double headTurn, bool flushed,
                   bool sweat);

// The arm of the front/back figure as a separate picture: from the shoulder at (sx, sy) along
// `angle` degrees (0 = to the right, counter-clockwise positive as on screen with y up).
struct ArmStyle {
  double upper = 26;
  double lower = 24;
  double width = 13;
  bool sleeve = true;  // Shirt sleeve over the upper arm.
  bool sportswear = false;
  bool drawHand = true;
};
void DrawStraightArm(cairo_t* cr, double sx, double sy, double angle, const ArmStyle& style);

// Front-view runner proportions shared by the separate arm pictures and the anchors.
inline constexpr double FRONT_SHOULDER_X = 24;   // Half the distance between the shoulders.
inline constexpr double FRONT_SHOULDER_Y = 104;  // Shoulder height above the soles, standing.
inline constexpr double FRONT_HEAD_Y = 138;      // Head centre above the soles, standing.
inline constexpr double FRONT_HEAD_R = 31;
inline constexpr double SEAT_DROP = 30;  // How much lower the upper body sits when seated.

}  // namespace assetgen
