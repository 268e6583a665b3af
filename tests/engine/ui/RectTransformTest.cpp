#include <gtest/gtest.h>

#include "UiFixture.h"

namespace enginetest {
namespace {

using engine::Rect;
using engine::Vec2;

struct Window {
  Vec2 screen;
  float scale;        // screen pixels per canvas unit: height / 720
  float canvasWidth;  // canvas units: width / scale
};

const Window kWindows[] = {
    {{1280.0f, 720.0f}, 1.0f, 1280.0f},
    {{1920.0f, 1080.0f}, 1.5f, 1280.0f},
    {{1000.0f, 800.0f}, 800.0f / 720.0f, 900.0f},
};

Rect Scaled(Rect r, float k) {
  return {r.x * k, r.y * k, r.width * k, r.height * k};
}

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, CanvasMatchesTheWindowHeight) {
  for (const Window& w : kWindows) {
    SCOPED_TRACE(w.screen.x);
    engine.SetScreenSize(w.screen);
    EXPECT_NEAR(canvas->ScaleFactor(), w.scale, 1e-5f);
    EXPECT_NEAR(canvas->Size().x, w.canvasWidth, 1e-3f);
    EXPECT_NEAR(canvas->Size().y, 720.0f, 1e-3f);
  }
}

// Each rectangle's canvas rectangle, as a function of the canvas width, at every window size.
TEST_F(RectTransformTest, StretchAndPointAnchorsAtThreeWindowSizes) {
  // Stretched over the canvas, inset 20 left, 30 bottom, 40 right, 50 top.
  auto& stretch = MakeRect(*canvasObject, "stretch", {.anchorMin = {0, 0}, .anchorMax = {1, 1}});
  stretch.SetOffsetMin({20, 30});
  stretch.SetOffsetMax({-40, -50});
  // Pinned to the upper-right corner by its own upper-right corner, 10 units in.
  auto& corner = MakeRect(*canvasObject, "corner",
                          {.anchorMin = {1, 1},
                           .anchorMax = {1, 1},
                           .pivot = {1, 1},
                           .anchoredPosition = {-10, -10},
                           .sizeDelta = {200, 100}});
  // Centred.
  auto& centre = MakeRect(*canvasObject, "centre", {.sizeDelta = {300, 80}});
  // A band along the bottom edge, 50 units in from each side.
  auto& band = MakeRect(*canvasObject, "band",
                        {.anchorMin = {0, 0},
                         .anchorMax = {1, 0},
                         .pivot = {0.5f, 0},
                         .anchoredPosition = {0, 15},
                         .sizeDelta = {-100, 200}});

  for (const Window& w : kWindows) {
    SCOPED_TRACE(w.screen.x);
    engine.SetScreenSize(w.screen);
    const float cw = w.canvasWidth;
    const Rect expectStretch{20, 30, cw - 60, 720 - 80};
    const Rect expectCorner{cw - 210, 720 - 110, 200, 100};
    const Rect expectCentre{cw / 2 - 150, 360 - 40, 300, 80};
    const Rect expectBand{50, 15, cw - 100, 200};
    ExpectRectNear(stretch.CanvasRect(), expectStretch);
    ExpectRectNear(corner.CanvasRect(), expectCorner);
    ExpectRectNear(centre.CanvasRect(), expectCentre);
    ExpectRectNear(band.CanvasRect(), expectBand);
    ExpectRectNear(stretch.ScreenRect(), Scaled(expectStretch, w.scale), 1e-2f);
    ExpectRectNear(corner.ScreenRect(), Scaled(expectCorner, w.scale), 1e-2f);
    EXPECT_NEAR(stretch.Width(), cw - 60, 1e-3f);
    EXPECT_NEAR(stretch.Height(), 640, 1e-3f);
    // The corner offsets read back as set, whatever the window.
    EXPECT_NEAR(stretch.OffsetMin().x, 20, 1e-4f);
    EXPECT_NEAR(stretch.OffsetMax().y, -50, 1e-4f);
  }
}

TEST_F(RectTransformTest, NestedRectanglesFollowTheirParent) {
  auto& panel = MakeRect(*canvasObject, "panel",
                         {.anchorMin = {0, 0},
                          .anchorMax = {1, 0},
                          .pivot = {0.5f, 0},
                          .anchoredPosition = {0, 15},
                          .sizeDelta = {-100, 200}});
  // Right-middle of the panel, 5 units in, pivot on its own right edge.
  auto& icon = MakeRect(panel.Object(), "icon",
                        {.anchorMin = {1, 0.5f},
                         .anchorMax = {1, 0.5f},
                         .pivot = {1, 0.5f},
                         .anchoredPosition = {-5, 0},
                         .sizeDelta = {50, 50}});
  // Fills the icon's upper half.
  auto& half = MakeRect(icon.Object(), "half",
                        {.anchorMin = {0, 0.5f}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  for (const Window& w : kWindows) {
    SCOPED_TRACE(w.screen.x);
    engine.SetScreenSize(w.screen);
    const float right = w.canvasWidth - 50;
    ExpectRectNear(icon.CanvasRect(), {right - 5 - 50, 15 + 100 - 25, 50, 50});
    ExpectRectNear(half.CanvasRect(), {right - 55, 115, 50, 25});
  }
  // A parent's local scale scales the children about the parent's pivot.
  engine.SetScreenSize({1280, 720});
  panel.GetTransform().SetLocalScale({2, 2, 1});
  const Rect p = panel.CanvasRect();
  EXPECT_NEAR(p.width, 2 * 1180, 1e-3f);
  EXPECT_NEAR(p.y, 15, 1e-3f);
  ExpectRectNear(icon.CanvasRect(), {640 + 2 * (590 - 55), 15 + 2 * 75, 100, 100});
}

TEST_F(RectTransformTest, CornerOffsetsKeepTheOtherCorner) {
  auto& r =
      MakeRect(*canvasObject, "r",
               {.pivot = {0.25f, 0.75f}, .anchoredPosition = {10, 20}, .sizeDelta = {200, 100}});
  const Rect before = r.CanvasRect();
  r.SetOffsetMin(r.OffsetMin() - Vec2{30, 40});
  ExpectRectNear(r.CanvasRect(), {before.x - 30, before.y - 40, 230, 140});
  r.SetOffsetMax(r.OffsetMax() + Vec2{5, 6});
  ExpectRectNear(r.CanvasRect(), {before.x - 30, before.y - 40, 235, 146});
  // Moving the pivot leaves the rectangle in place.
  const Rect placed = r.CanvasRect();
  r.SetPivot({1, 0});
  ExpectRectNear(r.CanvasRect(), placed);
}

TEST_F(RectTransformTest, SizeAlongOneAxisKeepsTheAnchors) {
  auto& row =
      MakeRect(*canvasObject, "row",
               {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0, 0}, .sizeDelta = {0, 100}});
  row.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 300);
  row.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, 80);
  EXPECT_NEAR(row.Width(), 300, 1e-4f);
  EXPECT_NEAR(row.Height(), 80, 1e-4f);
  EXPECT_EQ(row.AnchorMax().x, 1.0f);
  EXPECT_NEAR(row.SizeDelta().x, 300 - 1280, 1e-3f);
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionAgree) {
  auto& bar = MakeRect(*canvasObject, "bar", {.sizeDelta = {400, 40}});
  auto& fill = MakeRect(bar.Object(), "fill",
                        {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  // The pivot relative to the parent's pivot: both centred, so the origin.
  EXPECT_EQ(fill.GetTransform().LocalPosition(), (engine::Vec3{0, 0, 0}));
  // A loading bar's fill moved through its Transform, at progress 0.25.
  const float width = fill.Width();
  fill.GetTransform().SetLocalPosition({0.25f * width - width, 0, 0});
  EXPECT_NEAR(fill.AnchoredPosition().x, -300, 1e-4f);
  ExpectRectNear(fill.CanvasRect(), {440 - 300, 340, 400, 40});

  // And the other way: the anchored position writes the local position.
  fill.SetAnchoredPosition({-100, 5});
  EXPECT_NEAR(fill.GetTransform().LocalPosition().x, -100, 1e-4f);
  EXPECT_NEAR(fill.GetTransform().LocalPosition().y, 5, 1e-4f);

  // A corner-anchored rectangle's local position moves with the window; its anchored one stays.
  auto& corner =
      MakeRect(*canvasObject, "corner",
               {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .anchoredPosition = {-60, -60}});
  EXPECT_NEAR(corner.GetTransform().LocalPosition().x, 640 - 60, 1e-3f);
  engine.SetScreenSize({1000, 800});
  EXPECT_NEAR(corner.CanvasRect().x, 900 - 60 - 50, 1e-3f);
  EXPECT_NEAR(corner.GetTransform().LocalPosition().x, 450 - 60, 1e-3f);
  EXPECT_NEAR(corner.AnchoredPosition().x, -60, 1e-4f);
}

TEST_F(RectTransformTest, ScreenPointOfIsTheRectangleCentre) {
  auto& button = MakeRect(*canvasObject, "ButtonPlay",
                          {.anchorMin = {1, 0},
                           .anchorMax = {1, 0},
                           .pivot = {1, 0},
                           .anchoredPosition = {-20, 20},
                           .sizeDelta = {200, 80}});
  auto& ui = engine.Get<engine::UiSystem>();
  for (const Window& w : kWindows) {
    SCOPED_TRACE(w.screen.x);
    engine.SetScreenSize(w.screen);
    const auto point = engine.ScreenPointOf(button.Object());
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->x, (w.canvasWidth - 20 - 100) * w.scale, 1e-2f);
    EXPECT_NEAR(point->y, (20 + 40) * w.scale, 1e-2f);
    EXPECT_EQ(ui.ScreenPointOf(button.Object()), point);
  }
  // An object outside any canvas has no interface point.
  auto& loose = scene->CreateObject("loose");
  loose.AddComponent<engine::RectTransform>();
  EXPECT_FALSE(ui.ScreenPointOf(loose).has_value());
}

}  // namespace
}  // namespace enginetest
