// The spy-on hiding places: six (three for the upper row, three for the lower), each with a good
// look (big, solid, green accents) and a bad look (small or see-through, red accents), each look
// at rest ("init") and in use ("anim").

#include <cmath>
#include <functional>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/ObstacleParts.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

using namespace obstacle;

namespace {

// Moves the origin before scaling, so cx and cy stay in canvas pixels and only the head shrinks.
// The good looks call this before they draw the hiding place, which then covers whatever part of
// the head it overlaps.
void PeekHead(cairo_t* cr, double cx, double cy, double scale, Face face) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  DrawFrontHead(cr, face, 0, 0, 0.4, false, false);
  cairo_restore(cr);
}

// Works like PeekHead, but with a whole scared figure whose arms share one pose. In the bad looks
// it goes in before the prop, except in PhoneBooth, which draws it between the glass and its tint.
void ExposedRunner(cairo_t* cr, double cx, double footY, double scale) {
  cairo_save(cr);
  cairo_translate(cr, cx, footY);
  cairo_scale(cr, scale, scale);
  FrontPose pose;
  pose.face = Face::Scared;
  pose.armLeft = {40, 60};
  pose.armRight = {40, 60};
  DrawFrontFigure(cr, View::Front, pose, 0, 0);
  cairo_restore(cr);
}

// The in-use badge: a green tick when the hiding works, a red "!" when it does not.
void Badge(cairo_t* cr, bool good, double x, double y) {
  // The disc goes first, since the tick or the "!" is painted in white on top of it.
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, x, y, 14); }, good ? palette::GOOD : palette::BAD,
      Shade::Soft, 2.5);
  if (good) {
    StrokePath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - 6, y);
          cairo_line_to(c, x - 1, y + 5);
          cairo_line_to(c, x + 7, y - 5);
        },
        palette::WHITE, 4);
  } else {
    // The bar of the "!" ends at y + 2 and the dot below starts at y + 3.2, which leaves a gap of
    // just over a pixel.
    FillPath(
        cr, [&](cairo_t* c) { RoundedRectPath(c, x - 2.5, y - 9, 5, 11, 2); }, palette::WHITE);
    FillPath(
        cr, [&](cairo_t* c) { CirclePath(c, x, y + 6, 2.8); }, palette::WHITE);
  }
}

// Draws two short strokes on each side, mirrored through `side`. `w` is the width they must clear:
// with 122 the upper pair runs from 65 to 73 px off the centre and the lower pair from 67 to 76.
void ShakeLines(cairo_t* cr, double cx, double top, double w) {
  for (int side : {-1, 1}) {
    StrokePath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, cx + side * (w / 2 + 4), top + 6);
          cairo_line_to(c, cx + side * (w / 2 + 12), top);
          cairo_move_to(c, cx + side * (w / 2 + 6), top + 18);
          cairo_line_to(c, cx + side * (w / 2 + 15), top + 16);
        },
        palette::INK, 2.5);
  }
}

// Draws in coordinates local to the cat, with the origin at its feet, so the one rotation for the
// leap tilts every part together. Parts go from back to front: tail, body, ears, head, face.
void Cat(cairo_t* cr, double cx, double footY, bool leaping) {
  const Color fur = palette::PRIMARY.Darker(0.05);
  cairo_save(cr);
  cairo_translate(cr, cx, footY);
  if (leaping) {
    // With y pointing down, a negative angle turns anticlockwise, so the head end, on the right,
    // rises by about 20 degrees.
    cairo_rotate(cr, -0.35);
  }
  // The same curve is stroked twice, 9 px in ink and then 4 px in fur, which leaves a 2.5 px
  // outline on both sides. Change both curves together.
  StrokePath(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, -16, -10);
        cairo_curve_to(c, -34, -14, -30, -40, -22, -44);
      },
      palette::INK, 9);
  StrokePath(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, -16, -10);
        cairo_curve_to(c, -34, -14, -30, -40, -22, -44);
      },
      fur, 4);
  DrawShape(
      cr, [&](cairo_t* c) { EllipsePath(c, 0, -12, 18, leaping ? 15 : 12); }, fur);
  for (int side : {-1, 1}) {
    DrawShape(
        cr,
        [&](cairo_t* c) {
          // The last corner's x comes to 12 + side * 3, the same as the tip's, so the inner edge
          // is upright. The right ear is (20, -38), (15, -50), (15, -40). The head is drawn next
          // and hides all but the tips.
          cairo_move_to(c, 12 + side * 8, -38);
          cairo_line_to(c, 12 + side * 3, -50);
          cairo_line_to(c, 12 + side * 11 - side * 10 + side * 2, -40);
          cairo_close_path(c);
        },
        fur, Shade::None, 2.5);
  }
  DrawShape(
      cr, [](cairo_t* c) { CirclePath(c, 12, -34, 12); }, fur);
  // A leaping cat gets an open mouth and slanted strokes for eyes; a resting one gets two closed
  // lids.
  if (leaping) {
    DrawShape(
        cr, [](cairo_t* c) { EllipsePath(c, 17, -30, 4, 4); }, palette::INK, Shade::None, 0);
    StrokePath(
        cr,
        [](cairo_t* c) {
          cairo_move_to(c, 6, -38);
          cairo_line_to(c, 10, -36);
          cairo_move_to(c, 14, -38);
          cairo_line_to(c, 18, -36);
        },
        palette::INK, 2.5);
  } else {
    StrokePath(
        cr,
        [](cairo_t* c) {
          cairo_arc(c, 8, -36, 3, M_PI * 1.1, M_PI * 1.9);
          // Without a new sub-path cairo_arc would join the two lids with a line across the face.
          cairo_new_sub_path(c);
          cairo_arc(c, 17, -36, 3, M_PI * 1.1, M_PI * 1.9);
        },
        palette::INK, 2.5);
  }
  cairo_restore(cr);
}

// The lobes and the base go to DrawUnionShape as one path rather than as separate shapes. The
// leaves span x 8 to 142 and stand on y 144, the ground line most of the props here share.
void Bush(cairo_t* cr) {
  const auto bush = [](cairo_t* c) {
    CirclePath(c, 42, 100, 34);
    CirclePath(c, 108, 100, 34);
    CirclePath(c, 75, 78, 44);
    RoundedRectPath(c, 14, 96, 122, 48, 20);
  };
  DrawUnionShape(cr, bush, palette::LEAF);
  for (int i = 0; i < 5; ++i) {
    StrokePath(
        cr,
        [&](cairo_t* c) {
          // Angles from 0.1 to 0.9 pi run through the lower half of the circle, so each mark is a
          // shallow cup. The rows alternate: (36, 96), (56, 112), (76, 96) and so on.
          cairo_arc(c, 36 + i * 20, 96 + (i % 2) * 16, 8, 0.1 * M_PI, 0.9 * M_PI);
        },
        palette::LEAF.Darker(0.3), 2.5);
  }
}

// The pot is drawn last so that its rim, at y 108, covers the foot of the stem, which ends at 112.
void Sapling(cairo_t* cr) {
  StrokePath(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, 75, 112);
        cairo_line_to(c, 75, 58);
        cairo_move_to(c, 75, 80);
        cairo_line_to(c, 90, 66);
      },
      palette::WOOD.Darker(0.3), 5);
  for (const auto& leaf : {std::pair{64.0, 56.0}, std::pair{86.0, 50.0}, std::pair{94.0, 64.0}}) {
    DrawShape(
        cr, [&](cairo_t* c) { EllipsePath(c, leaf.first, leaf.second, 9, 6); }, palette::LEAF,
        Shade::None, 2.5);
  }
  DrawShape(
      cr,
      [](cairo_t* c) {
        PolygonPath(c, {{52, 108}, {98, 108}, {92, 144}, {58, 144}});
      },
      palette::BAD);
}

// `lidLift` is an angle in radians, and 0 lies flat on the body.
void Dumpster(cairo_t* cr, double lidLift) {
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 12, 56, 126, 82, 8); }, palette::GOOD);
  for (int side : {0, 1}) {
    DrawShape(
        cr, [&](cairo_t* c) { CirclePath(c, 34 + side * 82, 138, 8); }, palette::INK.Lighter(0.3),
        Shade::None, 2.5);
  }
  cairo_save(cr);
  // Puts the hinge at the body's top left corner, so the right end of the lid swings up. At 0.32 a
  // point 130 px along the lid rises by about 41 px.
  cairo_translate(cr, 12, 56);
  cairo_rotate(cr, -lidLift);
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, -4, -14, 134, 16, 6); }, palette::GOOD.Darker(0.3));
  cairo_restore(cr);
  StrokePath(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, 30, 80);
        cairo_line_to(c, 120, 80);
      },
      palette::GOOD.Darker(0.3), 3);
}

void SmallBin(cairo_t* cr) {
  DrawShape(
      cr,
      [](cairo_t* c) {
        PolygonPath(c, {{50, 82}, {100, 82}, {94, 144}, {56, 144}});
      },
      palette::BAD);
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 45, 74, 60, 12, 5); }, palette::BAD.Darker(0.25));
  for (int i = 0; i < 3; ++i) {
    StrokePath(
        cr,
        [&](cairo_t* c) {
          // The ribs stand 11 px apart at the top and 10 px at the foot, following the taper of
          // the bin.
          cairo_move_to(c, 64 + i * 11, 94);
          cairo_line_to(c, 64 + i * 10, 134);
        },
        palette::BAD.Darker(0.3), 2.5);
  }
}

void Kiosk(cairo_t* cr) {
  DrawShape(
      cr, [](cairo_t* c) { cairo_rectangle(c, 22, 40, 106, 104); }, palette::HOUSES[0]);
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 34, 58, 82, 40, 4); }, palette::WINDOW, Shade::None);
  for (int i = 0; i < 4; ++i) {
    // Entries 1 to 4 of the house colours are used here, so no item takes entry 0, the wall's own.
    // The palette needs at least five entries.
    DrawShape(
        cr, [&](cairo_t* c) { cairo_rectangle(c, 38 + i * 20, 104, 16, 22); },
        palette::HOUSES[(i + 1) % 5], Shade::None, 2);
  }
  // The roof comes last: it laps 2 px over the top of the wall and overhangs it by 12 px on each
  // side.
  DrawShape(
      cr,
      [](cairo_t* c) {
        PolygonPath(c, {{10, 42}, {30, 16}, {120, 16}, {140, 42}});
      },
      palette::GOOD);
}

void PhoneBooth(cairo_t* cr, bool occupied) {
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 44, 14, 62, 130, 8); }, palette::BAD);
  // The occupied booth is built in layers: plain glass, the runner, then a 35% tint over him so
  // that he seems to stand behind the pane. The frame stroked afterwards covers the cut edges.
  if (occupied) {
    FillPath(
        cr, [](cairo_t* c) { cairo_rectangle(c, 52, 34, 46, 104); }, palette::SKY);
    cairo_save(cr);
    // The clip keeps the runner's limbs inside the glass. It must be dropped by the restore, or
    // the frame and sign would be cut as well.
    cairo_rectangle(cr, 52, 34, 46, 104);
    cairo_clip(cr);
    ExposedRunner(cr, 75, 140, 0.62);
    cairo_restore(cr);
    FillPath(
        cr, [](cairo_t* c) { cairo_rectangle(c, 52, 34, 46, 104); }, palette::SKY.WithAlpha(0.35));
  } else {
    FillPath(
        cr, [](cairo_t* c) { cairo_rectangle(c, 52, 34, 46, 104); }, palette::SKY.Lighter(0.3));
  }
  StrokePath(
      cr,
      [](cairo_t* c) {
        cairo_rectangle(c, 52, 34, 46, 104);
        cairo_move_to(c, 52, 86);
        cairo_line_to(c, 98, 86);
      },
      palette::BAD.Darker(0.2), 4);
  FillPath(
      cr,
      [](cairo_t* c) {
        PolygonPath(c, {{58, 40}, {70, 40}, {58, 70}});
      },
      palette::WHITE.WithAlpha(0.6));
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 48, 18, 54, 12, 4); }, palette::WHITE, Shade::None,
      2);
}

// `flap` is added, in radians, to the 0.25 by which the flaps already stand open.
void BigBox(cairo_t* cr, double flap) {
  DrawShape(
      cr, [](cairo_t* c) { cairo_rectangle(c, 18, 52, 114, 92); }, palette::CARDBOARD);
  for (int side : {-1, 1}) {
    cairo_save(cr);
    // Each flap hinges on its own top corner and is 57 px long, half the box's width. The sign
    // turns the two in opposite directions so that both inner ends rise: by about 14 px at rest
    // and 32 px with `flap` at 0.35.
    cairo_translate(cr, side < 0 ? 18 : 132, 52);
    cairo_rotate(cr, side * (0.25 + flap));
    DrawShape(
        cr, [&](cairo_t* c) { cairo_rectangle(c, side < 0 ? 0 : -57, -12, 57, 12); },
        palette::CARDBOARD.Darker(0.1), Shade::None);
    cairo_restore(cr);
  }
  FillPath(
      cr, [](cairo_t* c) { cairo_rectangle(c, 64, 52, 22, 92); }, palette::GOOD);
  // The tape runs the full height and paints over the outline at the top and bottom, so the
  // outline is stroked again.
  StrokePath(
      cr, [](cairo_t* c) { cairo_rectangle(c, 18, 52, 114, 92); }, palette::INK, 3);
}

void SmallBox(cairo_t* cr) {
  DrawShape(
      cr, [](cairo_t* c) { cairo_rectangle(c, 48, 100, 54, 44); }, palette::CARDBOARD);
  // As on the big box, the tape covers part of the outline, which the last stroke restores.
  FillPath(
      cr, [](cairo_t* c) { cairo_rectangle(c, 68, 100, 14, 44); }, palette::BAD);
  StrokePath(
      cr, [](cairo_t* c) { cairo_rectangle(c, 48, 100, 54, 44); }, palette::INK, 3);
}

void Planter(cairo_t* cr) {
  for (int i = 0; i < 5; ++i) {
    const double x = 30 + i * 22.5;
    StrokePath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x, 96);
          // The stalks fan out, their tops shifted by -6 to 6 px. The leaves drawn next cover the
          // middle three; only the outer two, ending at (24, 40) and (126, 40), show past them.
          cairo_line_to(c, x + (i - 2) * 3, 40 + (i % 2) * 12);
        },
        palette::LEAF.Darker(0.3), 4);
  }
  DrawUnionShape(
      cr,
      [](cairo_t* c) {
        CirclePath(c, 40, 70, 24);
        CirclePath(c, 75, 56, 28);
        CirclePath(c, 110, 70, 24);
        RoundedRectPath(c, 18, 66, 114, 36, 14);
      },
      palette::LEAF);
  for (int i = 0; i < 3; ++i) {
    DrawShape(
        cr, [&](cairo_t* c) { CirclePath(c, 45 + i * 30, 56 + (i % 2) * 10, 7); },
        i == 1 ? palette::WARNING : palette::WHITE, Shade::None, 2.5);
  }
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 14, 96, 122, 48, 6); }, palette::WOOD);
  // The green band stops 2 px inside the box, and the outline is stroked again over its ends.
  FillPath(
      cr, [](cairo_t* c) { cairo_rectangle(c, 16, 112, 118, 8); }, palette::GOOD);
  StrokePath(
      cr, [](cairo_t* c) { RoundedRectPath(c, 14, 96, 122, 48, 6); }, palette::INK, 3);
}

void Bench(cairo_t* cr) {
  for (int side : {-1, 1}) {
    DrawShape(
        cr, [&](cairo_t* c) { RoundedRectPath(c, MID + side * 50 - 5, 100, 10, 44, 3); },
        palette::INK.Lighter(0.3), Shade::None, 2);
  }
  for (int i = 0; i < 3; ++i) {
    // The slats are 9 px high and 14 px apart, so a runner drawn earlier shows through the gaps
    // between them.
    DrawShape(
        cr, [&](cairo_t* c) { RoundedRectPath(c, 12, 62 + i * 14, 126, 9, 4); }, palette::BAD,
        Shade::None, 2.5);
  }
  // The seat is drawn after the legs because it crosses their upper ends, which start 4 px above
  // it.
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 8, 104, 134, 11, 4); }, palette::BAD.Darker(0.15),
      Shade::None, 2.5);
}

void Hedge(cairo_t* cr) {
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 12, 50, 126, 94, 22); }, palette::LEAF);
  for (int i = 0; i < 6; ++i) {
    StrokePath(
        cr,
        [&](cairo_t* c) {
          // Three rows, two marks in each: i 0 and 3 sit at y 70, 1 and 4 at 92, 2 and 5 at 114.
          cairo_arc(c, 28 + i * 19, 70 + (i % 3) * 22, 7, 0.1 * M_PI, 0.9 * M_PI);
        },
        palette::LEAF.Darker(0.3), 2.5);
  }
  FillPath(
      cr, [](cairo_t* c) { cairo_rectangle(c, 12, 132, 126, 4); }, palette::GOOD.Darker(0.3));
}

void Kennel(cairo_t* cr, bool doorOpen) {
  DrawShape(
      cr, [](cairo_t* c) { cairo_rectangle(c, 30, 76, 90, 68); }, palette::BAD);
  DrawShape(
      cr,
      [](cairo_t* c) {
        PolygonPath(c, {{20, 80}, {75, 40}, {130, 80}});
      },
      palette::BAD.Darker(0.3));
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, 58, 144);
        cairo_line_to(c, 58, 110);
        // The arc starts at (58, 110), where the left jamb ends, passes over the top and meets the
        // right jamb at (92, 110), so the doorway is one closed outline.
        cairo_arc(c, 75, 110, 17, M_PI, 2 * M_PI);
        cairo_line_to(c, 92, 144);
        cairo_close_path(c);
      },
      doorOpen ? palette::INK : palette::INK.Lighter(0.15), Shade::None);
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 52, 82, 46, 12, 4); }, palette::WHITE, Shade::None,
      2);
}

// A hiding place: how its good and its bad look are drawn, at rest or in use.
struct Hideout {
  // One function draws both states, so the prop keeps its place when a scene swaps the pictures.
  // The order of calls inside it decides what hides what: anything drawn before the prop ends up
  // behind it.
  std::function<void(cairo_t*, bool inUse)> good;
  std::function<void(cairo_t*, bool inUse)> bad;
};

// Writes four pictures for one place: good at rest, good in use, bad at rest, bad in use.
void WriteHideout(Output& output, int index, const Hideout& hideout) {
  for (int look = 0; look < 2; ++look) {
    for (int state = 0; state < 2; ++state) {
      // Each picture starts on a canvas of its own, so nothing carries over from the state before.
      Canvas canvas(SIZE, SIZE);
      cairo_t* cr = canvas.Cr();
      Grass(cr, MID, 130);
      (look == 0 ? hideout.good : hideout.bad)(cr, state == 1);
      if (state == 1) {
        // Drawn last so that no part of the prop covers it. With a radius of 14 the disc stays 4
        // px from the top and right edges, before its outline.
        Badge(cr, look == 0, SIZE - 18, 18);
      }
      // Index 0 gives "props/spyon_0_good_init.png", for example. The index is the place's
      // position in the array below, so reordering that array renames the pictures.
      const std::string path = "props/spyon_" + std::to_string(index) + "_" +
                               (look == 0 ? "good" : "bad") + "_" + (state == 0 ? "init" : "anim") +
                               ".png";
      output.WritePng(path, canvas, "image");
    }
  }
}

// Templates 0-2 stand in the upper row, 3-5 in the lower row (ObstacleManager's order).
const Hideout& HideoutAt(int index) {
  static const Hideout hideouts[6] = {
      {.good =
           [](cairo_t* cr, bool inUse) {
             if (inUse)
               PeekHead(cr, 92, 46, 0.62, Face::Suspicious);
             Bush(cr);
             if (inUse)
               ShakeLines(cr, MID, 44, 122);
           },
       .bad =
           [](cairo_t* cr, bool inUse) {
             if (inUse)
               ExposedRunner(cr, 96, 144, 0.62);
             Sapling(cr);
           }},
      {.good =
           [](cairo_t* cr, bool inUse) {
             if (inUse)
               PeekHead(cr, 78, 52, 0.55, Face::Suspicious);
             Dumpster(cr, inUse ? 0.32 : 0.0);
           },
       .bad =
           [](cairo_t* cr, bool inUse) {
             if (inUse)
               ExposedRunner(cr, 36, 144, 0.55);
             SmallBin(cr);
             Cat(cr, inUse ? 88 : 76, inUse ? 52 : 76, inUse);
           }},
      {.good =
           [](cairo_t* cr, bool inUse) {
             if (inUse)
               PeekHead(cr, 132, 70, 0.5, Face::Suspicious);
             Kiosk(cr);
           },
       .bad = [](cairo_t* cr, bool inUse) { PhoneBooth(cr, inUse); }},
      {.good =
           [](cairo_t* cr, bool inUse) {
             if (inUse)
               PeekHead(cr, 75, 48, 0.55, Face::Suspicious);
             BigBox(cr, inUse ? 0.35 : 0.0);
           },
       .bad =
           [](cairo_t* cr, bool inUse) {
             if (inUse)
               ExposedRunner(cr, 75, 144, 0.62);
             if (!inUse) {
               SmallBox(cr);
             } else {
               cairo_save(cr);
               cairo_translate(cr, 0, -80);
               SmallBox(cr);
               cairo_restore(cr);
             }
           }},
      {.good =
           [](cairo_t* cr, bool inUse) {
             if (inUse)
               PeekHead(cr, 100, 44, 0.5, Face::Suspicious);
             Planter(cr);
           },
       .bad =
           [](cairo_t* cr, bool inUse) {
             if (inUse)
               ExposedRunner(cr, 75, 150, 0.6);
             Bench(cr);
           }},
      {.good =
           [](cairo_t* cr, bool inUse) {
             if (inUse)
               PeekHead(cr, 60, 50, 0.55, Face::Suspicious);
             Hedge(cr);
             if (inUse)
               ShakeLines(cr, MID, 50, 126);
           },
       .bad =
           [](cairo_t* cr, bool inUse) {
             if (inUse)
               ExposedRunner(cr, 130, 144, 0.5);
             Kennel(cr, inUse);
             if (inUse)
               Dog(cr, 58, 144, 1);
           }},
  };
  return hideouts[index];
}

}  // namespace

void obstacle::DrawHideoutAtRest(cairo_t* cr, int index, bool good) {
  const Hideout& hideout = HideoutAt(index);
  Grass(cr, MID, 130);
  (good ? hideout.good : hideout.bad)(cr, false);
}

void GenerateSpyOnObstacles(Output& output) {
  for (int i = 0; i < 6; ++i) {
    WriteHideout(output, i, HideoutAt(i));
  }
}

}  // namespace assetgen
