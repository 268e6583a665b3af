#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace enginetest {
namespace {

using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Scenes().Registry().Register("S", [](engine::Scene&) {});
    scene = engine.Scenes().LoadSceneNow("S");
  }
  engine::Engine engine;
  engine::Scene* scene = nullptr;
};

TEST_F(TransformTest, WorldValuesComeThroughTheParentChain) {
  auto& parent = scene->CreateObject("p");
  parent.GetTransform().SetLocalPosition({2, 1, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent.GetTransform().SetLocalScale({2, 2, 1});
  auto& child = parent.CreateChild("c");
  child.GetTransform().SetLocalPosition({1, 0, 0});
  ExpectNear(child.GetTransform().Position(), {2, 3, 0});
  ExpectNear(child.GetTransform().EulerAngles(), {0, 0, 90});
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 1});

  child.GetTransform().SetPosition({0, 0, 0});
  ExpectNear(child.GetTransform().LocalPosition(), {-0.5f, 1.0f, 0});
  ExpectNear(child.GetTransform().Position(), {0, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlaceOrLocalValuesAsAsked) {
  auto& a = scene->CreateObject("a");
  a.GetTransform().SetLocalPosition({5, 0, 0});
  auto& b = scene->CreateObject("b");
  b.GetTransform().SetLocalPosition({1, 1, 0});
  b.SetParent(&a, engine::KeepPlace::World);
  ExpectNear(b.GetTransform().Position(), {1, 1, 0});
  ExpectNear(b.GetTransform().LocalPosition(), {-4, 1, 0});
  b.SetParent(nullptr, engine::KeepPlace::Local);
  ExpectNear(b.GetTransform().Position(), {-4, 1, 0});
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroToThreeSixty) {
  struct Case {
    Vec3 in, out;
  };
  const Case cases[] = {{{0, 0, -90}, {0, 0, 270}},
                        {{0, 0, 450}, {0, 0, 90}},
                        {{30, 0, 0}, {30, 0, 0}},
                        {{0, 180, 0}, {0, 180, 0}},
                        {{10, 20, 30}, {10, 20, 30}}};
  auto& o = scene->CreateObject("o");
  for (const Case& c : cases) {
    o.GetTransform().SetEulerAngles(c.in);
    ExpectNear(o.GetTransform().EulerAngles(), c.out);
  }
}

TEST_F(TransformTest, CannotParentUnderOwnDescendant) {
  auto& a = scene->CreateObject("a");
  auto& b = a.CreateChild("b");
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
}

}  // namespace
}  // namespace enginetest
