#pragma once
// SpriteHitTest: a world hit test over the drawn area of every active, enabled SpriteRenderer of
// the loaded scenes that has a picture. Rotated sprites are tested against their turned
// rectangle, not the box around it. Owned by the PressRouter.

#include "engine/input/WorldHitTest.h"

namespace engine {

class Engine;

class SpriteHitTest final : public WorldHitTest {
 public:
  explicit SpriteHitTest(Engine& engine) : engine_(engine) {}
  void ObjectsAt(Vec2 world, std::vector<SceneObject*>& out) const override;

 private:
  Engine& engine_;
};

}  // namespace engine
