#include <gtest/gtest.h>

#include <variant>

#include "UiFixture.h"
#include "engine/core/Pointer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace enginetest {
namespace {

using engine::Vec2;

// Counts what one button reported.
struct Counts {
  int clicks = 0;
  int downs = 0;
  int ups = 0;
  void Watch(engine::Button& b) {
    b.onClick.Add(engine::Callback<void()>::From([this] { ++clicks; }));
    b.onPointerDown.Add(engine::Callback<void()>::From([this] { ++downs; }));
    b.onPointerUp.Add(engine::Callback<void()>::From([this] { ++ups; }));
  }
};

class ButtonTest : public UiFixture {
 protected:
  // A 200 x 100 button centred at canvas (x, y), with an image to take presses.
  engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name, Vec2 centre) {
    auto& rect = MakeRect(parent, name,
                          {.anchorMin = {0, 0},
                           .anchorMax = {0, 0},
                           .anchoredPosition = centre,
                           .sizeDelta = {200, 100}});
    rect.Object().AddComponent<engine::Image>();
    return rect.Object().AddComponent<engine::Button>();
  }
};

TEST_F(ButtonTest, AClickNeedsPressAndReleaseOnTheEnabledButton) {
  struct Case {
    const char* what;
    Vec2 press;
    Vec2 release;
    bool interactable;
    int clicks;
    int downs;
    int ups;
  };
  const Vec2 on{300, 200};
  const Vec2 alsoOn{380, 240};
  const Vec2 off{700, 500};
  const Case cases[] = {
      {"press and release on it", on, on, true, 1, 1, 1},
      {"moved within it before the release", on, alsoOn, true, 1, 1, 1},
      {"released off it", on, off, true, 0, 1, 1},
      {"pressed off it, released on it", off, on, true, 0, 0, 0},
      {"not interactable", on, on, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Button& button = MakeButton(*canvasObject, c.what, on);
    button.interactable = c.interactable;
    Counts counts;
    counts.Watch(button);
    Press(c.press);
    Move(c.release);
    Release(c.release);
    EXPECT_EQ(counts.clicks, c.clicks);
    EXPECT_EQ(counts.downs, c.downs);
    EXPECT_EQ(counts.ups, c.ups);
    button.Object().SetActive(false);
  }
}

TEST_F(ButtonTest, AButtonSwitchedOffBetweenPressAndReleaseIsNotClicked) {
  engine::Button& button = MakeButton(*canvasObject, "b", {300, 200});
  Counts counts;
  counts.Watch(button);
  Press({300, 200});
  button.interactable = false;
  Release({300, 200});
  EXPECT_EQ(counts.clicks, 0);
}

TEST_F(ButtonTest, TheTopmostElementTakesThePress) {
  // Later siblings draw on top.
  engine::Button& under = MakeButton(*canvasObject, "under", {300, 200});
  engine::Button& over = MakeButton(*canvasObject, "over", {350, 220});
  Counts underCounts, overCounts;
  underCounts.Watch(under);
  overCounts.Watch(over);
  Tap({340, 210});
  EXPECT_EQ(overCounts.clicks, 1);
  EXPECT_EQ(underCounts.clicks, 0);
  // Outside the upper one, the lower one answers.
  Tap({210, 160});
  EXPECT_EQ(underCounts.clicks, 1);

  // A disabled button on top still hides the one under it.
  over.interactable = false;
  Tap({340, 210});
  EXPECT_EQ(underCounts.clicks, 1);
  EXPECT_EQ(overCounts.clicks, 1);

  // A plain panel on top hides both; a text label (not a raycast target) hides nothing.
  auto& label =
      MakeRect(*canvasObject, "label",
               {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = {230, 180}});
  label.Object().AddComponent<engine::Text>("Play");
  Tap({210, 160});
  EXPECT_EQ(underCounts.clicks, 2);
  auto& panel = MakeRect(*canvasObject, "panel",
                         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  panel.Object().AddComponent<engine::Image>();
  Tap({210, 160});
  EXPECT_EQ(underCounts.clicks, 2);
}

TEST_F(ButtonTest, AHigherCanvasIsAboveAndPressesReachChildrenThroughTheirButton) {
  engine::Button& low = MakeButton(*canvasObject, "low", {300, 200});
  auto& topCanvasObject = scene->CreateObject("Top");
  auto& topCanvas = topCanvasObject.AddComponent<engine::Canvas>();
  topCanvas.sortingOrder = 5;
  canvas->sortingOrder = 1;
  engine::Button& high = MakeButton(topCanvasObject, "high", {300, 200});
  // A picture inside the button: a press on it goes up to the button.
  auto& icon = MakeRect(high.Object(), "icon", {.sizeDelta = {40, 40}});
  icon.Object().AddComponent<engine::Image>();
  Counts lowCounts, highCounts;
  lowCounts.Watch(low);
  highCounts.Watch(high);
  Tap({300, 200});
  EXPECT_EQ(highCounts.clicks, 1);
  EXPECT_EQ(lowCounts.clicks, 0);
  topCanvas.sortingOrder = 0;
  Tap({300, 200});
  EXPECT_EQ(lowCounts.clicks, 1);
}

TEST_F(ButtonTest, ClicksUseScreenPixelsOfAScaledCanvas) {
  engine.SetScreenSize({1920, 1080});
  engine::Button& button = MakeButton(*canvasObject, "b", {300, 200});
  Counts counts;
  counts.Watch(button);
  // Canvas (300, 200) is screen (450, 300); canvas (420, 200) is off the button.
  Tap({420, 200});
  EXPECT_EQ(counts.clicks, 0);
  Tap({450, 300});
  EXPECT_EQ(counts.clicks, 1);
  // Automation clicks by the object's on-screen centre.
  const auto centre = engine.ScreenPointOf(button.Object());
  ASSERT_TRUE(centre.has_value());
  Tap(*centre);
  EXPECT_EQ(counts.clicks, 2);
}

TEST_F(ButtonTest, ThePressStaysVisibleToScripts) {
  MakeButton(*canvasObject, "b", {300, 200});
  engine.GetPointer().Press({300, 200});
  Step();
  EXPECT_TRUE(engine.GetPointer().PressedThisFrame());
  EXPECT_TRUE(engine.GetPointer().IsHeld());
}

TEST_F(ButtonTest, AHeldButtonDrawsFourReferencePixelsLower) {
  engine.SetScreenSize({1920, 1080});
  engine::Button& button = MakeButton(*canvasObject, "b", {300, 200});
  auto& renderer = engine.Get<engine::Renderer>();
  auto quadY = [&]() {
    const engine::DrawList& list = renderer.BuildFrame();
    EXPECT_EQ(list.items.size(), 1u);
    return std::get<engine::DrawQuad>(list.items.at(0).shape).position.y;
  };
  const float resting = quadY();
  Press({450, 300});
  EXPECT_TRUE(button.IsHeldDown());
  EXPECT_NEAR(quadY(), resting - 4.0f * 1.5f, 1e-3f);
  // Dragged off the button, it rises again; back over it, it sinks.
  Move({900, 900});
  EXPECT_NEAR(quadY(), resting, 1e-3f);
  Move({450, 300});
  EXPECT_NEAR(quadY(), resting - 6.0f, 1e-3f);
  Release({450, 300});
  EXPECT_FALSE(button.IsHeldDown());
  EXPECT_NEAR(quadY(), resting, 1e-3f);
}

// A button that takes no presses (the privacy button while no privacy options are required) is
// drawn faded with everything on it, so that it does not look like one that does; buttons beside
// it keep their colours, and it looks as before once it takes presses again.
TEST_F(ButtonTest, AButtonThatTakesNoPressesDrawsFadedWithItsLabel) {
  engine::Button& button = MakeButton(*canvasObject, "b", {300, 200});
  MakeRect(button.Object(), "label", {}).Object().AddComponent<engine::Text>("Privacy options");
  MakeButton(*canvasObject, "beside", {700, 200});
  auto& renderer = engine.Get<engine::Renderer>();
  auto colours = [&]() {
    std::vector<engine::Color> out;
    for (const engine::DrawItem& item : renderer.BuildFrame().items)
      std::visit([&](const auto& shape) { out.push_back(shape.color); }, item.shape);
    return out;
  };
  const std::vector<engine::Color> normal = colours();
  ASSERT_EQ(normal.size(), 3u) << "the button, its label, the button beside it";
  button.interactable = false;
  const std::vector<engine::Color> faded = colours();
  ASSERT_EQ(faded.size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(faded[i].a, normal[i].a * 0.75f);
    EXPECT_LT(faded[i].r + faded[i].g + faded[i].b,
              normal[i].r + normal[i].g + normal[i].b + 1e-3f);
  }
  EXPECT_EQ(faded[2], normal[2]) << "the button beside it is untouched";
  button.interactable = true;
  EXPECT_EQ(colours(), normal);
}

}  // namespace
}  // namespace enginetest
