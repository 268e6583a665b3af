#pragma once
// Physics3DWorld: the 3D physics of one engine, over Bullet: rigid bodies, box colliders and ray
// casts filtered by layer. It steps once per fixed step (after every script's FixedTick) and then
// writes dynamic bodies back to their transforms. Created on first use by
// engine.Get<Physics3DWorld>(); components register themselves while active. Bodies never sleep,
// so a resting body notices a surface moved away under it.

#include <limits>
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/core/Vec.h"
#include "engine/physics3d/RaycastHit.h"

namespace engine {

class Collider3D;
class Engine;
class Rigidbody3D;

struct Physics3DWorldDef {
  Vec3 gravity{0.0f, -9.81f, 0.0f};
};

class Physics3DWorld final : public EngineModule {
 public:
  // Objects on this layer are skipped by ray casts with the default mask.
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
  static constexpr int AllLayers = ~0;

  explicit Physics3DWorld(Engine& engine);
  Physics3DWorld(Engine& engine, Physics3DWorldDef def);
  ~Physics3DWorld() override;
  Physics3DWorld(const Physics3DWorld&) = delete;
  Physics3DWorld& operator=(const Physics3DWorld&) = delete;

  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);

  void FixedStep(float seconds) override;

  // Moves every body and collider to where its transform says now (steps and ray casts do this).
  void SyncTransforms();

  // Casts a ray from `origin` along `direction` (need not be unit length) for at most
  // `maxDistance` world units and reports the nearest collider whose object's layer is in
  // `layerMask` (bit n for layer n). Returns
  // false, leaving `hit` untouched, when nothing is hit or the input is unusable (logged).
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(),
               int layerMask = DefaultRaycastLayers);

 private:
  friend class Collider3D;
  friend class Rigidbody3D;
  struct Impl;

  void AddBody(Rigidbody3D& body);
  void RemoveBody(Rigidbody3D& body);
  void UpdateBodySettings(Rigidbody3D& body);
  void AddCollider(Collider3D& collider);
  void RemoveCollider(Collider3D& collider);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
