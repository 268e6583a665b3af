#include "game/dragdrop/DragDrop.h"

#include <string>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/RaycastHit.h"
#include "engine/physics3d/Rigidbody3D.h"
#include "engine/render/Camera.h"

namespace game {
namespace {

constexpr const char* MARKED_SURFACE = "overlap";

}  // namespace

void DragDrop::OnCreate() {
  body = GetComponent<engine::Rigidbody3D>();
  if (!body) {
    engine::Log::Warning("DragDrop on '" + Object().Name() +
                         "' has no Rigidbody3D; it cannot be dragged");
  }
}

void DragDrop::Tick() {
  engine::Rigidbody3D* rigidbody = body.Get();
  if (!rigidbody)
    return;
  // Only the plain press and release: the drag is the hold of a press that landed on the body.
  const engine::GestureRecognizer::Frame& input = gestures_.Read(GetPointer(), {});
  if (input.pressed) {
    engine::Camera* camera = MainCamera();
    if (!camera)
      return;
    const engine::Ray ray = camera->ScreenPointToRay(input.position);
    engine::RaycastHit hit;
    // Only the nearest body on the pick layer counts, so one in front shields this one.
    if (GetEngine().Get<engine::Physics3DWorld>().Raycast(ray.origin, ray.direction, hit,
                                                          PICK_DISTANCE, 1 << PICK_LAYER) &&
        hit.object == &Object()) {
      OnDown();
    }
  } else if (input.released) {
    if (isDraing)
      OnDrop();
    isDraing = false;
  } else if (!isDraing) {
    CheckRest(*rigidbody);
  } else {
    OnDrag();
  }
}

void DragDrop::CheckRest(engine::Rigidbody3D& rigidbody) {
  if (rigidbody.Velocity().Length() > REST_SPEED) {
    onCar = false;
    return;
  }
  // The ray starts at the body's own position, so the hit may be the body itself; that, like a
  // miss, leaves onCar unchanged.
  engine::RaycastHit hit;
  if (GetEngine().Get<engine::Physics3DWorld>().Raycast(
          GetTransform().Position(), {0.0f, -1.0f, 0.0f}, hit, REST_PROBE_DISTANCE) &&
      hit.object != &Object() && hit.object->Name().find(MARKED_SURFACE) != std::string::npos) {
    onCar = true;
  }
}

void DragDrop::OnDown() {
  isDraing = true;
  if (engine::Rigidbody3D* rigidbody = body.Get())
    rigidbody->SetUseGravity(false);
}

void DragDrop::OnDrag() {
  engine::Rigidbody3D* rigidbody = body.Get();
  engine::Camera* camera = MainCamera();
  if (!rigidbody || !camera)
    return;
  // The camera is orthographic, so the point under the pointer is the same at every depth: the
  // body is pulled across the view and keeps its own depth.
  const engine::Vec3 target = camera->ScreenToWorld(GetPointer().Position());
  const engine::Vec3 position = GetTransform().Position();
  // A body at (2, 1) with the pointer at (5, 3) gets velocity (3, 2, 0), which shrinks as it gets
  // closer. The zero also stops any drift in depth.
  rigidbody->SetVelocity({target.x - position.x, target.y - position.y, 0.0f});
  if (dragAction)
    dragAction(*this);
}

// The velocity of the last drag step is left alone, so a body released while moving flies on under
// gravity.
void DragDrop::OnDrop() {
  isDraing = false;
  if (engine::Rigidbody3D* rigidbody = body.Get())
    rigidbody->SetUseGravity(true);
  if (dropAction)
    dropAction(*this);
}

ENGINE_FIELDS_OF(DragDrop)

engine::Camera* DragDrop::MainCamera() {
  engine::Camera* camera = engine::Camera::Main(GetEngine());
  if (!camera)
    noCameraLog.Warning("DragDrop on '" + Object().Name() +
                        "': no main camera, so the pointer cannot reach the body");
  return camera;
}

}  // namespace game
