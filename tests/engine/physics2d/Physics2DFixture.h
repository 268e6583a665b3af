#pragma once
// Shared set-up for the 2D physics tests: one engine with one loaded scene, a script that records
// the physics events it hears, and a step helper that runs exact fixed steps.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneScript.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Contact2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace enginetest {

// Records every overlap and contact it hears, by the other object's name, and runs an optional
// reaction inside the handler.
class PhysicsRecorder final : public engine::SceneScript {
  ENGINE_COMPONENT(PhysicsRecorder)

 public:
  PhysicsRecorder() = default;
  PhysicsRecorder(const PhysicsRecorder&) = default;

  void OnOverlapBegin(engine::Collider2D& other) override {
    overlaps.push_back(other.Object().Name());
    if (onOverlap)
      onOverlap(other);
  }
  void OnContactBegin(const engine::Contact2D& contact) override {
    contactNames.push_back(contact.otherCollider->Object().Name());
    contacts.push_back(contact);
  }

  std::vector<std::string> overlaps;
  std::vector<std::string> contactNames;
  std::vector<engine::Contact2D> contacts;
  std::function<void(engine::Collider2D&)> onOverlap;
};

class Physics2DFixture : public ::testing::Test {
 protected:
  static constexpr double kFixedStep = 0.02;

  void SetUp() override {
    engine.Scenes().Registry().Register("T", [](engine::Scene&) {});
    scene = engine.Scenes().LoadSceneNow("T");
    ASSERT_NE(scene, nullptr);
  }

  engine::SceneObject& Make(const std::string& name, engine::Vec2 position) {
    engine::SceneObject& o = scene->CreateObject(name);
    o.GetTransform().SetPosition(engine::Vec3(position));
    return o;
  }

  // A dynamic body that gravity leaves alone.
  engine::Rigidbody2D& Floating(engine::SceneObject& o, engine::Vec2 velocity = {}) {
    return o.AddComponent<engine::Rigidbody2D>(
        engine::Rigidbody2DDef{.gravityScale = 0.0f, .velocity = velocity});
  }

  // Each frame of 0.02 s runs exactly one fixed step.
  void Steps(int count) {
    for (int i = 0; i < count; ++i)
      engine.Step(kFixedStep);
  }

  engine::Physics2DWorld& World() { return engine.Get<engine::Physics2DWorld>(); }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
};

namespace {
// Table cases print by their name (gtest would otherwise dump their bytes, padding included).
template <typename Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}
}  // namespace

}  // namespace enginetest
