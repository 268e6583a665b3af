#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "UiFixture.h"
#include "engine/core/InputEvent.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace enginetest {
namespace {

class DrawItemsTest : public UiFixture {
 protected:
  // Every call builds a new frame and returns a reference to its list, so read what you need from
  // one frame before asking for the next.
  const engine::DrawList& Frame() { return engine.Get<engine::Renderer>().BuildFrame(); }
};

TEST_F(DrawItemsTest, GraphicsDrawInHierarchyOrderInScreenPixels) {
  // The canvas keeps a height of 720 units, so this window has 1080 / 720 = 1.5 pixels per unit:
  // the 200 unit picture becomes 300 pixels and the 48 unit font 72.
  engine.SetScreenSize({1920, 1080});
  auto texture = engine::Texture::Create(64, 32);
  auto sprite = engine::Sprite::Create(texture, {0, 0, 64, 32}, {0.5f, 0.5f});
  auto& back = MakeRect(*canvasObject, "back",
                        {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  back.Object().AddComponent<engine::Image>().color = engine::Color::Hex(0x1E1E28, 0.6f);
  auto& picture = MakeRect(back.Object(), "picture", {.sizeDelta = {200, 200}});
  auto& image = picture.Object().AddComponent<engine::Image>(sprite);
  auto& label = MakeRect(back.Object(), "label", {.sizeDelta = {300, 60}});
  auto& text = label.Object().AddComponent<engine::Text>("Boss Dash");
  text.fontSize = 48;

  const engine::DrawList* list = &Frame();
  // The parent comes first and then its children in the order they were made: back, picture,
  // label.
  ASSERT_EQ(list->items.size(), 3u);
  const auto& dim = std::get<engine::DrawQuad>(list->items[0].shape);
  EXPECT_EQ(dim.texture, nullptr);
  EXPECT_EQ(dim.size, (engine::Vec2{1920, 1080}));
  const auto& pic = std::get<engine::DrawQuad>(list->items[1].shape);
  EXPECT_EQ(pic.texture, texture);
  EXPECT_EQ(pic.source, (engine::Rect{0, 0, 64, 32}));
  EXPECT_EQ(pic.size, (engine::Vec2{300, 300}));
  const auto& words = std::get<engine::DrawText>(list->items[2].shape);
  EXPECT_EQ(words.text, "Boss Dash");
  EXPECT_FLOAT_EQ(words.fontSize, 72.0f);
  ExpectRectNear(words.rect, label.ScreenRect());
  EXPECT_FALSE(list->items[2].clip.has_value());

  // Keeping the picture's shape fits 64 x 32 inside 300 x 300, centred.
  image.aspect = engine::ImageAspect::Preserve;
  list = &Frame();
  const auto& fitted = std::get<engine::DrawQuad>(list->items[1].shape);
  EXPECT_EQ(fitted.size, (engine::Vec2{300, 150}));
  // At full width the height is 300 * 32 / 64 = 150, which leaves 150 pixels over, 75 on each
  // side.
  EXPECT_NEAR(fitted.position.y, picture.ScreenRect().y + 75, 1e-3f);

  // An inactive child draws nothing; a destroyed texture draws nothing.
  label.Object().SetActive(false);
  // The test and the sprite still hold the texture, so the picture vanishes because the texture
  // was destroyed, not because its pointer became null. Only the backdrop, which has no texture,
  // is left.
  texture->Destroy();
  EXPECT_EQ(Frame().items.size(), 1u);
}

TEST_F(DrawItemsTest, AMaskClipsItsObjectAndEverythingUnderIt) {
  auto& frame = MakeRect(*canvasObject, "frame", {.sizeDelta = {400, 40}});
  frame.Object().AddComponent<engine::RectMask>();
  frame.Object().AddComponent<engine::Image>();
  auto& fill = MakeRect(frame.Object(), "fill",
                        {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  fill.Object().AddComponent<engine::Image>();
  // The fill is 400 wide, so a shift of 300 leaves 100 units inside the frame. It must still be
  // drawn whole, with the clip doing the cutting.
  fill.Object().GetTransform().SetLocalPosition({-300, 0, 0});  // slid mostly out to the left
  auto& outside = MakeRect(*canvasObject, "outside", {.anchoredPosition = {0, 200}});
  outside.Object().AddComponent<engine::Image>();

  const engine::DrawList& list = Frame();
  ASSERT_EQ(list.items.size(), 3u);
  // Item 0 is the image on the masked object itself, item 1 the fill below it; both carry the
  // frame's rectangle as their clip.
  for (int i : {0, 1}) {
    ASSERT_TRUE(list.items[i].clip.has_value()) << i;
    ExpectRectNear(*list.items[i].clip, frame.ScreenRect());
  }
  EXPECT_FALSE(list.items[2].clip.has_value()) << "a sibling outside the mask was clipped";
  frame.Object().GetComponent<engine::RectMask>()->SetEnabled(false);
  EXPECT_FALSE(Frame().items[1].clip.has_value()) << "a disabled mask still clips";
}

TEST_F(DrawItemsTest, ScreenPointOfNamesTheVisiblePartOnly) {
  auto& window = MakeRect(*canvasObject, "window", {.sizeDelta = {200, 100}});  // 540..740
  window.Object().AddComponent<engine::RectMask>();
  auto& half = MakeRect(window.Object(), "half", {.anchoredPosition = {100, 0}});  // 690..790
  // Centred 400 to the right of 640, it spans 990..1090 and lies wholly beyond the window's right
  // edge at 740.
  auto& hidden = MakeRect(window.Object(), "hidden", {.anchoredPosition = {400, 0}});
  auto& free = MakeRect(*canvasObject, "free", {.anchoredPosition = {0, 200}});
  Step();
  auto& ui = engine.Get<engine::UiSystem>();
  auto halfPoint = ui.ScreenPointOf(half.Object());
  ASSERT_TRUE(halfPoint);
  // The mask cuts 690..790 down to 690..740, whose middle is 715; the unclipped centre would be
  // 740, right on the edge.
  EXPECT_NEAR(halfPoint->x, 715.0f, 1e-3f) << "not the centre of the visible 690..740";
  EXPECT_FALSE(ui.ScreenPointOf(hidden.Object())) << "a wholly hidden rectangle has no point";
  auto freePoint = ui.ScreenPointOf(free.Object());
  ASSERT_TRUE(freePoint);
  EXPECT_NEAR(freePoint->x, 640.0f, 1e-3f);
  // Half the height of 720 plus the offset of 200: y grows upwards here.
  EXPECT_NEAR(freePoint->y, 560.0f, 1e-3f);
}

TEST_F(DrawItemsTest, RawImagesDrawTheirUvRectangle) {
  auto texture = engine::Texture::Create(200, 100);
  auto& r = MakeRect(*canvasObject, "video", {.sizeDelta = {320, 180}});
  auto& raw = r.Object().AddComponent<engine::RawImage>(texture);
  // The right half of the texture, in fractions of its size. For 200 x 100 texels that is x = 0.5
  // * 200 = 100 and a width of 100, over the full height.
  raw.uvRect = {0.5f, 0.0f, 0.5f, 1.0f};
  const auto& quad = std::get<engine::DrawQuad>(Frame().items.at(0).shape);
  EXPECT_EQ(quad.source, (engine::Rect{100, 0, 100, 100}));
  // The part of the texture chosen does not change the size on screen, which comes from the
  // rectangle alone.
  EXPECT_EQ(quad.size, (engine::Vec2{320, 180}));
}

TEST_F(DrawItemsTest, CanvasesDrawBySortingOrderAboveTheWorld) {
  auto& first = MakeRect(*canvasObject, "first", {});
  first.Object().AddComponent<engine::Image>().color = engine::Color::Hex(0xFF0000);
  auto& otherObject = scene->CreateObject("Other");
  // Made after the fixture's canvas but sorted below it, so creation order would give the opposite
  // result: green has to come first and red on top.
  otherObject.AddComponent<engine::Canvas>().sortingOrder = -1;
  auto& second = MakeRect(otherObject, "second", {});
  second.Object().AddComponent<engine::Image>().color = engine::Color::Hex(0x00FF00);
  const engine::DrawList& list = Frame();
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(std::get<engine::DrawQuad>(list.items[0].shape).color, engine::Color::Hex(0x00FF00));
  EXPECT_EQ(std::get<engine::DrawQuad>(list.items[1].shape).color, engine::Color::Hex(0xFF0000));
  // A canvas switched off draws nothing.
  otherObject.SetActive(false);
  // Only the red image of the fixture's canvas remains.
  EXPECT_EQ(Frame().items.size(), 1u);
}

// A list's card resting just past the edge of its view, at a scale that puts both edges between
// pixels (the title's hidden card in a 1024 x 768 window), draws nothing: the backends round the
// two to pixels each their own way, and the card's outline showed as a line along the edge. A card
// that reaches a pixel into the view still draws.
TEST_F(DrawItemsTest, AnElementOutsideItsClipDrawsNothingEvenAtFractionalEdges) {
  engine.SetScreenSize({1024, 768});
  auto& view = MakeRect(*canvasObject, "view", {.sizeDelta = {680, 100}});
  view.Object().AddComponent<engine::RectMask>();
  auto& inside = MakeRect(view.Object(), "inside", {.anchoredPosition = {0, 0}});
  inside.Object().AddComponent<engine::Image>();
  // Its left edge on the view's right edge: 340 + 50 from the view's centre.
  auto& past = MakeRect(view.Object(), "past", {.anchoredPosition = {390, 0}});
  past.Object().AddComponent<engine::Image>();
  ASSERT_NEAR(past.ScreenRect().x, view.ScreenRect().x + view.ScreenRect().width, 1e-3f);
  ASSERT_NE(std::fmod(past.ScreenRect().x, 1.0f), 0.0f) << "the edge should lie between pixels";
  EXPECT_EQ(Frame().items.size(), 1u) << "only the card inside the view draws";

  past.SetAnchoredPosition({389, 0});
  EXPECT_EQ(Frame().items.size(), 2u) << "a card a pixel into the view draws";
}

// The focus ring shows where the keys have put the focus, and only while the player uses the keys:
// a press or a move of the mouse hides it, without moving the focus, and the next key shows it
// again on the same button. Keys and the gamepad's buttons count alike.
TEST_F(DrawItemsTest, TheFocusRingHidesWhileThePointerIsUsedAndComesBackWithAKey) {
  auto& left = MakeRect(*canvasObject, "left", {.anchoredPosition = {-200, 0}});
  left.Object().AddComponent<engine::Image>();
  auto& leftButton = left.Object().AddComponent<engine::Button>();
  auto& right = MakeRect(*canvasObject, "right", {.anchoredPosition = {200, 0}});
  right.Object().AddComponent<engine::Image>();
  right.Object().AddComponent<engine::Button>();
  auto& ui = engine.Get<engine::UiSystem>();
  const auto ringBars = [&] { return Frame().items.size() - 2; };
  using Kind = engine::InputEvent::Kind;
  const auto feed = [&](Kind kind, const char* name = "", engine::Vec2 at = {}) {
    engine.FeedInput({.kind = kind, .position = at, .name = name});
    Step();
  };

  feed(Kind::KeyDown, "left");
  ui.MoveFocus({});
  ui.MoveFocus({-1.0f, 0.0f});
  ASSERT_EQ(ui.FocusedButton(), &leftButton);
  EXPECT_TRUE(ui.FocusRingShown());
  EXPECT_EQ(ringBars(), 4u) << "the ring's four sides";

  struct Case {
    const char* name;
    Kind hide;
    Kind show;
    const char* key;
  } cases[] = {{"mouse press, key", Kind::PointerDown, Kind::KeyDown, "down"},
               {"mouse move, gamepad", Kind::PointerMove, Kind::ButtonDown, "dpdown"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    feed(c.hide, "", {10.0f, 10.0f});
    feed(Kind::PointerUp, "", {10.0f, 10.0f});
    EXPECT_FALSE(ui.FocusRingShown());
    EXPECT_EQ(ringBars(), 0u);
    EXPECT_EQ(ui.FocusedButton(), &leftButton) << "the focus itself stays";
    feed(c.show, c.key);
    EXPECT_TRUE(ui.FocusRingShown());
    EXPECT_EQ(ringBars(), 4u);
  }
  // Pointer gestures the game makes itself (keys turned into taps) are not the mouse.
  engine.GetPointer().Press({10.0f, 10.0f});
  Step();
  EXPECT_TRUE(ui.FocusRingShown());
}

}  // namespace
}  // namespace enginetest
