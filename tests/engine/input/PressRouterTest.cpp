#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Pointer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PressHandlers.h"
#include "engine/input/PressRouter.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

class PressRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Scenes().Registry().Register("T", [](engine::Scene&) {});
    scene = engine.Scenes().LoadSceneNow("T");
  }

  // A sprite `units` wide and high (at 100 texture pixels a unit) centred at `at`.
  SceneObject& MakeSprite(const std::string& name, Vec3 at, float units, int order,
                          SceneObject* parent = nullptr) {
    SceneObject& o = parent ? parent->CreateChild(name) : scene->CreateObject(name);
    o.GetTransform().SetLocalPosition(at);
    const int pixels = static_cast<int>(units * 100.0f);
    auto texture = engine::Texture::Create(pixels, pixels);
    // Presses count where the picture is drawn: make it opaque all over.
    for (engine::Rgba& p : texture->MutablePixels())
      p = {200, 80, 40, 255};
    auto& sprite = o.AddComponent<engine::SpriteRenderer>(engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(pixels), static_cast<float>(pixels)}, {0.5f, 0.5f}));
    sprite.sortingOrder = order;
    return o;
  }

  // Records the bound argument of every press that reaches `object`.
  engine::PressHandlers& Listen(SceneObject& object, int argument) {
    auto& handlers = object.AddComponent<engine::PressHandlers>(argument);
    handlers.onPress.Add(engine::Callback<void(int)>::From([this](int v) { heard.push_back(v); }));
    return handlers;
  }

  Vec2 ScreenOf(Vec2 world) {
    return engine.Get<engine::Renderer>().MainView().WorldToScreen(world);
  }
  void PressAt(Vec2 world) {
    engine.GetPointer().Press(ScreenOf(world));
    engine.Step(1.0 / 60);
  }
  void ReleaseAt(Vec2 world) {
    engine.GetPointer().Release(ScreenOf(world));
    engine.Step(1.0 / 60);
  }
  void TapAt(Vec2 world) {
    PressAt(world);
    ReleaseAt(world);
  }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
  std::vector<int> heard;
};

TEST_F(PressRouterTest, TheTopmostObjectUnderThePressGetsItsBoundArgument) {
  // Three overlapping squares: a (order 0) from x -1 to 1, b (order 5) from 0 to 2, c (order 2)
  // from 0.5 to 2.5.
  Listen(MakeSprite("a", {0, 0, 0}, 2, 0), 1);
  Listen(MakeSprite("b", {1, 0, 0}, 2, 5), 2);
  Listen(MakeSprite("c", {1.5f, 0, 0}, 2, 2), 3);
  struct Case {
    float x;
    std::vector<int> heard;
  };
  const Case cases[] = {{0.75f, {2}}, {2.25f, {3}}, {-0.5f, {1}}, {-3.0f, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    heard.clear();
    TapAt({c.x, 0});
    EXPECT_EQ(heard, c.heard);
  }
}

TEST_F(PressRouterTest, WorldObjectsAreListedTopmostFirst) {
  SceneObject& low = MakeSprite("low", {0, 0, 0}, 2, -3);
  SceneObject& first = MakeSprite("first", {0, 0, 0}, 2, 4);
  SceneObject& later = MakeSprite("later", {0, 0, 0}, 2, 4);
  SceneObject& high = MakeSprite("high", {0, 0, 0}, 2, 9);
  MakeSprite("elsewhere", {5, 0, 0}, 1, 20);
  auto& router = engine.Get<engine::PressRouter>();
  const std::vector<SceneObject*> expected{&high, &later, &first, &low};
  EXPECT_EQ(router.WorldObjectsAt(ScreenOf({0.2f, 0.2f})), expected);

  // With equal orders the one drawn later (later in the hierarchy) is on top.
  Listen(first, 1);
  Listen(later, 2);
  TapAt({0.2f, 0.2f});
  EXPECT_EQ(heard, std::vector<int>{2});
}

TEST_F(PressRouterTest, PressesGoUpToHandlersAndSkipObjectsWithout) {
  SceneObject& obstacle = scene->CreateObject("obstacle");
  Listen(obstacle, 7);
  MakeSprite("picture", {0, 0, 0}, 2, 1, &obstacle);
  // A decoration drawn above, with no handlers, does not swallow the press.
  MakeSprite("leaf", {0, 0, 0}, 1, 10);
  TapAt({0.1f, 0.1f});
  EXPECT_EQ(heard, std::vector<int>{7});

  // Switched-off handlers pass the press to the next object down.
  heard.clear();
  SceneObject& under = MakeSprite("under", {0, 0, 0}, 3, 0);
  Listen(under, 8);
  obstacle.GetComponent<engine::PressHandlers>()->SetEnabled(false);
  TapAt({0.1f, 0.1f});
  EXPECT_EQ(heard, std::vector<int>{8});
}

TEST_F(PressRouterTest, HandlersRunOnceOnThePressFrame) {
  Listen(MakeSprite("s", {0, 0, 0}, 1, 0), 4);
  PressAt({0, 0});
  EXPECT_EQ(heard, std::vector<int>{4});
  engine.Step(1.0 / 60);
  engine.Step(1.0 / 60);
  ReleaseAt({0, 0});
  EXPECT_EQ(heard, std::vector<int>{4});
  EXPECT_TRUE(engine.GetPointer().ReleasedThisFrame());
}

TEST_F(PressRouterTest, CollidersTakePressesAndSortByTheirSprite) {
  SceneObject& box = scene->CreateObject("box");
  box.GetTransform().SetLocalPosition({2, 1, 0});
  box.AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = {1, 1}});
  Listen(box, 11);
  TapAt({2.3f, 1.3f});
  EXPECT_EQ(heard, std::vector<int>{11});

  // A collider whose picture is drawn by a child is as high as that picture.
  heard.clear();
  Listen(MakeSprite("cover", {2, 1, 0}, 1, 3), 12);
  MakeSprite("boxPicture", {0, 0, 0}, 1, 6, &box);
  TapAt({2.3f, 1.3f});
  EXPECT_EQ(heard, std::vector<int>{11});
}

// An L-shaped picture, 2 x 2 units: drawn in its lower half and in its left half; the upper right
// quarter is clear.
std::shared_ptr<engine::Sprite> LShape() {
  auto texture = engine::Texture::Create(200, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      const bool drawn = y < 100 || x < 100;
      // Anti-aliased edge: a faint fringe just inside the clear quarter counts as clear.
      const std::uint8_t alpha = drawn ? 255 : (x < 104 ? 60 : 0);
      texture->SetPixel(x, y, {30, 30, 30, alpha});
    }
  }
  return engine::Sprite::Create(texture, {0, 0, 200, 200}, {0.5f, 0.5f});
}

TEST_F(PressRouterTest, WorldPressesCountOnlyWhereThePictureIsDrawn) {
  struct Case {
    const char* name;
    Vec3 parentScale;
    float parentTurn;
    float childTurn;
    Vec2 drawnLocal;  // a point of the L (sprite units from its middle) that must take the press
    Vec2 clearLocal;  // a point of the clear quarter that must not
  };
  const Case cases[] = {
      {"plain", {1, 1, 1}, 0, 0, {-0.5f, 0.5f}, {0.5f, 0.5f}},
      {"turned", {1, 1, 1}, 0, 90, {-0.5f, 0.5f}, {0.5f, 0.5f}},
      {"mirrored parent, turned child", {-1, 1, 1}, 0, 30, {-0.5f, 0.5f}, {0.5f, 0.5f}},
      {"stretched, turned parent", {2, 0.5f, 1}, 45, 0, {0.7f, -0.7f}, {0.7f, 0.7f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& parent = scene->CreateObject(std::string("parent ") + c.name);
    parent.GetTransform().SetLocalScale(c.parentScale);
    parent.GetTransform().SetLocalEulerAngles({0, 0, c.parentTurn});
    SceneObject& child = parent.CreateChild("L");
    child.GetTransform().SetLocalEulerAngles({0, 0, c.childTurn});
    child.AddComponent<engine::SpriteRenderer>(LShape());
    Listen(child, 1);
    const engine::Transform& t = child.GetTransform();
    heard.clear();
    TapAt(t.TransformPoint(Vec3(c.drawnLocal)).xy());
    EXPECT_EQ(heard, std::vector<int>{1});
    heard.clear();
    TapAt(t.TransformPoint(Vec3(c.clearLocal)).xy());
    TapAt(t.TransformPoint({0.03f, 0.5f, 0}).xy());  // the faint fringe
    TapAt(t.TransformPoint({1.2f, -0.5f, 0}).xy());  // beside the picture
    EXPECT_TRUE(heard.empty());
    // An automated click aims at the drawn part.
    const std::optional<Vec2> click = engine.ScreenPointOf(child);
    ASSERT_TRUE(click.has_value());
    heard.clear();
    engine.GetPointer().Press(*click);
    engine.Step(1.0 / 60);
    engine.GetPointer().Release(*click);
    engine.Step(1.0 / 60);
    EXPECT_EQ(heard, std::vector<int>{1});
    parent.Destroy();
    engine.Step(1.0 / 60);
  }
}

TEST_F(PressRouterTest, PressesFollowTheMainCamera) {
  SceneObject& cameraObject = scene->CreateObject("Main Camera");
  cameraObject.GetTransform().SetLocalPosition({10, 0, -10});
  cameraObject.AddComponent<engine::Camera>();
  Listen(MakeSprite("far", {10, 0, 0}, 1, 0), 5);
  // The view's centre is now world x 10.
  engine.GetPointer().Press({640, 360});
  engine.Step(1.0 / 60);
  EXPECT_EQ(heard, std::vector<int>{5});
}

TEST_F(PressRouterTest, InterfaceElementsOverTheWorldTakeThePressFirst) {
  Listen(MakeSprite("s", {0, 0, 0}, 4, 100), 1);
  SceneObject& canvasObject = scene->CreateObject("Canvas");
  canvasObject.AddComponent<engine::Canvas>();
  SceneObject& buttonObject = canvasObject.CreateChild("ButtonPlay");
  buttonObject.AddComponent<engine::RectTransform>().SetSizeDelta({200, 100});
  buttonObject.AddComponent<engine::Image>();
  auto& button = buttonObject.AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.Add(engine::Callback<void()>::From([&] { ++clicks; }));

  // The button sits at the screen's centre, over the sprite.
  TapAt({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(heard.empty());
  // A disabled button still covers the world.
  button.interactable = false;
  TapAt({0, 0});
  EXPECT_TRUE(heard.empty());
  // Beside the button the sprite answers.
  TapAt({1.8f, 0});
  EXPECT_EQ(heard, std::vector<int>{1});
}

}  // namespace
}  // namespace enginetest
