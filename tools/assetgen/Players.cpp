// The players of the two other mini-games: the basketball player (front, swing, dance, back view
// with a separate arm and palm) and the muscle trainee on his bench with his separate face, arms,
// muscles, dumbbells and arrows.

#include <cmath>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/SpriteSheet.h"

namespace assetgen {

namespace {

// Writes a one-frame sheet whose source centre is the part's pivot, trimmed to what is drawn, so
// the clip's pivot formula puts the pivot on the shoulder (or any drawn point) by itself.
template <typename Draw>
void WritePivotPart(Output& output, const std::string& name, int w, int h, Draw&& draw,
                    const std::string& note) {
  SpriteSheet sheet(name, w, h);
  Canvas frame = sheet.NewFrame();
  draw(frame.Cr(), w / 2.0, h / 2.0, sheet);
  sheet.Add(std::move(frame), Trim::Cut);
  sheet.SetNote(note);
  if (!sheet.Write(output, "sprites")) {
    output.Fail(name);
  }
}

void DrawStars(cairo_t* cr, double cx, double cy) {
  DrawStar(cr, cx - 30, cy, 10, palette::WARNING, 10);
  DrawStar(cr, cx + 2, cy - 12, 12, palette::WARNING, -8);
  DrawStar(cr, cx + 32, cy + 2, 9, palette::WARNING, 20);
}

void DrawPalm(cairo_t* cr, double cx, double cy) {
  // An open hand seen from the palm side, fingers spread, 44 px across.
  const Color skin = palette::SKIN;
  const double fingers[][2] = {{-15, -19}, {-5, -24}, {5, -24}, {15, -19}};
  for (const auto& f : fingers) {
    DrawShape(
        cr, [&](cairo_t* c) { CapsulePath(c, cx + f[0] * 0.5, cy - 4, cx + f[0], cy + f[1], 5.2); },
        skin, Shade::Soft, 2.5);
  }
  DrawShape(
      cr, [&](cairo_t* c) { CapsulePath(c, cx - 10, cy + 6, cx - 24, cy - 4, 5.5); }, skin,
      Shade::Soft, 2.5);
  DrawShape(
      cr, [&](cairo_t* c) { EllipsePath(c, cx, cy + 4, 15, 14); }, skin);
  StrokePath(
      cr, [&](cairo_t* c) { cairo_arc(c, cx + 2, cy + 4, 8, 0.2 * M_PI, 0.8 * M_PI); },
      skin.Darker(0.3), 2);
}

void DrawDumbbellBar(cairo_t* cr, double cx, double cy, double length, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle * M_PI / 180);
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, -5, -length / 2, 10, length, 5); }, palette::METAL);
  for (int side : {-1, 1}) {
    DrawShape(
        cr, [&](cairo_t* c) { RoundedRectPath(c, -8, side * length / 2 - 5, 16, 10, 3); },
        palette::METAL.Darker(0.25), Shade::None);
  }
  cairo_restore(cr);
}

void DrawDisc(cairo_t* cr, double cx, double cy, double height, double angle) {
  // A weight disc seen edge-on: a tall rounded slab with a rim line and the hub.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle * M_PI / 180);
  const double w = height * 0.3;
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, -w / 2, -height / 2, w, height, w * 0.4); },
      palette::INK.Lighter(0.25));
  StrokePath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, -w * 0.15, -height * 0.4);
        cairo_line_to(c, -w * 0.15, height * 0.4);
      },
      palette::INK.Lighter(0.5), 2.5);
  DrawShape(
      cr,
      [&](cairo_t* c) { RoundedRectPath(c, -w * 0.7, -height * 0.12, w * 1.4, height * 0.24, 3); },
      palette::METAL, Shade::None, 2);
  cairo_restore(cr);
}

}  // namespace

void GenerateBasketballPlayer(Output& output) {
  constexpr int W = 260, H = 270;
  constexpr double FOOT_Y = 252;
  SpriteSheet sheet("basketball_player", W, H);
  const double fx = W / 2.0;
  const auto add = [&](View view, const FrontPose& pose, auto&& extra) {
    Canvas frame = sheet.NewFrame();
    extra(frame.Cr(), 0);
    DrawFrontFigure(frame.Cr(), view, pose, fx, FOOT_Y);
    extra(frame.Cr(), 1);
    sheet.Add(std::move(frame), Trim::Cut);
  };
  const auto none = [](cairo_t*, int) {};
  const double shoulderY = FOOT_Y - FRONT_SHOULDER_Y;
  const double headY = FOOT_Y - FRONT_HEAD_Y;

  // 0 stand0: facing the viewer, ready.
  FrontPose stand;
  stand.armLeft = {20, 30};
  stand.armRight = {20, 30};
  stand.face = Face::Smile;
  add(View::Front, stand, none);
  // 1-3 attack: a swat to the right over three frames, with its trail.
  struct Swat {
    double swing;  // The right arm.
    double tilt;   // The upper body.
  };
  const Swat swats[] = {
      {.swing = 165, .tilt = -8},
      {.swing = 110, .tilt = 2},
      {.swing = 55, .tilt = 10},
  };
  for (int i = 0; i < 3; ++i) {
    FrontPose pose = stand;
    pose.face = Face::Determined;
    pose.headTurn = 0.7;
    pose.tilt = swats[i].tilt;
    pose.armRight = {swats[i].swing, 5};
    pose.armLeft = {35, 40};
    add(View::Front, pose, [&](cairo_t* cr, int layer) {
      if (layer == 0 && i > 0) {
        DrawMotionArc(cr, fx + FRONT_SHOULDER_X, shoulderY, 58, 80, swats[i].swing - 80, 16);
      }
    });
  }
  // 4-7 dance: a four-frame wiggle after a mode change.
  struct DanceStep {
    double hipShift, tilt;
    Limb armLeft, armRight;
  };
  const DanceStep steps[] = {
      {.hipShift = -7, .tilt = 7, .armLeft = {165, 10}, .armRight = {40, 60}},
      {.hipShift = 0, .tilt = 0, .armLeft = {140, 10}, .armRight = {140, 10}},
      {.hipShift = 7, .tilt = -7, .armLeft = {40, 60}, .armRight = {165, 10}},
      {.hipShift = 0, .tilt = 0, .armLeft = {95, 70}, .armRight = {95, 70}},
  };
  for (int i = 0; i < 4; ++i) {
    FrontPose pose;
    pose.face = Face::Happy;
    pose.hipShift = steps[i].hipShift;
    pose.tilt = steps[i].tilt;
    pose.armLeft = steps[i].armLeft;
    pose.armRight = steps[i].armRight;
    pose.legLeft = {i == 0 ? 12.0 : 4.0, 0};
    pose.legRight = {i == 2 ? 12.0 : 4.0, 0};
    pose.bob = i % 2 == 1 ? 5 : 0;
    add(View::Front, pose, [&](cairo_t* cr, int layer) {
      if (layer == 1) {
        TextStyle note{
            .size = 30, .fill = palette::SECONDARY, .outline = palette::INK, .outlineWidth = 2.5};
        DrawText(cr, "\u266A", fx + (i % 2 == 0 ? 62 : -62), headY - 20 - 6 * (i % 2), note);
      }
    });
  }
  // 8 stand1: seen from the back; the right arm is the separate picture pivoting at the shoulder.
  FrontPose back;
  back.armLeft = {15, 20};
  back.drawArmRight = false;
  add(View::Back, back, none);
  // 9 hurt0: hit in the face by a ball, seen from the front.
  FrontPose hurt0;
  hurt0.face = Face::Hurt;
  hurt0.tilt = -12;
  hurt0.armLeft = {120, 20};
  hurt0.armRight = {70, 40};
  add(View::Front, hurt0, [&](cairo_t* cr, int layer) {
    if (layer == 1) {
      DrawStars(cr, fx - 20, headY - 42);
    }
  });
  // 10 hurt1: hit from behind while batting, seen from the back, both arms flung up.
  FrontPose hurt1;
  hurt1.tilt = 10;
  hurt1.armLeft = {130, 20};
  hurt1.armRight = {150, 20};
  add(View::Back, hurt1, [&](cairo_t* cr, int layer) {
    if (layer == 1) {
      DrawStars(cr, fx + 16, headY - 42);
    }
  });
  sheet.SetState("stand0", 0, 0);
  sheet.SetState("attack", 1, 3);
  sheet.SetState("dance", 4, 7);
  sheet.SetState("stand1", 8, 8);
  sheet.SetState("hurt0", 9, 9);
  sheet.SetState("hurt1", 10, 10);
  sheet.SetAnchor("shoulderRight", FRONT_SHOULDER_X, H / 2.0 - shoulderY);
  sheet.SetAnchor("head", 0, H / 2.0 - headY);
  sheet.SetAnchor("feet", 0, H / 2.0 - FOOT_Y);
  sheet.SetNote("facing right when unmirrored; the attack swings to the right");
  if (!sheet.Write(output, "sprites")) {
    output.Fail("basketball player sheet");
  }

  constexpr double ARM_LENGTH = 56;
  WritePivotPart(
      output, "basketball_arm", 200, 60,
      [&](cairo_t* cr, double cx, double cy, SpriteSheet& part) {
        ArmStyle style{.upper = 30, .lower = 26, .width = 13, .drawHand = false};
        DrawStraightArm(cr, cx, cy, 0, style);
        part.SetAnchor("palm", ARM_LENGTH + 10, 0);
      },
      "pivot (the source centre) is the shoulder; rotation 0 points the arm to the right");
  WritePivotPart(
      output, "basketball_palm", 64, 64,
      [&](cairo_t* cr, double cx, double cy, SpriteSheet&) { DrawPalm(cr, cx, cy); },
      "an open palm, centred");
}

void GenerateMusclePlayer(Output& output) {
  constexpr int W = 300, H = 260;
  constexpr double FOOT_Y = 248;
  SpriteSheet body("muscle_player", W, H);
  const double fx = W / 2.0;
  const double seatedHeadY = FOOT_Y - FRONT_HEAD_Y + SEAT_DROP;
  const double seatedShoulderY = FOOT_Y - FRONT_SHOULDER_Y + SEAT_DROP;
  const auto bench = [&](cairo_t* cr) {
    // A gym bench across the frame, the trainee seated on it.
    // The seat top sits at the seated hips, the legs hang in front of it.
    const double top = FOOT_Y - 40;
    for (int side : {-1, 1}) {
      DrawShape(
          cr,
          [&](cairo_t* c) {
            RoundedRectPath(c, fx + side * 95 - 7, top + 10, 14, FOOT_Y - top - 10, 4);
          },
          palette::METAL);
    }
    DrawShape(
        cr, [&](cairo_t* c) { RoundedRectPath(c, fx - 130, top - 6, 260, 22, 10); },
        palette::BAD.Darker(0.1));
  };
  for (int state = 0; state < 2; ++state) {
    Canvas frame = body.NewFrame();
    cairo_t* cr = frame.Cr();
    bench(cr);
    FrontPose pose;
    pose.seated = true;
    pose.sportswear = true;
    pose.drawHead = false;
    if (state == 0) {
      // Stand: the arms and the head are separate pictures.
      pose.drawArmLeft = false;
      pose.drawArmRight = false;
    } else {
      // Hurt: slumped, arms hanging limp; the fallen dumbbells are separate pictures.
      pose.tilt = 4;
      pose.armLeft = {6, 5};
      pose.armRight = {4, 8};
    }
    DrawFrontFigure(cr, View::Front, pose, fx, FOOT_Y);
    body.Add(std::move(frame), Trim::Cut);
  }
  body.SetState("stand", 0, 0);
  body.SetState("hurt", 1, 1);
  body.SetAnchor("face", 0, H / 2.0 - seatedHeadY);
  body.SetAnchor("shoulderLeft", -FRONT_SHOULDER_X, H / 2.0 - seatedShoulderY);
  body.SetAnchor("shoulderRight", FRONT_SHOULDER_X, H / 2.0 - seatedShoulderY);
  body.SetAnchor("floor", 0, H / 2.0 - FOOT_Y);
  body.SetNote("headless: the face sheet sits on the 'face' anchor; arms pivot on the shoulders");
  if (!body.Write(output, "sprites")) {
    output.Fail("muscle player sheet");
  }

  // The face: calm, effort, red, red and sweating, then hurt.
  SpriteSheet face("muscle_face", 96, 96);
  const Face faces[] = {Face::Calm, Face::Strain1, Face::Strain2, Face::Strain3, Face::Hurt};
  for (int i = 0; i < 5; ++i) {
    Canvas frame = face.NewFrame();
    DrawFrontHead(frame.Cr(), faces[i], 48, 52, 0, i == 2 || i == 3, i == 3);
    face.Add(std::move(frame), Trim::Keep);
  }
  face.SetState("strain", 0, 3);
  face.SetState("hurt", 4, 4);
  if (!face.Write(output, "sprites")) {
    output.Fail("muscle face sheet");
  }

  // The arm: shoulder at the pivot, reaching to the left; a positive rotation lowers it, so the
  // level's angles run from 7 (raised, nearly level) to 60 (sunk). Mirror it for the other side.
  constexpr double ARM_REACH = 60;
  WritePivotPart(
      output, "muscle_arm", 200, 60,
      [&](cairo_t* cr, double cx, double cy, SpriteSheet& part) {
        ArmStyle style{.upper = 32, .lower = 28, .width = 15, .sportswear = true};
        DrawStraightArm(cr, cx, cy, 180, style);
        part.SetAnchor("hand", -ARM_REACH, 0);
        part.SetAnchor("muscle", -16, 6);
      },
      "pivot is the shoulder; the arm reaches left; the dumbbell goes on the 'hand' anchor");

  // Muscle, drawn at full size: the level scales it from 0.33 up to 1.
  Canvas muscle(120, 80);
  DrawShape(
      muscle.Cr(),
      [](cairo_t* c) {
        cairo_move_to(c, 10, 55);
        cairo_curve_to(c, 15, 10, 75, 0, 100, 30);
        cairo_curve_to(c, 115, 45, 105, 68, 85, 68);
        cairo_curve_to(c, 60, 70, 30, 72, 10, 55);
        cairo_close_path(c);
      },
      palette::SKIN);
  StrokePath(
      muscle.Cr(), [](cairo_t* c) { cairo_arc(c, 58, 60, 20, 1.15 * M_PI, 1.6 * M_PI); },
      palette::SKIN.Darker(0.35), 2.5);
  FillPath(
      muscle.Cr(), [](cairo_t* c) { EllipsePath(c, 45, 26, 14, 6); },
      palette::WHITE.WithAlpha(0.5));
  output.WritePng("sprites/muscle_bulge.png", muscle, "image");

  // Dumbbells: the held bar, the fallen bar and one disc; the level scales each disc with the mass.
  Canvas bar(40, 110);
  DrawDumbbellBar(bar.Cr(), 20, 55, 96, 0);
  output.WritePng("sprites/dumbbell_bar.png", bar, "image");
  Canvas fallen(140, 60);
  DrawPuff(fallen.Cr(), 22, 42, 14, palette::PAVEMENT);
  DrawPuff(fallen.Cr(), 118, 42, 14, palette::PAVEMENT);
  DrawDumbbellBar(fallen.Cr(), 70, 36, 96, 90);
  output.WritePng("sprites/dumbbell_bar_fallen.png", fallen, "image");
  Canvas disc(48, 128);
  DrawDisc(disc.Cr(), 24, 64, 110, 0);
  output.WritePng("sprites/dumbbell_disc.png", disc, "image");

  // Arrows: frame 0 asks for a lift (up, primary), frame 1 lets the arms sink (down, secondary).
  SpriteSheet arrows("muscle_arrow", 80, 100);
  for (int i = 0; i < 2; ++i) {
    Canvas frame = arrows.NewFrame();
    cairo_t* cr = frame.Cr();
    cairo_save(cr);
    cairo_translate(cr, 40, 50);
    if (i == 1) {
      cairo_scale(cr, 1, -1);
    }
    DrawShape(
        cr,
        [](cairo_t* c) {
          PolygonPath(c, {{0, -44}, {34, -4}, {14, -4}, {14, 42}, {-14, 42}, {-14, -4}, {-34, -4}});
        },
        i == 0 ? palette::PRIMARY : palette::SECONDARY);
    cairo_restore(cr);
    arrows.Add(std::move(frame), Trim::Keep);
  }
  arrows.SetNote("frame 0: lift (up); frame 1: let the arms sink (down)");
  if (!arrows.Write(output, "sprites")) {
    output.Fail("muscle arrows");
  }
}

}  // namespace assetgen
