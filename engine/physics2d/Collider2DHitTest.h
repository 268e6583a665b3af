#pragma once
// Collider2DHitTest: which objects' 2D physics colliders (triggers and solid ones) of the engine's
// Physics2DWorld contain a world point, when there is a physics world; it never creates one. The
// PressRouter asks it for presses that land in the world.

#include <vector>

#include "engine/core/Vec.h"

namespace engine {

class Engine;
class SceneObject;

class Collider2DHitTest final {
 public:
  explicit Collider2DHitTest(Engine& engine) : engine_(engine) {}
  // Adds the object of every active, enabled collider at the world point (world units).
  void ObjectsAt(Vec2 world, std::vector<SceneObject*>& out) const;

 private:
  Engine& engine_;
};

}  // namespace engine
