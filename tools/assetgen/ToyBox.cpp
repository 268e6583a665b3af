// The toy box of the gallery: a playroom behind it and a toy truck with a flat load bed, seen
// from the side at the world's 100 pixels per unit.

#include <cmath>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Paint.h"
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
}

}  // namespace assetgen
