#pragma once
// AppIcon: the application's symbol for the small icon sizes and the scalable icon: the boss in
// suit and red tie, head and shoulders on an orange tile with transparent rounded corners, drawn
// in bold shapes that still read at 16 pixels (the title scene of the large icons does not).

#include <cairo.h>

#include "tools/assetgen/Output.h"

namespace assetgen {

// Draws the symbol into a 300 x 300 unit square at the origin of the current transform. Below 32
// pixels a side (read from the transform) the speed lines are left out and every stroke is kept
// at least a pixel wide.
void DrawAppSymbol(cairo_t* cr);

// Writes icons/scalable.svg, the symbol as vector drawing.
void WriteScalableIcon(Output& output);

}  // namespace assetgen
