/*
 * Checks that positions, turns and scales pass correctly through chains of parented objects, and
 * back again from world to local. Small cases use figures worked out on paper; longer chains, with
 * mirrors and uneven scales, are compared with a separate calculation that applies one level at a
 * time. The last test asks an object for its world values, changes something above it or its
 * parent, and compares the new answers with those of a freshly built copy. The tests start from an
 * empty scene and build their own objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"

namespace enginetest {
namespace {

using engine::Vec3;

// The tolerance is absolute and per axis, which suits the small coordinates used here. Angles are
// compared as plain numbers, so 0 and 360 would count as different.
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
  // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2), then moved by (2, 1)
  // to (2, 3).
  ExpectNear(child.GetTransform().Position(), {2, 3, 0});
  ExpectNear(child.GetTransform().EulerAngles(), {0, 0, 90});
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 1});

  // Setting a world place runs the parent's steps backwards: (0, 0) less (2, 1) is (-2, -1),
  // turned back by 90 degrees is (-1, 2), and divided by 2 is (-0.5, 1).
  child.GetTransform().SetPosition({0, 0, 0});
  ExpectNear(child.GetTransform().LocalPosition(), {-0.5f, 1.0f, 0});
  ExpectNear(child.GetTransform().Position(), {0, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlaceOrLocalValuesAsAsked) {
  auto& a = scene->CreateObject("a");
  a.GetTransform().SetLocalPosition({5, 0, 0});
  auto& b = scene->CreateObject("b");
  b.GetTransform().SetLocalPosition({1, 1, 0});
  // Keeping the world place rewrites the local one: 1 - 5 = -4 in x.
  b.SetParent(&a, engine::KeepPlace::World);
  ExpectNear(b.GetTransform().Position(), {1, 1, 0});
  ExpectNear(b.GetTransform().LocalPosition(), {-4, 1, 0});
  // Keeping the local values moves the object instead: (-4, 1) is now read without a parent, so it
  // becomes the world place.
  b.SetParent(nullptr, engine::KeepPlace::Local);
  ExpectNear(b.GetTransform().Position(), {-4, 1, 0});
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroToThreeSixty) {
  struct Case {
    Vec3 in, out;
  };
  // Whole turns are added or taken away: -90 + 360 = 270 and 450 - 360 = 90. Angles already in
  // range must come back unchanged, also when all three axes are turned.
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

// One object of a chain, from the root down.
struct Level {
  Vec3 position;
  float turn = 0.0f;  // degrees about z
  Vec3 scale{1, 1, 1};
};

// The world point of a child point through the chain, worked out by hand: each level scales, then
// turns, then moves, from the innermost outwards.
Vec3 ByHand(const std::vector<Level>& chain, Vec3 p) {
  // The chain is stored root first, hence the reverse walk. For the first case below, (1, 0) turns
  // by 30 to (0.866, 0.5), moves to (1.366, 0.5), is mirrored to (-1.366, 0.5) and moves to
  // (-0.366, 2.5).
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    p = Vec3::Scale(p, it->scale);
    const float r = it->turn * 3.14159265f / 180.0f;
    // Both new coordinates are computed from the old p before the assignment takes place, so no
    // temporary is needed.
    p = {p.x * std::cos(r) - p.y * std::sin(r), p.x * std::sin(r) + p.y * std::cos(r), p.z};
    p = p + it->position;
  }
  return p;
}

TEST_F(TransformTest, WorldMatricesChainParentTimesTranslationRotationScale) {
  struct Case {
    const char* name;
    std::vector<Level> chain;
    // A mirror on a parent reverses the turns below it: a child turned by 30 under a mirrored
    // parent reads 0 - 30, that is 330. An object's own mirror acts before its own turn and leaves
    // that turn as it is.
    float worldTurn;  // expected world rotation about z, degrees in [0, 360)
    Vec3 worldScale;  // expected signed world scale
  };
  const Case cases[] = {
      {"mirrored parent, turned child",
       {{{1, 2, 0}, 0, {-1, 1, 1}}, {{0.5f, 0, 0}, 30, {1, 1, 1}}},
       330,
       {-1, 1, 1}},
      {"mirrored in y, turned child",
       {{{0, 0, 0}, 0, {1, -1, 1}}, {{0, 0.5f, 0}, 40, {1, 1, 1}}},
       320,
       {1, -1, 1}},
      {"child mirrored by its own scale turns the plain way",
       {{{0, 0, 0}, 0, {1, 1, 1}}, {{0, 0, 0}, 30, {-1, 1, 1}}},
       30,
       {-1, 1, 1}},
      {"turned, mirrored and scaled parent",
       {{{2, -1, 0}, 90, {-2, 2, 1}}, {{1, 0, 0}, 20, {1, 1, 1}}},
       70,
       {-2, 2, 1}},
      {"non-uniform scale under a turned parent",
       {{{0, 0, 0}, 45, {1, 1, 1}}, {{1, 1, 0}, 0, {3, 0.5f, 1}}},
       45,
       {3, 0.5f, 1}},
      {"nested mirrors cancel",
       {{{0, 0, 0}, 0, {-1, 1, 1}}, {{1, 0, 0}, 0, {-1, 1, 1}}, {{0, 1, 0}, 25, {1, 1, 1}}},
       25,
       {1, 1, 1}},
      {"three mirrors in x and y",
       {{{0, 0, 0}, 10, {-1, 1, 1}},
        {{1, 0, 0}, 20, {1, -1, 1}},
        {{0, 1, 0}, 30, {-1.5f, 1.5f, 1}}},
       // x mirror flips the turns below it, the y mirror flips them back: 10 - 20 + 30.
       20,
       {1.5f, -1.5f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->CreateObject("root");
    // Null for the first level, which therefore becomes a root; each later level is created under
    // the one before it, and leaf ends as the innermost object.
    engine::SceneObject* parent = nullptr;
    engine::SceneObject* leaf = nullptr;
    for (const Level& level : c.chain) {
      engine::SceneObject& o = parent ? parent->CreateChild("c") : scene->CreateObject("c");
      o.GetTransform().SetLocalPosition(level.position);
      o.GetTransform().SetLocalEulerAngles({0, 0, level.turn});
      o.GetTransform().SetLocalScale(level.scale);
      parent = &o;
      leaf = &o;
    }
    const engine::Transform& t = leaf->GetTransform();
    // The origin shows the offset alone, the two unit points show each axis, and the last point
    // mixes both with a negative part.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{-0.7f, 2.5f, 0}}) {
      ExpectNear(t.TransformPoint(p), ByHand(c.chain, p));
      // Inverse round trips: world to local and back, both ways.
      ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p);
      // The way back exists because no level in these chains has a zero scale.
      ExpectNear(t.TransformPoint(t.InverseTransformPoint(p)), p);
      ExpectNear(t.InverseTransformVector(t.TransformVector(p)), p);
    }
    ExpectNear(t.Position(), ByHand(c.chain, {0, 0, 0}));
    // Offsets follow the matrix, mirrors included; directions too, at their own length.
    const Vec3 offset = ByHand(c.chain, {1, 0, 0}) - ByHand(c.chain, {0, 0, 0});
    ExpectNear(t.TransformVector({1, 0, 0}), offset);
    // The image of the x axis is rescaled to length 2, the length that went in, so scale affects
    // where a direction points but not how long it is.
    ExpectNear(t.TransformDirection({2, 0, 0}), offset * (2.0f / offset.Length()));
    ExpectNear(t.InverseTransformDirection(t.TransformDirection({0, 3, 0})), {0, 3, 0});
    EXPECT_NEAR(t.EulerAngles().z, c.worldTurn, 1e-3f);
    ExpectNear(t.LossyScale(), c.worldScale);
    // The rotation and scale rebuild the matrix's axes (no shear in these chains).
    const Vec3 rebuilt = t.Rotation().Rotate({c.worldScale.x, 0, 0});
    // For the first case, (-1, 0) turned by 330 degrees is (-0.866, 0.5), the same as the x axis
    // turned by 30 and then mirrored. Turn and signed scale must agree as a pair; a wrong sign in
    // one would show here.
    ExpectNear(rebuilt, t.TransformVector({1, 0, 0}));
    // Setting the world rotation it has changes nothing; setting another one is read back.
    const Vec3 before = t.LocalEulerAngles();
    leaf->GetTransform().SetRotation(t.Rotation());
    // remainder folds the difference into -180 to 180, so 359.9999 and 0 count as nearly equal.
    EXPECT_NEAR(std::remainder(leaf->GetTransform().LocalEulerAngles().z - before.z, 360.0f), 0.0f,
                1e-3f);
    // t refers to the leaf's own transform, so it reads back what is set through leaf. This must
    // also hold under mirrored parents, where the local turn needed runs the other way.
    leaf->GetTransform().SetEulerAngles({0, 0, 123});
    EXPECT_NEAR(t.EulerAngles().z, 123.0f, 1e-3f);
    leaf->GetTransform().SetPosition({4, -3, 0});
    ExpectNear(t.Position(), {4, -3, 0});
  }
}

TEST_F(TransformTest, AFlattenedParentGivesFiniteLocalValues) {
  auto& parent = scene->CreateObject("p");
  parent.GetTransform().SetLocalScale({0, 1, 1});
  auto& child = parent.CreateChild("c");
  child.GetTransform().SetLocalPosition({1, 2, 0});
  child.GetTransform().SetLocalEulerAngles({0, 0, 30});
  // The parent's zero scale wipes out the child's x of 1, while y passes through as 2.
  ExpectNear(child.GetTransform().Position(), {0, 2, 0});
  const Vec3 local = child.GetTransform().InverseTransformPoint({5, 5, 0});
  // World x holds no trace of the local x, so there is no true inverse. The test asks only that no
  // infinity or NaN comes out of a division by zero, not for a particular value.
  EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y));
  EXPECT_NEAR(child.GetTransform().EulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(TransformTest, CannotParentUnderOwnDescendant) {
  auto& a = scene->CreateObject("a");
  auto& b = a.CreateChild("b");
  // Accepting this would close a loop, a under b under a, and a walk up the parents would never
  // reach a root. The call must leave both links as they were.
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
}

// World values are kept between queries: a child asked once must not keep answering from before
// its parent (or an ancestor) moved, turned, scaled or changed. Each case is checked against a
// fresh copy of the final hierarchy that has never been asked, so the answers must be identical.
TEST_F(TransformTest, KeptWorldValuesFollowChangesAboveTheObject) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; each names
    // just the objects it changes.
    void (*change)(engine::SceneObject& grand, engine::SceneObject& parent,
                   engine::SceneObject& child, engine::SceneObject& other);
  };
  const std::vector<Case> cases = {
      {"parent moves",
       [](auto&, auto& p, auto&, auto&) {
         p.GetTransform().SetLocalPosition({4, -1, 2});
       }},
      {"parent turns",
       [](auto&, auto& p, auto&, auto&) {
         p.GetTransform().SetLocalEulerAngles({10, 20, 70});
       }},
      {"parent scales",
       [](auto&, auto& p, auto&, auto&) {
         p.GetTransform().SetLocalScale({-2, 3, 0.5f});
       }},
      {"parent placed in world",
       [](auto&, auto& p, auto&, auto&) {
         p.GetTransform().SetPosition({-3, 7, 1});
       }},
      {"grandparent turns",
       [](auto& g, auto&, auto&, auto&) {
         g.GetTransform().SetRotation(engine::Quaternion::Euler({0, 0, 45}));
       }},
      {"child reparented",
       [](auto&, auto&, auto& c, auto& o) { c.SetParent(&o, engine::KeepPlace::Local); }},
      {"parent reparented",
       [](auto&, auto& p, auto&, auto& o) { p.SetParent(&o, engine::KeepPlace::Local); }},
      {"parent made a root",
       [](auto&, auto& p, auto&, auto&) { p.SetParent(nullptr, engine::KeepPlace::Local); }},
  };
  // Gathers positions, angles, scale and mappings in both directions, so that a stale value of any
  // of these kinds shows up.
  auto ask = [](const engine::Transform& t) {
    return std::vector<Vec3>{t.Position(),
                             t.EulerAngles(),
                             t.LossyScale(),
                             t.TransformPoint({1, 2, 3}),
                             t.InverseTransformPoint({1, 2, 3}),
                             t.InverseTransformDirection({0, 1, 0})};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& other = scene->CreateObject("o");
    // The alternative parent has its own place, turn and mirrored scale, so moving an object under
    // it changes the answers clearly.
    other.GetTransform().SetLocalPosition({-5, 3, 0});
    other.GetTransform().SetLocalEulerAngles({0, 0, -30});
    other.GetTransform().SetLocalScale({1, -1, 2});
    auto& grand = scene->CreateObject("g");
    grand.GetTransform().SetLocalPosition({1, 2, 3});
    grand.GetTransform().SetLocalScale({2, 2, 2});
    auto& parent = grand.CreateChild("p");
    parent.GetTransform().SetLocalPosition({0, 1, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 15});
    auto& child = parent.CreateChild("c");
    child.GetTransform().SetLocalPosition({2, 0, 1});
    child.GetTransform().SetLocalEulerAngles({5, 0, 25});
    // The result is dropped on purpose: asking now makes the child keep its world values, which
    // the change must then outdate. Without this call the test could not catch a stale answer.
    ask(child.GetTransform());
    c.change(grand, parent, child, other);

    // The same hierarchy rebuilt from the final local values, never asked before.
    auto copyChain = [&](const engine::SceneObject& from, auto& self) -> engine::SceneObject& {
      // Climbs to the root first, then creates the copies on the way back down, so each copy has
      // its parent ready. The lambda receives itself as an argument because it cannot call itself
      // by name. It follows the parents as they are after the change.
      engine::SceneObject& to = from.Parent() ? self(*from.Parent(), self).CreateChild("copy")
                                              : scene->CreateObject("copy");
      to.GetTransform().CopyLocalFrom(from.GetTransform());
      return to;
    };
    const engine::SceneObject& fresh = copyChain(child, copyChain);
    const std::vector<Vec3> kept = ask(child.GetTransform());
    const std::vector<Vec3> expected = ask(fresh.GetTransform());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      // Exact comparison, with no tolerance: both chains hold the same local values and should go
      // through the same arithmetic, so even a tiny difference means an answer was reached another
      // way.
      EXPECT_EQ(kept[i].x, expected[i].x) << "value " << i;
      EXPECT_EQ(kept[i].y, expected[i].y) << "value " << i;
      EXPECT_EQ(kept[i].z, expected[i].z) << "value " << i;
    }
  }
}

}  // namespace
}  // namespace enginetest
