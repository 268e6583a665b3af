// The chase characters: the runner (walk, run, jump, fall, hurt), its leap into hiding and the
// boss (stand, look back, walk, run, attack). Frame ranges follow the characters' state tables.

#include <cmath>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/SpriteSheet.h"

namespace assetgen {

namespace {

constexpr double TAU = 2 * M_PI;

// A walk: two steps per cycle, legs +-25 and arms +-20 degrees in opposition, a 4 px bob that
// peaks twice per cycle as the legs pass each other.
SidePose WalkPose(double phase, double legSwing, double armSwing, double bobHeight) {
  SidePose pose;
  const double s = std::sin(phase), c = std::cos(phase);
  pose.legFront = {legSwing * s, 6 + 28 * std::max(0.0, c)};
  pose.legBack = {-legSwing * s, 6 + 28 * std::max(0.0, -c)};
  pose.armFront = {-armSwing * s, 18};
  pose.armBack = {armSwing * s, 18};
  pose.bob = bobHeight * c * c;
  pose.lean = 4;
  return pose;
}

// A run: legs +-40, arms +-35 with bent elbows, a forward lean of 10 degrees.
SidePose RunPose(double phase, double bobHeight) {
  SidePose pose;
  const double s = std::sin(phase), c = std::cos(phase);
  pose.legFront = {40 * s, 15 + 55 * std::max(0.0, c)};
  pose.legBack = {-40 * s, 15 + 55 * std::max(0.0, -c)};
  pose.armFront = {-35 * s, 80};
  pose.armBack = {35 * s, 80};
  pose.bob = bobHeight * c * c;
  pose.lean = 10;
  pose.headTilt = -4;
  return pose;
}

constexpr int RUNNER_SIZE = 240;
constexpr double RUNNER_FOOT_Y = 222;

}  // namespace

void GenerateRunner(Output& output) {
  SpriteSheet sheet("runner", RUNNER_SIZE, RUNNER_SIZE);
  const double fx = RUNNER_SIZE / 2.0, fy = RUNNER_FOOT_Y;
  const auto add = [&](const SidePose& pose, int facing) {
    Canvas frame = sheet.NewFrame();
    DrawSideFigure(frame.Cr(), Build::Runner, pose, fx, fy, facing);
    sheet.Add(std::move(frame), Trim::Cut);
  };
  // Frame 0, stand: the spy-on game walks to the left, so its frames face left.
  SidePose stand;
  stand.armFront = {6, 10};
  stand.armBack = {-6, 10};
  stand.face = Face::Suspicious;
  add(stand, -1);
  // Frames 1-40, walk: a sneaking walk, two steps over the cycle.
  for (int i = 0; i < 40; ++i) {
    SidePose pose = WalkPose(TAU * i / 40.0, 25, 20, 4);
    pose.face = Face::Calm;
    add(pose, -1);
  }
  // Frames 41-53, run: the escape game runs to the right.
  for (int i = 0; i < 13; ++i) {
    SidePose pose = RunPose(TAU * i / 13.0, 6);
    pose.face = Face::Scared;
    pose.sweat = true;
    add(pose, 1);
  }
  // Frame 54, jump: knees tucked, arms thrown up.
  SidePose jump;
  jump.legFront = {55, 95};
  jump.legBack = {15, 105};
  jump.armFront = {150, 20};
  jump.armBack = {130, 30};
  jump.lean = 6;
  jump.bob = 18;
  jump.face = Face::Determined;
  add(jump, 1);
  // Frame 55, fall: tripped over an obstacle, pitching forward with arms out.
  SidePose fall;
  fall.spin = 62;
  fall.legFront = {-20, 30};
  fall.legBack = {-45, 50};
  fall.armFront = {120, 10};
  fall.armBack = {95, 20};
  fall.face = Face::Scared;
  fall.bob = -10;
  add(fall, 1);
  // Frame 56, hurt: struck by the boss, limbs flung wide; the code spins it off the screen.
  SidePose hurt;
  hurt.legFront = {30, 20};
  hurt.legBack = {-35, 25};
  hurt.armFront = {140, 10};
  hurt.armBack = {-140, 10};
  hurt.lean = -12;
  hurt.face = Face::Hurt;
  add(hurt, 1);

  sheet.SetState("stand", 0, 0);
  sheet.SetState("move", 1, 40);
  sheet.SetState("run", 41, 53);
  sheet.SetState("jump", 54, 54);
  sheet.SetState("fall", 55, 55);
  sheet.SetState("hurt", 56, 56);
  sheet.SetAnchor("feet", 0, RUNNER_SIZE / 2.0 - RUNNER_FOOT_Y);
  sheet.SetNote(
      "stand and move face left (the spy-on street scrolls right); run, jump, fall and "
      "hurt face right");
  if (!sheet.Write(output, "sprites")) {
    output.Fail("runner sheet");
  }
}

void GenerateRunnerFly(Output& output) {
  // The leap starts exactly where the runner's own frames stand (same feet offset from the
  // centre), arcs 170 px to the right over 0.6 s at 30 frames per second and ducks into hiding.
  constexpr int W = 640, H = 380;
  SpriteSheet sheet("runner_fly", W, H);
  const double startX = W / 2.0;
  const double startY = H / 2.0 + (RUNNER_FOOT_Y - RUNNER_SIZE / 2.0);
  constexpr int FRAMES = 18;
  for (int i = 0; i < FRAMES; ++i) {
    Canvas frame = sheet.NewFrame();
    cairo_t* cr = frame.Cr();
    SidePose pose;
    pose.face = Face::Determined;
    double x = startX, y = startY;
    if (i < 3) {
      // Take-off: a crouch that squashes the figure.
      const double squash[] = {0.9, 0.78, 0.86};
      pose.squash = squash[i];
      pose.legFront = {30, 70};
      pose.legBack = {10, 70};
      pose.armFront = {-40, 30};
      pose.armBack = {-60, 30};
      pose.lean = 20;
    } else if (i < 14) {
      // In the air: stretched on the way up, arms reaching for the hiding place.
      const double t = (i - 3) / 10.0;
      x = startX + 170 * t;
      y = startY - 4 * 95 * t * (1 - t);
      pose.squash = t < 0.5 ? 1.14 - 0.2 * t : 1.0;
      pose.legFront = {-10, 40};
      pose.legBack = {-35, 60};
      pose.armFront = {150 - 40 * t, 10};
      pose.armBack = {130 - 40 * t, 10};
      pose.lean = 20 + 40 * t;
    } else {
      // Ducking behind the obstacle: the figure shrinks into a puff of dust.
      const double t = (i - 13) / 4.0;
      x = startX + 170 + 10 * t;
      y = startY;
      pose.squash = 1.0 - 0.3 * t;
      pose.legFront = {60, 100};
      pose.legBack = {40, 110};
      pose.armFront = {60, 100};
      pose.armBack = {40, 100};
      pose.lean = 40;
    }
    if (i < 17) {
      cairo_save(cr);
      const double scale = i < 14 ? 1.0 : 1.0 - 0.55 * (i - 13) / 4.0;
      cairo_translate(cr, x, y);
      cairo_scale(cr, scale, scale);
      DrawSideFigure(cr, Build::Runner, pose, 0, 0, 1);
      cairo_restore(cr);
    }
    if (i >= 14) {
      const double grow = (i - 13) / 4.0;
      DrawPuff(cr, startX + 175, startY - 30, 30 + 22 * grow);
    }
    if (i == 1 || i == 2) {
      DrawPuff(cr, startX - 20, startY - 6, 14);
    }
    sheet.Add(std::move(frame), Trim::Cut);
  }
  sheet.SetAnchor("feet", 0, H / 2.0 - startY);
  sheet.SetAnchor("landing", 170, H / 2.0 - startY);
  sheet.SetNote("plays once at 30 fps (0.6 s); leaps to the right, mirror it to leap left");
  if (!sheet.Write(output, "sprites")) {
    output.Fail("runner leap sheet");
  }
}

void GenerateBoss(Output& output) {
  constexpr int W = 340, H = 310;
  constexpr double FOOT_Y = 290;
  SpriteSheet sheet("boss", W, H);
  const double fx = W / 2.0;
  const auto add = [&](const SidePose& pose, int facing, auto&& extra) {
    Canvas frame = sheet.NewFrame();
    DrawSideFigure(frame.Cr(), Build::Boss, pose, fx, FOOT_Y, facing);
    extra(frame.Cr());
    sheet.Add(std::move(frame), Trim::Cut);
  };
  const auto none = [](cairo_t*) {};
  // The shoulder of a standing boss, for the swipe trail.
  const double shoulderY = FOOT_Y - (32 + 30 + 9.5 * 0.8) - 72 + 10;

  // Frame 0, stand: stopped, still facing the way he walks (left).
  SidePose stand;
  stand.armFront = {8, 12};
  stand.armBack = {-8, 12};
  add(stand, -1, none);
  // Frame 1, look back: turned toward the runner (right), eyes narrowed.
  SidePose look = stand;
  look.face = Face::Suspicious;
  look.headTilt = -6;
  look.armFront = {-20, 40};
  add(look, 1, [&](cairo_t* cr) {
    TextStyle mark{
        .size = 46, .fill = palette::WARNING, .outline = palette::INK, .outlineWidth = 3};
    DrawText(cr, "?", fx + 58, FOOT_Y - 228, mark);
  });
  // Frame 2, look back angry: caught the runner in the open.
  SidePose caught = look;
  caught.face = Face::Shout;
  caught.steam = true;
  caught.armFront = {160, 25};
  caught.lean = 4;
  add(caught, 1, none);
  // Frames 3-42, walk: a heavier, slower swagger than the runner's.
  for (int i = 0; i < 40; ++i) {
    SidePose pose = WalkPose(TAU * i / 40.0, 22, 16, 4);
    pose.lean = 0;
    add(pose, -1, none);
  }
  // Frame 43, stand angry: red, steaming, shaking a fist at the runner.
  SidePose fuming;
  fuming.face = Face::Angry;
  fuming.steam = true;
  fuming.armFront = {155, 35};
  fuming.armBack = {-30, 60};
  add(fuming, 1, none);
  // Frames 44-56, run.
  for (int i = 0; i < 13; ++i) {
    SidePose pose = RunPose(TAU * i / 13.0, 6);
    pose.face = Face::Angry;
    pose.steam = i % 2 == 0;
    add(pose, 1, none);
  }
  // Frames 57-62, attack: a three-frame wind-up, then a swipe with its trail.
  struct Swipe {
    double swing, bend;  // The front arm.
    double lean;         // The torso.
  };
  const Swipe swipes[] = {
      {.swing = -60, .bend = 30, .lean = -4},   {.swing = -110, .bend = 40, .lean = -9},
      {.swing = -150, .bend = 50, .lean = -12}, {.swing = 60, .bend = 10, .lean = 14},
      {.swing = 105, .bend = 0, .lean = 20},    {.swing = 50, .bend = 25, .lean = 10},
  };
  for (int i = 0; i < 6; ++i) {
    SidePose pose;
    pose.face = i < 3 ? Face::Angry : Face::Shout;
    pose.steam = true;
    pose.lean = swipes[i].lean;
    pose.armFront = {swipes[i].swing, swipes[i].bend};
    pose.armBack = {-20 - 10.0 * (i < 3 ? i : 2 - (i - 3)), 40};
    pose.legFront = {i < 3 ? 10.0 : 28.0, 10};
    pose.legBack = {i < 3 ? -12.0 : -26.0, 12};
    add(pose, 1, [&](cairo_t* cr) {
      if (i >= 3) {
        // Trail from overhead down to the hand, in screen angles (0 = right, up positive).
        const double reach = 28 + 26 + 6;
        const double end = swipes[i].swing - 90;
        DrawMotionArc(cr, fx + 6, shoulderY, reach + 6, 120, end, 16 - 3.0 * (i - 3));
      }
    });
  }
  sheet.SetState("stand", 0, 0);
  sheet.SetState("standBack", 1, 1);
  sheet.SetState("standBackAnger", 2, 2);
  sheet.SetState("move", 3, 42);
  sheet.SetState("standAnger", 43, 43);
  sheet.SetState("run", 44, 56);
  sheet.SetState("attack", 57, 62);
  sheet.SetAnchor("feet", 0, H / 2.0 - FOOT_Y);
  sheet.SetAnchor("warning", 0, H / 2.0 - (FOOT_Y - 250));
  sheet.SetNote(
      "stand and move face left; standBack, standBackAnger, standAnger, run and attack "
      "face right, toward the runner");
  if (!sheet.Write(output, "sprites")) {
    output.Fail("boss sheet");
  }
}

}  // namespace assetgen
