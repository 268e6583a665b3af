#pragma once
// SpriteHitTest: which objects of the loaded scenes are drawn at a world point, over the drawn
// shape of every active, enabled SpriteRenderer that has a picture: a point counts where the
// picture is not transparent (its sprite's alpha mask), through the same world matrix the renderer
// draws with, so turned, mirrored and stretched sprites are hit where they are seen. The
// PressRouter asks it for presses that land in the world.

#include <vector>

#include "engine/core/Vec.h"

namespace engine {

class Engine;
class SceneObject;

class SpriteHitTest final {
 public:
  explicit SpriteHitTest(Engine& engine) : engine_(engine) {}
  // Adds every object whose sprite is drawn at the world point (world units), in no order.
  void ObjectsAt(Vec2 world, std::vector<SceneObject*>& out) const;

 private:
  Engine& engine_;
};

}  // namespace engine
