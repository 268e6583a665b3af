#pragma once
// Scenery: the street the chase games run along (sky, far city, houses, pavement and lanes),
// drawn by the street generator and reused by the title screen, the game cards and the
// catalogue's pictures so every view of the town matches.

#include <cairo.h>

namespace assetgen {

// Lane centres of the street band, in pixels below its top edge; 120 px (1.2 units) apart.
inline constexpr double STREET_PAVEMENT = 70;
inline constexpr double STREET_KERB = 10;
inline constexpr double STREET_LANE = 120;
inline constexpr double STREET_HEIGHT = STREET_PAVEMENT + STREET_KERB + 3 * STREET_LANE;

void DrawSky(cairo_t* cr, double w, double h, int seed);
void DrawCloud(cairo_t* cr, double cx, double cy, double size);
// Far city silhouettes standing on `baseY`, up to `height` tall.
void DrawFarCity(cairo_t* cr, double w, double baseY, double height, int seed);
// One house standing on `baseY`; `style` picks colour, roof, shop front and window layout.
void DrawHouse(cairo_t* cr, double x, double baseY, double w, double h, int style);
// The pavement, kerb and three lanes, `w` wide, starting at `top`. Dashes repeat every 160 px,
// so a band 1280 px wide tiles seamlessly.
void DrawStreetBand(cairo_t* cr, double w, double top);

}  // namespace assetgen
