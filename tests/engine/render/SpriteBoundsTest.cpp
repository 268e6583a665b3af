/*
 * Checks the geometry that sprite renderers compute, without drawing anything. A table of cases
 * sets pivot, position, turn, scale and flip on a 1 x 2 unit sprite, then compares two results:
 * Bounds, the upright box around the sprite, and WorldShape, the quad with its turn and mirroring
 * kept apart. Separate tests cover a diagonal turn, a parent's transform and renderers with
 * nothing to show.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace rendertest {
namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

struct BoundsCase {
  const char* name;
  // A fraction of the sprite's size: {0, 0} is the lower left corner and {0.5, 0.5} the centre.
  Vec2 pivot;
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
  bool flipX;
  // Lower left corner and size in world units. A quarter turn about the corner at (1, 2) sends the
  // width of 1 upwards and the height of 2 to the left, which gives {-1, 2, 2, 1}.
  Rect expected;
  // The mirroring left after flip, scale and turn are combined. A flip and a negative x scale
  // cancel out, and a half turn about y counts as a mirroring with a rotation of 0.
  bool expectFlipX;
  bool expectFlipY;
  float expectRotation;
};

// A 100 x 200 pixel sprite is 1 x 2 world units.
const BoundsCase kCases[] = {
    {"CentrePivot",
     {0.5f, 0.5f},
     {1, 2, 0},
     {},
     {1, 1, 1},
     false,
     {0.5f, 1, 1, 2},
     false,
     false,
     0},
    {"CornerPivot", {0, 0}, {1, 2, 0}, {}, {1, 1, 1}, false, {1, 2, 1, 2}, false, false, 0},
    {"FlipMirrorsAboutThePivot",
     {0, 0},
     {1, 2, 0},
     {},
     {1, 1, 1},
     true,
     {0, 2, 1, 2},
     true,
     false,
     0},
    {"Scaled", {0.5f, 0.5f}, {1, 2, 0}, {}, {2, 3, 1}, false, {0, -1, 2, 6}, false, false, 0},
    {"NegativeScaleMirrors",
     {0, 0},
     {1, 2, 0},
     {},
     {-1, 1, 1},
     false,
     {0, 2, 1, 2},
     true,
     false,
     0},
    {"FlipAndNegativeScaleCancel",
     {0, 0},
     {1, 2, 0},
     {},
     {-1, 1, 1},
     true,
     {1, 2, 1, 2},
     false,
     false,
     0},
    {"NegativeYScaleMirrorsVertically",
     {0, 0},
     {1, 2, 0},
     {},
     {1, -1, 1},
     false,
     {1, 0, 1, 2},
     false,
     true,
     0},
    {"QuarterTurnAboutCornerPivot",
     {0, 0},
     {1, 2, 0},
     {0, 0, 90},
     {1, 1, 1},
     false,
     {-1, 2, 2, 1},
     false,
     false,
     90},
    {"HalfTurnAboutYMirrors",
     {0, 0},
     {1, 2, 0},
     {0, 180, 0},
     {1, 1, 1},
     false,
     {0, 2, 1, 2},
     true,
     false,
     0},
};

// SceneFixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SpriteBounds : public SceneFixture, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(SpriteBounds, FollowPivotScaleRotationAndMirroring) {
  const BoundsCase& c = GetParam();
  auto texture = SolidTexture(100, 200, kRed);
  auto sprite = engine::Sprite::Create(texture, {0, 0, 100, 200}, c.pivot);
  engine::SceneObject& object = AddSprite("S", sprite, c.position);
  object.GetTransform().SetLocalEulerAngles(c.euler);
  object.GetTransform().SetLocalScale(c.scale);
  auto* renderer = object.GetComponent<engine::SpriteRenderer>();
  renderer->flipX = c.flipX;

  const Rect bounds = renderer->Bounds();
  EXPECT_NEAR(bounds.x, c.expected.x, 1e-4f);
  EXPECT_NEAR(bounds.y, c.expected.y, 1e-4f);
  EXPECT_NEAR(bounds.width, c.expected.width, 1e-4f);
  EXPECT_NEAR(bounds.height, c.expected.height, 1e-4f);

  const engine::QuadShape shape = renderer->WorldShape();
  EXPECT_EQ(shape.flipX, c.expectFlipX);
  EXPECT_EQ(shape.flipY, c.expectFlipY);
  EXPECT_NEAR(shape.rotationDegrees, c.expectRotation, 1e-3f);
  // The shape's position is the pivot and not the corner of the box: a flipped sprite at (1, 2)
  // keeps that position while its box starts at x = 0.
  EXPECT_EQ(shape.position, c.position.xy());
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteBounds, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using SpriteBoundsTest = SceneFixture;

TEST_F(SpriteBoundsTest, DiagonalTurnWidensTheBox) {
  auto sprite = engine::Sprite::FromTexture(SolidTexture(100, 100, kRed));
  engine::SceneObject& object = AddSprite("S", sprite, {0, 0, 0});
  object.GetTransform().SetLocalEulerAngles({0, 0, 45});
  const Rect bounds = object.GetComponent<engine::SpriteRenderer>()->Bounds();
  EXPECT_NEAR(bounds.width, std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(bounds.x, -std::sqrt(2.0f) / 2, 1e-4f);
}

// The child's offset (1, 0) is scaled to (2, 0), turned to (0, 2) and moved by the parent's (1,
// 0), which gives (1, 2).
TEST_F(SpriteBoundsTest, ParentsScaleAndRotateTheirChildren) {
  auto sprite = engine::Sprite::FromTexture(SolidTexture(100, 100, kRed));
  engine::SceneObject& parent = scene->CreateObject("Parent");
  parent.GetTransform().SetLocalPosition({1, 0, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent.GetTransform().SetLocalScale({2, 2, 1});
  engine::SceneObject& child = AddSprite("Child", sprite, {1, 0, 0}, 0, &parent);
  const auto* renderer = child.GetComponent<engine::SpriteRenderer>();
  const engine::QuadShape shape = renderer->WorldShape();
  EXPECT_NEAR(shape.position.x, 1.0f, 1e-4f);
  EXPECT_NEAR(shape.position.y, 2.0f, 1e-4f);
  EXPECT_NEAR(shape.size.x, 2.0f, 1e-4f);
  EXPECT_NEAR(shape.rotationDegrees, 90.0f, 1e-3f);
}

TEST_F(SpriteBoundsTest, NoSpriteOrADestroyedTextureHasNoPicture) {
  engine::SceneObject& object = AddSprite("S", nullptr, {3, 4, 0});
  auto* renderer = object.GetComponent<engine::SpriteRenderer>();
  EXPECT_FALSE(renderer->HasPicture());
  // Without a sprite the box has no size but still sits at the object's position.
  EXPECT_EQ(renderer->Bounds(), (Rect{3, 4, 0, 0}));
  auto texture = SolidTexture(10, 10, kRed);
  renderer->sprite = engine::Sprite::FromTexture(texture);
  EXPECT_TRUE(renderer->HasPicture());
  // The sprite still refers to the texture, so HasPicture must look at the texture's state and not
  // just for a sprite.
  texture->Destroy();
  EXPECT_FALSE(renderer->HasPicture());
}

}  // namespace
}  // namespace rendertest
