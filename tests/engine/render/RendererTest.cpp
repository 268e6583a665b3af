/*
 * Checks how the renderer turns scenes into a list of draw items: which sprites get in, in what
 * order, and at which place and size on the screen. Tests either step the engine and read the list
 * that reached the null backend, or call BuildFrame and look at its result directly. Sprites come
 * first in the list and the added sources follow by layer. Expected pixels assume the default 1280
 * x 720 screen, at 72 pixels a unit for a view 10 units tall.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/QuadGeometry.h"
#include "engine/render/null/NullRenderBackend.h"

namespace rendertest {
namespace {

using engine::DrawQuad;
using engine::Vec2;
using engine::Vec3;

// Names each drawn quad by its texture's debugging name.
std::vector<std::string> DrawnNames(const engine::DrawList& list) {
  std::vector<std::string> names;
  for (const auto& item : list.items) {
    if (const auto* quad = std::get_if<DrawQuad>(&item.shape)) {
      names.push_back(quad->texture ? quad->texture->name : "solid");
    } else {
      // std::get throws if the item is not a text either, so an unexpected shape fails the test
      // and is not passed over.
      names.push_back("text:" + std::get<engine::DrawText>(item.shape).text);
    }
  }
  return names;
}

std::shared_ptr<engine::Sprite> NamedSprite(const std::string& name, int w = 100, int h = 100) {
  auto texture = SolidTexture(w, h, kRed);
  // The name goes on the texture, which is where DrawnNames reads it.
  texture->name = name;
  return engine::Sprite::FromTexture(texture);
}

// Throws when the index is past the end or the item is not a quad. The reference points into the
// list, so read it before the next frame is built.
const DrawQuad& QuadAt(const engine::DrawList& list, std::size_t i) {
  return std::get<DrawQuad>(list.items.at(i).shape);
}

class RendererTest : public SceneFixture {
 protected:
  engine::NullRenderBackend& UseNullBackend() {
    auto backend = std::make_unique<engine::NullRenderBackend>();
    // Taken before the move, after which the local pointer no longer holds the backend.
    auto& ref = *backend;
    TheRenderer().SetBackend(std::move(backend));
    return ref;
  }
  engine::Renderer& TheRenderer() { return engine.Get<engine::Renderer>(); }
};

// An overlay that appends one text item so that draw order can be read back.
class LabelSource final : public engine::DrawSource {
 public:
  LabelSource(std::string label, int layer) : label_(std::move(label)), layer_(layer) {}
  int DrawLayer() const override { return layer_; }
  void AppendDrawItems(engine::DrawList& list) override {
    engine::DrawText text;
    text.text = label_;
    list.items.push_back({text, std::nullopt});
    // Runs once the source's own item is in the list, so a test can change the renderer's sources
    // in the middle of a frame.
    if (onAppend)
      onAppend();
  }
  std::function<void()> onAppend;

 private:
  std::string label_;
  int layer_;
};

TEST_F(RendererTest, DefaultBackendIsNullAndReceivesEveryFrame) {
  AddSprite("A", NamedSprite("a"), {0, 0, 0});
  auto* null = dynamic_cast<engine::NullRenderBackend*>(&TheRenderer().Backend());
  ASSERT_NE(null, nullptr);
  engine.Step(1.0 / 60);
  engine.Step(1.0 / 60);
  EXPECT_EQ(null->FramesBegun(), 2);
  EXPECT_EQ(null->FramesSubmitted(), 2);
  EXPECT_EQ(DrawnNames(null->LastList()), (std::vector<std::string>{"a"}));
  // A null backend pointer brings back a null backend object, so the renderer is never left
  // without one. The pointer taken above is not used after this.
  TheRenderer().SetBackend(nullptr);
  EXPECT_NE(dynamic_cast<engine::NullRenderBackend*>(&TheRenderer().Backend()), nullptr);
}

TEST_F(RendererTest, SortingOrderFirstThenSceneAndHierarchyOrder) {
  engine::SceneObject& parent = AddSprite("Parent", NamedSprite("parent"), {0, 0, 0}, 1);
  AddSprite("Child", NamedSprite("child"), {0, 0, 0}, 1, &parent);
  AddSprite("Back", NamedSprite("back"), {0, 0, 0}, -5);
  AddSprite("Front", NamedSprite("front"), {0, 0, 0}, 10);
  AddSprite("Sibling", NamedSprite("sibling"), {0, 0, 0}, 1);
  // Created last but drawn before "sibling": equal orders follow the hierarchy depth first, not
  // the order of creation.
  AddSprite("Nested", NamedSprite("nested"), {0, 0, 0}, 1, parent.Child(0));

  engine.Scenes().Registry().Register("Second", [](engine::Scene& s) {
    auto& o = s.CreateObject("Later");
    // Keeps the default sorting order of 0, so it lands between -5 and 1 although its scene was
    // loaded second.
    o.AddComponent<engine::SpriteRenderer>(NamedSprite("later-scene"));
  });
  engine.Scenes().LoadSceneNow("Second");

  auto& null = UseNullBackend();
  engine.Step(1.0 / 60);
  EXPECT_EQ(DrawnNames(null.LastList()),
            (std::vector<std::string>{"back", "later-scene", "parent", "child", "nested", "sibling",
                                      "front"}));
  // Moving an object to the end of its siblings changes only its place among equal orders.
  parent.SetParent(nullptr);
  // The parent was at the root already, and setting a null parent again moved it behind "sibling".
  // Its child and grandchild went with it, while "back" and "front" are held in place by their
  // orders.
  engine.Step(1.0 / 60);
  EXPECT_EQ(DrawnNames(null.LastList()),
            (std::vector<std::string>{"back", "later-scene", "sibling", "parent", "child", "nested",
                                      "front"}));
}

TEST_F(RendererTest, SkipsInactiveDisabledAndEmptyRenderers) {
  AddSprite("Shown", NamedSprite("shown"), {0, 0, 0});
  AddSprite("Hidden", NamedSprite("hidden"), {0, 0, 0}).SetActive(false);
  engine::SceneObject& inactiveParent = scene->CreateObject("InactiveParent");
  AddSprite("UnderHidden", NamedSprite("under-hidden"), {0, 0, 0}, 0, &inactiveParent);
  inactiveParent.SetActive(false);
  AddSprite("Disabled", NamedSprite("disabled"), {0, 0, 0})
      .GetComponent<engine::SpriteRenderer>()
      ->SetEnabled(false);
  AddSprite("Empty", nullptr, {0, 0, 0});
  auto destroyed = NamedSprite("destroyed");
  AddSprite("Destroyed", destroyed, {0, 0, 0});
  // The sprite is still assigned to its renderer; only the texture under it is gone.
  destroyed->GetTexture()->Destroy();
  // The default view reaches about 8.9 units to each side, so x = 100 is well outside it and the
  // sprite is culled.
  AddSprite("FarAway", NamedSprite("far-away"), {100, 0, 0});

  auto& null = UseNullBackend();
  engine.Step(1.0 / 60);
  EXPECT_EQ(DrawnNames(null.LastList()), (std::vector<std::string>{"shown"}));
  EXPECT_EQ(TheRenderer().SpritesDrawn(), 1u);
}

TEST_F(RendererTest, QuadsArePlacedThroughTheMainCamera) {
  engine::Camera& camera = AddCamera({0, 0, -10});
  auto sprite = engine::Sprite::Create(SolidTexture(100, 50, kRed), {0, 0, 100, 50}, {0.25f, 0});
  engine::SceneObject& object = AddSprite("S", sprite, {1, 1, 0});
  object.GetTransform().SetLocalEulerAngles({0, 0, 30});
  object.GetTransform().SetLocalScale({-2, 1, 1});
  object.GetComponent<engine::SpriteRenderer>()->color = {1, 0.5f, 0.25f, 0.5f};

  const DrawQuad& quad = QuadAt(TheRenderer().BuildFrame(), 0);
  // 72 screen pixels a unit at 1280 x 720; the sprite is 1 x 0.5 units, scaled 2 x 1.
  EXPECT_FLOAT_EQ(quad.position.x, 712.0f);
  EXPECT_FLOAT_EQ(quad.position.y, 432.0f);
  // The x scale of -2 is split into a positive size, 1 x 2 x 72 = 144, and the flipX flag. The
  // height is 0.5 x 72 = 36.
  EXPECT_NEAR(quad.size.x, 144.0f, 1e-3f);
  EXPECT_NEAR(quad.size.y, 36.0f, 1e-3f);
  EXPECT_EQ(quad.pivot, (Vec2{0.25f, 0}));
  EXPECT_NEAR(quad.rotationDegrees, 30.0f, 1e-3f);
  EXPECT_TRUE(quad.flipX);
  EXPECT_FALSE(quad.flipY);
  EXPECT_EQ(quad.source, (engine::Rect{0, 0, 100, 50}));
  EXPECT_EQ(quad.color, (engine::Color{1, 0.5f, 0.25f, 0.5f}));

  // A wider view halves every size; a moved camera moves everything the other way.
  camera.orthographicSize = 10.0f;
  camera.GetTransform().SetLocalPosition({1, 1, -10});
  // This builds the list again, so the earlier quad reference is not read past this point.
  const DrawQuad& moved = QuadAt(TheRenderer().BuildFrame(), 0);
  // The camera now stands at the object's x and y, so the pivot falls on the screen's centre. At
  // 36 pixels a unit the width is 2 x 36 = 72.
  EXPECT_FLOAT_EQ(moved.position.x, 640.0f);
  EXPECT_FLOAT_EQ(moved.position.y, 360.0f);
  EXPECT_NEAR(moved.size.x, 72.0f, 1e-3f);
  EXPECT_EQ(TheRenderer().LastFrame().clearColor, camera.backgroundColor);
}

TEST_F(RendererTest, SourcesFollowTheSpritesByLayerThenByAddOrder) {
  AddSprite("S", NamedSprite("sprite"), {0, 0, 0});
  LabelSource top("top", 10), first("first", 0), second("second", 0), low("low", -1);
  TheRenderer().AddSource(&top);
  TheRenderer().AddSource(&first);
  TheRenderer().AddSource(&second);
  TheRenderer().AddSource(&low);
  // Adding a source a second time changes nothing: the count stays at 4 and "low" appears once.
  TheRenderer().AddSource(&low);
  EXPECT_EQ(TheRenderer().SourceCount(), 4u);
  EXPECT_EQ(
      DrawnNames(TheRenderer().BuildFrame()),
      (std::vector<std::string>{"sprite", "text:low", "text:first", "text:second", "text:top"}));

  // A source removed by another one while the frame is built is not called any more.
  first.onAppend = [&] { TheRenderer().RemoveSource(&second); };
  // "low" and "first" run before "second", so the removal comes just ahead of its turn, and "top"
  // is still reached.
  EXPECT_EQ(DrawnNames(TheRenderer().BuildFrame()),
            (std::vector<std::string>{"sprite", "text:low", "text:first", "text:top"}));
  TheRenderer().RemoveSource(&top);
  TheRenderer().RemoveSource(&top);
  // "second" went through the hook and "top" just now, and removing "top" again has no effect, so
  // "low" and "first" are left.
  EXPECT_EQ(TheRenderer().SourceCount(), 2u);
}

TEST_F(RendererTest, NullSourceIsLoggedAndIgnored) {
  engine::LogCapture log;
  TheRenderer().AddSource(nullptr);
  EXPECT_EQ(TheRenderer().SourceCount(), 0u);
  EXPECT_TRUE(log.Contains("AddSource"));
}

TEST_F(RendererTest, SteadyFramesReuseTheListStorage) {
  for (int i = 0; i < 50; ++i)
    AddSprite("S", NamedSprite("s"), {0, 0, 0});
  // Only the address is kept. If it is the same after five more frames, the list was refilled in
  // place and not allocated anew.
  const auto* before = TheRenderer().BuildFrame().items.data();
  for (int i = 0; i < 5; ++i)
    engine.Step(1.0 / 60);
  EXPECT_EQ(TheRenderer().LastFrame().items.data(), before);
  EXPECT_EQ(TheRenderer().LastFrame().items.size(), 50u);
}

TEST_F(RendererTest, ScreenPointOfIsTheCentreOfTheDrawnBounds) {
  AddCamera({-1, 0, -10});
  auto sprite = engine::Sprite::Create(SolidTexture(100, 100, kRed), {0, 0, 100, 100}, {0, 0});
  engine::SceneObject& object = AddSprite("S", sprite, {2, 1, 0});
  const std::optional<Vec2> point = engine.ScreenPointOf(object);
  ASSERT_TRUE(point.has_value());
  // The pivot is the bottom-left corner, so the 1 x 1 sprite at (2, 1) has its centre at (2.5,
  // 1.5). Seen from the camera at x = -1 that is 3.5 units right and 1.5 up, or pixel (892, 468).
  EXPECT_NEAR(point->x, 640.0f + 3.5f * 72.0f, 1e-3f);
  EXPECT_NEAR(point->y, 360.0f + 1.5f * 72.0f, 1e-3f);
  // An object with nothing to draw has no bounds, so it gives no point.
  EXPECT_FALSE(engine.ScreenPointOf(scene->CreateObject("Plain")).has_value());
}

TEST(QuadGeometryTest, MirroredQuadKeepsItsPivotAndExtendsTheOtherWay) {
  engine::QuadShape shape{{100, 100}, {40, 20}, {0.25f, 0}, 0, false, false};
  // The pivot lies 0.25 x 40 = 10 pixels from the left side, so the frame starts at 90. Mirrored,
  // the other 30 pixels lie to the left and it starts at 70.
  EXPECT_EQ(engine::FrameOf(shape).rect, (engine::Rect{90, 100, 40, 20}));
  shape.flipX = true;
  EXPECT_EQ(engine::FrameOf(shape).rect, (engine::Rect{70, 100, 40, 20}));
  shape.flipY = true;
  // With the pivot on the bottom edge, a vertical flip puts the whole height below it: 100 - 20 =
  // 80.
  EXPECT_EQ(engine::FrameOf(shape).rect, (engine::Rect{70, 80, 40, 20}));
  shape = {{0, 0}, {2, 2}, {0.5f, 0.5f}, 90, false, false};
  const auto corners = engine::CornersOf(shape);
  // A positive angle turns counter-clockwise: the corner at (-1, -1) goes to (1, -1) after 90
  // degrees.
  EXPECT_NEAR(corners[0].x, 1.0f, 1e-5f);  // bottom-left turns to bottom-right
  EXPECT_NEAR(corners[0].y, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace rendertest
