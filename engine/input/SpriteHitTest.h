#pragma once
// SpriteHitTest: a world hit test over the drawn shape of every active, enabled SpriteRenderer of
// the loaded scenes that has a picture: a point counts where the picture is not transparent (its
// sprite's alpha mask), through the same world matrix the renderer draws with, so turned, mirrored
// and stretched sprites are hit where they are seen. Owned by the PressRouter.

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
