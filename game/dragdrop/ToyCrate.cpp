#include "game/dragdrop/ToyCrate.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Pointer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/RaycastHit.h"
#include "engine/physics3d/Rigidbody3D.h"
#include "engine/render/Camera.h"

namespace game {
namespace {

// How far below the crate its shadow is looked for, world units.
constexpr float SHADOW_PROBE_DISTANCE = 20.0f;
// The shadow lies a hair above the surface, as the ground shadows of the street's props do.
constexpr float SHADOW_LIFT = 0.02f;
// A crate whose middle is within this much of the surface, world units, has its full shadow
// whichever way it lies.
constexpr float SHADOW_FULL_HEIGHT = 1.0f;

engine::Vec3 Capped(engine::Vec3 v, float most) {
  const float length = v.Length();
  return length > most ? v * (most / length) : v;
}

}  // namespace

void ToyCrate::OnDrag() {
  engine::Rigidbody3D* rigidbody = body.Get();
  engine::Camera* camera = engine::Camera::Main(GetEngine());
  if (!rigidbody || !camera)
    return;
  const engine::Vec3 target = camera->ScreenToWorld(GetPointer().Position());
  const engine::Vec3 position = GetTransform().Position();
  // The whole distance by the next physics step, and not more: a step longer than the frame would
  // carry the crate past the pointer.
  const engine::Time& time = GetEngine().GetTime();
  const float rate = 1.0f / std::max(time.DeltaTime(), time.FixedDeltaTime());
  rigidbody->SetVelocity(Capped(
      {(target.x - position.x) * rate, (target.y - position.y) * rate, 0.0f}, MAX_DRAG_SPEED));
  if (dragAction)
    dragAction(*this);
}

void ToyCrate::OnDrop() {
  DragDrop::OnDrop();
  if (engine::Rigidbody3D* rigidbody = body.Get())
    rigidbody->SetVelocity(Capped(rigidbody->Velocity(), MAX_DROP_SPEED));
}

void ToyCrate::Tick() {
  DragDrop::Tick();
  PlaceShadow();
}

void ToyCrate::PlaceShadow() {
  engine::SceneObject* shadow = m_shadow.Get();
  if (!shadow)
    return;
  engine::Transform& at = shadow->GetTransform();
  if (!shadowScaleTaken) {
    shadowScale = at.LocalScale();
    shadowScaleTaken = true;
  }
  // Under the middle of the crate as it lies (its box, not its picture's centre), on the surface
  // below, the other crates left out: a crate held over another casts its shadow on the floor or
  // the truck, where the eye looks for it.
  const engine::Collider3D* box = GetComponent<engine::Collider3D>();
  const engine::Vec3 position = GetTransform().TransformPoint(box ? box->Center() : engine::Vec3{});
  engine::RaycastHit hit;
  const int surfaces = engine::Physics3DWorld::DefaultRaycastLayers & ~(1 << PICK_LAYER);
  if (!GetEngine().Get<engine::Physics3DWorld>().Raycast(position, {0.0f, -1.0f, 0.0f}, hit,
                                                         SHADOW_PROBE_DISTANCE, surfaces)) {
    shadow->SetActive(false);
    return;
  }
  shadow->SetActive(true);
  at.SetPosition({position.x, hit.point.y + SHADOW_LIFT, position.z});
  at.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  const float height = std::max(0.0f, hit.distance - SHADOW_FULL_HEIGHT);
  const float shrink =
      1.0f - (1.0f - MIN_SHADOW_SCALE) * std::min(1.0f, height / MAX_SHADOW_HEIGHT);
  at.SetLocalScale(shadowScale * shrink);
}

ENGINE_FIELDS_OF(ToyCrate)

}  // namespace game
