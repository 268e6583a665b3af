#pragma once
// Physics2DWorld: the 2D physics of one engine, over Box2D. World units are metres (100 pixels per
// unit on screen). It steps once per fixed step (after every script's FixedTick), then writes
// bodies back to their transforms, then delivers the overlap and contact events queued during the
// step. Handlers may destroy objects or switch colliders: an event whose collider has died, been
// switched off or is about to be destroyed is skipped.
//
// Created on first use by engine.Get<Physics2DWorld>(); components register themselves while
// active. Sleeping is off, so bodies at rest still notice colliders moved onto them.

#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Vec.h"

namespace engine {

class Collider2D;
class Engine;
class Rigidbody2D;

struct Physics2DWorldDef {
  Vec2 gravity{0.0f, -9.81f};
  int velocityIterations = 8;
  int positionIterations = 3;
};

class Physics2DWorld final : public EngineModule {
 public:
  static constexpr float PIXELS_PER_UNIT = 100.0f;

  explicit Physics2DWorld(Engine& engine);
  Physics2DWorld(Engine& engine, Physics2DWorldDef def);
  ~Physics2DWorld() override;
  Physics2DWorld(const Physics2DWorld&) = delete;
  Physics2DWorld& operator=(const Physics2DWorld&) = delete;

  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);

  void FixedStep(float seconds) override;

  // Moves every body and collider to where its transform says now. Steps and queries do this
  // themselves; call it only to read Box2D state between steps.
  void SyncTransforms();

  // Every active collider (trigger or solid) that contains the world point, in no set order.
  // Colliders moved through their transforms since the last step are found at their new place.
  std::vector<Collider2D*> OverlapPoint(Vec2 point);

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Impl;

  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void UpdateBodySettings(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
