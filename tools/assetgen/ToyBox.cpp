// The toy box of the gallery: a playroom behind it, a toy truck with a flat load bed, the crates
// with their contact shadow apart (a crate turns as it tumbles, its shadow stays on the floor),
// the sparkle and the chime of a fully loaded truck; seen from the side at the world's 100 pixels
// per unit.

#include <cmath>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/ObstacleParts.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Synth.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

constexpr Color WALL = Color::Hex(0xF9E79F);
constexpr Color FLOOR = Color::Hex(0xC98B5B);
constexpr Color RUG = Color::Hex(0xB5B9F5);

void DrawWheel(cairo_t* cr, double cx, double cy, double r) {
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r); }, palette::INK.Lighter(0.15));
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r * 0.45); }, palette::METAL, Shade::None, 2.5);
}

// The loaded truck's chime: a quick rising triad on bells with a high shimmer, 0.6 s.
void LoadedChime(Output& output) {
  SoundBuffer s(0.6);
  const double notes[] = {783.99, 987.77, 1174.66, 1567.98};
  for (int i = 0; i < 4; ++i) {
    const double at = i * 0.07;
    s.AddTone(at, 0.6 - at, notes[i], notes[i], Wave::Sine, 0.45, {0.003, 5, 0.08});
    s.AddTone(at, 0.6 - at, notes[i] * 3, notes[i] * 3, Wave::Sine, 0.08, {0.002, 12, 0.05});
  }
  Rng rng(77);
  s.AddNoise(0.2, 0.35, 6000, 9000, 2, 0.05, {0.02, 6, 0.1}, rng);
  // The level of the other effects: -3.5 dBFS, 10 ms fades.
  s.Normalise(0.668);
  s.Fade(0.010);
  output.Write("sounds/toy_box_loaded.wav", s.EncodeWav(), "sound");
}

}  // namespace

void GenerateToyBox(Output& output) {
  // The room fills the view (17.8 x 10 units): a wall with a window and shelves, a wooden floor
  // whose top edge is the floor the crates stand on (1.5 units above the bottom).
  constexpr int W = 1780;
  constexpr int H = 1000;
  constexpr double FLOOR_TOP = H - 150;
  Canvas room(W, H);
  cairo_t* cr = room.Cr();
  FillPath(
      cr, [](cairo_t* c) { cairo_rectangle(c, 0, 0, W, H); }, WALL);
  for (int i = 0; i < 18; ++i) {
    FillPath(
        cr, [&](cairo_t* c) { cairo_rectangle(c, i * 100.0 + 30, 0, 40, FLOOR_TOP); },
        WALL.Darker(0.04));
  }
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 160, 160, 330, 260, 18); }, palette::SKY, Shade::None,
      6);
  StrokePath(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, 325, 160);
        cairo_line_to(c, 325, 420);
        cairo_move_to(c, 160, 290);
        cairo_line_to(c, 490, 290);
      },
      palette::FRAME, 10);
  for (double y : {300.0, 470.0}) {
    DrawShape(
        cr, [&](cairo_t* c) { RoundedRectPath(c, 1300, y, 360, 22, 6); }, palette::WOOD);
  }
  DrawBasketball(cr, 1360, 262, 34);
  DrawStar(cr, 1470, 262, 34, palette::WARNING, 8);
  DrawCoin(cr, 1580, 266, 30);
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 1340, 396, 64, 74, 10); }, palette::GOOD);
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, 1430, 410, 90, 60, 10); }, palette::BAD);
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, 0, FLOOR_TOP, W, H - FLOOR_TOP); }, FLOOR);
  for (int i = 0; i < 12; ++i) {
    StrokePath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, i * 160.0 + (i % 2) * 60, FLOOR_TOP + 4);
          cairo_line_to(c, i * 160.0 + (i % 2) * 60, H);
        },
        FLOOR.Darker(0.2), 3);
  }
  StrokePath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, 0, FLOOR_TOP);
        cairo_line_to(c, W, FLOOR_TOP);
      },
      palette::INK, 4);
  FillPath(
      cr, [&](cairo_t* c) { EllipsePath(c, W * 0.42, FLOOR_TOP + 70, 520, 40); },
      RUG.WithAlpha(0.8));
  output.WritePng("props/toy_room.png", room, "image");

  // The truck: 5 x 2.4 units. The load bed's top is 1.0 unit above the wheels' bottom over the
  // left 3 units; the cab rises on the right.
  Canvas truck(500, 240);
  cairo_t* t = truck.Cr();
  DrawShape(
      t, [](cairo_t* c) { RoundedRectPath(c, 330, 40, 150, 150, 22); }, palette::PRIMARY);
  DrawShape(
      t, [](cairo_t* c) { RoundedRectPath(c, 360, 62, 90, 60, 10); }, palette::SKY, Shade::None, 3);
  DrawShape(
      t, [](cairo_t* c) { RoundedRectPath(c, 12, 140, 470, 60, 16); }, palette::SECONDARY);
  DrawShape(
      t, [](cairo_t* c) { RoundedRectPath(c, 12, 112, 318, 30, 8); }, palette::WARNING);
  for (double x : {90.0, 250.0, 410.0})
    DrawWheel(t, x, 200, 36);
  DrawStar(t, 60, 170, 14, palette::WHITE, 0);
  output.WritePng("props/toy_truck.png", truck, "image");

  // The crate, in the escape crate's square and place, without the grass under it.
  Canvas crate(obstacle::SIZE, obstacle::SIZE);
  obstacle::WoodenCrate(crate.Cr());
  output.WritePng("props/toy_crate.png", crate, "image");
  // Its contact shadow: a soft ellipse as wide as the crate, laid on whatever it stands over.
  Canvas shadow(120, 24);
  for (int ring = 0; ring < 4; ++ring) {
    FillPath(
        shadow.Cr(), [&](cairo_t* c) { EllipsePath(c, 60, 12, 58 - ring * 8, 11 - ring * 2); },
        palette::INK.WithAlpha(0.13));
  }
  output.WritePng("props/toy_crate_shadow.png", shadow, "image");
  // The sparkle over a loaded truck: a burst of stars.
  Canvas sparkle(300, 200);
  cairo_t* k = sparkle.Cr();
  const double stars[][4] = {{150, 100, 46, 0}, {62, 70, 24, 15},  {238, 64, 28, -10},
                             {90, 160, 18, 25}, {214, 150, 20, 5}, {150, 26, 16, -20},
                             {28, 128, 12, 10}, {276, 120, 14, 30}};
  for (const auto& star : stars)
    DrawStar(k, star[0], star[1], star[2], palette::WARNING, star[3]);
  output.WritePng("props/toy_sparkle.png", sparkle, "image");
  LoadedChime(output);
}

}  // namespace assetgen
