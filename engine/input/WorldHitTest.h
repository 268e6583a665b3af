#pragma once
// WorldHitTest: answers which world objects contain a world point (world units). The PressRouter
// asks every registered hit test when the pointer goes down outside the interface; each adds the
// objects it knows (the object that carries the shape, not its handler) in any order.
// Hit tests are borrowed by the router and must remove themselves before they die.

#include <vector>

#include "engine/core/Vec.h"

namespace engine {

class SceneObject;

class WorldHitTest {
 public:
  virtual ~WorldHitTest() = default;
  virtual void ObjectsAt(Vec2 world, std::vector<SceneObject*>& out) const = 0;
};

}  // namespace engine
