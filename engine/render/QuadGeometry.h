#pragma once
// QuadGeometry: where a pivoted, rotated, possibly mirrored rectangle lands. The same rules place a
// sprite in the world (world units) and a DrawQuad on screen (pixels, y up), so bounds, hit points
// and drawn pixels agree. Mirroring happens about the pivot: the pivot stays on `position` and the
// picture extends to the other side of it.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Vec.h"
#include "engine/render/DrawList.h"

namespace engine {

struct QuadShape {
  Vec2 position;                 // where the pivot lands
  Vec2 size;                     // unrotated width and height, never negative
  Vec2 pivot{0.5f, 0.5f};        // fraction of the picture (0 = left or bottom edge)
  float rotationDegrees = 0.0f;  // counter-clockwise about the pivot
  bool flipX = false;
  bool flipY = false;
};

// The rectangle before rotation and the point it turns about.
struct QuadFrame {
  Rect rect;
  Vec2 pivotPoint;
};

inline QuadShape ShapeOf(const DrawQuad& quad) {
  return {quad.position, quad.size, quad.pivot, quad.rotationDegrees, quad.flipX, quad.flipY};
}

inline QuadFrame FrameOf(const QuadShape& shape) {
  // A mirrored picture has its pivot at the mirrored fraction of the rectangle.
  const float px = shape.flipX ? 1.0f - shape.pivot.x : shape.pivot.x;
  const float py = shape.flipY ? 1.0f - shape.pivot.y : shape.pivot.y;
  return {{shape.position.x - px * shape.size.x, shape.position.y - py * shape.size.y, shape.size.x,
           shape.size.y},
          shape.position};
}

// Corners after rotation: bottom-left, bottom-right, top-right, top-left of the unrotated frame.
inline std::array<Vec2, 4> CornersOf(const QuadShape& shape) {
  const QuadFrame frame = FrameOf(shape);
  const Rect& r = frame.rect;
  std::array<Vec2, 4> corners{Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y},
                              Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}};
  if (shape.rotationDegrees == 0.0f)
    return corners;
  const float radians = shape.rotationDegrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  for (Vec2& p : corners) {
    const Vec2 d = p - frame.pivotPoint;
    p = frame.pivotPoint + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
  }
  return corners;
}

// The axis-aligned rectangle around the rotated quad.
inline Rect BoundsOf(const QuadShape& shape) {
  const std::array<Vec2, 4> corners = CornersOf(shape);
  Vec2 lo = corners[0];
  Vec2 hi = corners[0];
  for (const Vec2& p : corners) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
