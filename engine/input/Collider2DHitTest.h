#pragma once
// Collider2DHitTest: a world hit test over the 2D physics colliders (triggers and solid ones) of
// the engine's Physics2DWorld, when there is one. It never creates the physics world. Owned by
// the PressRouter.

#include "engine/input/WorldHitTest.h"

namespace engine {

class Engine;

class Collider2DHitTest final : public WorldHitTest {
 public:
  explicit Collider2DHitTest(Engine& engine) : engine_(engine) {}
  void ObjectsAt(Vec2 world, std::vector<SceneObject*>& out) const override;

 private:
  Engine& engine_;
};

}  // namespace engine
