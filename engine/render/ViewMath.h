#pragma once
// ViewMath: the orthographic mapping between world units and screen pixels (y up) shared by the
// Camera component and the Renderer's default view, so both agree to the pixel.

#include "engine/core/Vec.h"

namespace engine {

struct OrthoView {
  Vec2 centre;                       // world units
  float halfHeight = 5.0f;           // world units from the centre to the top edge
  Vec2 screenSize{1280.0f, 720.0f};  // pixels

  // A view with usable values: a positive half height and a screen of at least 1 x 1 pixel.
  static OrthoView Make(Vec2 centre, float halfHeight, Vec2 screenSize) {
    OrthoView view;
    view.centre = centre;
    view.halfHeight = halfHeight > 0.0f ? halfHeight : 5.0f;
    view.screenSize = {screenSize.x >= 1.0f ? screenSize.x : 1.0f,
                       screenSize.y >= 1.0f ? screenSize.y : 1.0f};
    return view;
  }

  float PixelsPerUnit() const { return screenSize.y / (2.0f * halfHeight); }
  float HalfWidth() const { return halfHeight * screenSize.x / screenSize.y; }
  Vec2 WorldToScreen(Vec2 world) const {
    const float k = PixelsPerUnit();
    return {(world.x - centre.x) * k + screenSize.x * 0.5f,
            (world.y - centre.y) * k + screenSize.y * 0.5f};
  }
  Vec2 ScreenToWorld(Vec2 screen) const {
    const float k = PixelsPerUnit();
    return {(screen.x - screenSize.x * 0.5f) / k + centre.x,
            (screen.y - screenSize.y * 0.5f) / k + centre.y};
  }
};

}  // namespace engine
