#pragma once
// ObstacleParts: what the spy-on hiding places and the escape blockers share: the square they
// are drawn in, the grass they stand on and the dog (a kennel's guard in one game, a piece the
// boss kicks in the other); and the crate, which the toy box borrows.

#include <cairo.h>

namespace assetgen::obstacle {

inline constexpr int SIZE = 150;
inline constexpr double BASE = 146;  // The ground line.
inline constexpr double MID = SIZE / 2.0;

// Spy-on hiding place `index` (0-5, the obstacle templates' order) at rest, in its good or its bad
// look, on its grass, in the SIZE square: as the street shows it, for the tip that teaches the two.
void DrawHideoutAtRest(cairo_t* cr, int index, bool good);
// A tuft of grass `w` wide under a piece centred on `cx`.
void Grass(cairo_t* cr, double cx, double w);
// The wooden crate the boss smashes, 94 px square, standing on the ground line (the toy box's
// crates are the same, without the grass under them).
void WoodenCrate(cairo_t* cr);
// The dog with its feet at (cx, footY): `mood` 0 sleeping (lying down), 1 barking (standing),
// 2 dizzy (knocked out).
void Dog(cairo_t* cr, double cx, double footY, int mood);

}  // namespace assetgen::obstacle
