#pragma once
// DragDrop: lets the player pick up a body of the 3D physics world with the pointer, pull it along
// in the x-y plane and let it fall again, and notices when the body has come to rest on a marked
// surface (one whose name contains "overlap"). It sits on the body's object, which needs a
// Rigidbody3D and a collider, and is driven entirely by its own Tick. Subclasses change what a
// press, a drag step and a drop do through the virtual operations; other scripts listen through
// dragAction and dropAction.

#include "engine/core/Callback.h"
#include "engine/core/LogOnce.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/input/GestureRecognizer.h"

namespace engine {
class Camera;
class Rigidbody3D;
}  // namespace engine

namespace game {

class DragDrop : public engine::SceneScript {
  ENGINE_COMPONENT(DragDrop)
  ENGINE_FIELDS
 public:
  using Action = engine::Callback<void(DragDrop&)>;

  // Only bodies on this layer can be picked up, through at most this many world units of ray.
  static constexpr int PICK_LAYER = 3;
  static constexpr float PICK_DISTANCE = 500.0f;
  // A free body at or below this speed (world units per second) is taken to be at rest, and a
  // marked surface within REST_PROBE_DISTANCE below it counts as the one it rests on.
  static constexpr float REST_SPEED = 0.1f;
  static constexpr float REST_PROBE_DISTANCE = 10.0f;

  // Run after every drag step and at every drop; either may be absent.
  Action dragAction;
  Action dropAction;

  // The body rests on a marked surface. Set once it is slow over one, cleared as soon as it moves
  // faster than REST_SPEED; resting over an unmarked surface leaves it as it was.
  bool isOnCar() const { return onCar; }

  // One drag step: the body's velocity becomes its distance from the point under the pointer, in
  // the x-y plane, so it closes in on the pointer and keeps its depth.
  virtual void OnDrag();

  template <class V>
  void Fields(V& v) {
    v("isOnCar", onCar);
    v("isDraing", isDraing);
    v("body", body);
  }

 protected:
  void OnCreate() override;
  // Stops dragging: gravity back on, and dropAction runs.
  virtual void OnDrop();
  // Starts dragging: gravity off until the drop.
  virtual void OnDown();
  void Tick() override;

  bool isDraing = false;
  engine::Ref<engine::Rigidbody3D> body;

 private:
  engine::Camera* MainCamera();
  void CheckRest(engine::Rigidbody3D& rigidbody);

  bool onCar = false;
  engine::GestureRecognizer gestures_;
  engine::LogOnce noCameraLog;
};

}  // namespace game
