/*
 * Checks how a screen rectangle is inset to stay within a device's safe area. The first half feeds
 * modes, orientations and sizes straight into ComputeOffsets and compares four numbers, with no
 * scene involved. The second half puts the adapter component on rectangles in a running world and
 * reads the offsets it applied after a frame. The adapter keeps its screen values in static state
 * shared by all instances, so the fixture resets that state and sets up the device before any
 * adapter begins.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../../support/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/UIAdapter.h"

namespace gametest {
namespace {

using engine::Orientation;
using engine::Rect;
using engine::Vec2;
using Mode = game::UIAdapter::AdapterMode;

// One row of the table: the inputs of ComputeOffsets followed by the two offsets expected from it.
struct AdapterCase {
  const char* name;
  Mode mode;
  Orientation orientation;
  // Size in device pixels, the same units as safeArea.
  Vec2 screen;
  // Given as x, y, width, height, with y measured from the bottom edge.
  Rect safeArea;
  // Canvas size in canvas units; its ratio to the screen size scales the insets.
  Vec2 canvas;
  // Expected inset of the left and bottom edges; positive values move them inwards.
  Vec2 lowerLeft;
  // Expected shift of the right and top edges; negative values move them inwards.
  Vec2 upperRight;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AdapterCase. Without it, failures would print the raw bytes of the struct.
void PrintTo(const AdapterCase& c, std::ostream* out) {
  *out << c.name;
}

class AdapterCases : public ::testing::TestWithParam<AdapterCase> {};

// The left and bottom offsets are the safe area's x and y times canvas size over screen size. The
// right and top ones are the space left beyond the safe area, scaled the same way and negated.
// Edges that the mode or the orientation leaves out stay at 0.
TEST_P(AdapterCases, InsetsTheChosenEdgesByTheSafeAreaInCanvasUnits) {
  const AdapterCase& c = GetParam();
  const game::UIAdapter::Offsets offsets =
      game::UIAdapter::ComputeOffsets(c.mode, c.safeArea, c.orientation, c.screen, c.canvas);
  EXPECT_FLOAT_EQ(offsets.lowerLeft.x, c.lowerLeft.x);
  EXPECT_FLOAT_EQ(offsets.lowerLeft.y, c.lowerLeft.y);
  EXPECT_FLOAT_EQ(offsets.upperRight.x, c.upperRight.x);
  EXPECT_FLOAT_EQ(offsets.upperRight.y, c.upperRight.y);
}

// A portrait phone with a notch at the top and a bar at the bottom, and a landscape one with the
// notch on the left side and the bar at the right and the bottom.
constexpr Vec2 PORTRAIT{1080.0f, 2340.0f};
// Leaves 60 pixels free at the bottom and 2340 - 60 - 2190 = 90 at the top, with nothing at the
// sides.
constexpr Rect PORTRAIT_SAFE{0.0f, 60.0f, 1080.0f, 2190.0f};
constexpr Vec2 LANDSCAPE{2340.0f, 1080.0f};
// Leaves 90 pixels on the left and 2340 - 90 - 2160 = 90 on the right; the full height is usable.
constexpr Rect LANDSCAPE_SAFE{90.0f, 0.0f, 2160.0f, 1080.0f};
// The four insets all differ (132 left, 42 bottom, 108 right, 18 top), so mixing up two edges
// cannot go unnoticed.
constexpr Rect LANDSCAPE_ALL_SIDES{132.0f, 42.0f, 2100.0f, 1020.0f};
// Half of LANDSCAPE on both axes, so each pixel inset is halved: 132 becomes 66, and 18 at the top
// becomes -9.
constexpr Vec2 HALF_CANVAS{1170.0f, 540.0f};

// In portrait the side modes move nothing, even in the row whose safe area is 40 pixels in from
// both sides. In landscape all four edges can move, and the single-edge and pair modes pick from
// the same four insets. Both turned orientations must give the results of their upright
// counterparts. The portrait rows use a canvas as large as the screen, so their offsets equal the
// pixel insets.
INSTANTIATE_TEST_SUITE_P(SafeAreas, AdapterCases,
                         ::testing::Values(AdapterCase{"PortraitAllMovesOnlyBottomAndTop",
                                                       Mode::all,
                                                       Orientation::Portrait,
                                                       PORTRAIT,
                                                       PORTRAIT_SAFE,
                                                       PORTRAIT,
                                                       {0.0f, 60.0f},
                                                       {0.0f, -90.0f}},
                                           AdapterCase{"PortraitUpsideDownAllIsPortraitToo",
                                                       Mode::all,
                                                       Orientation::PortraitUpsideDown,
                                                       PORTRAIT,
                                                       PORTRAIT_SAFE,
                                                       PORTRAIT,
                                                       {0.0f, 60.0f},
                                                       {0.0f, -90.0f}},
                                           AdapterCase{"PortraitLeftRightLeavesItAlone",
                                                       Mode::leftRight,
                                                       Orientation::Portrait,
                                                       PORTRAIT,
                                                       PORTRAIT_SAFE,
                                                       PORTRAIT,
                                                       {0.0f, 0.0f},
                                                       {0.0f, 0.0f}},
                                           AdapterCase{"PortraitLeftLeavesItAlone",
                                                       Mode::left,
                                                       Orientation::Portrait,
                                                       PORTRAIT,
                                                       {40.0f, 60.0f, 1000.0f, 2190.0f},
                                                       PORTRAIT,
                                                       {0.0f, 0.0f},
                                                       {0.0f, 0.0f}},
                                           AdapterCase{"PortraitUpMovesTheTop",
                                                       Mode::up,
                                                       Orientation::Portrait,
                                                       PORTRAIT,
                                                       PORTRAIT_SAFE,
                                                       PORTRAIT,
                                                       {0.0f, 0.0f},
                                                       {0.0f, -90.0f}},
                                           AdapterCase{"PortraitDownMovesTheBottom",
                                                       Mode::down,
                                                       Orientation::Portrait,
                                                       PORTRAIT,
                                                       PORTRAIT_SAFE,
                                                       PORTRAIT,
                                                       {0.0f, 60.0f},
                                                       {0.0f, 0.0f}},
                                           AdapterCase{"LandscapeLeftRightScaledToAHalfCanvas",
                                                       Mode::leftRight,
                                                       Orientation::LandscapeLeft,
                                                       LANDSCAPE,
                                                       LANDSCAPE_SAFE,
                                                       HALF_CANVAS,
                                                       {45.0f, 0.0f},
                                                       {-45.0f, 0.0f}},
                                           AdapterCase{"LandscapeRightTurnedIsLandscapeToo",
                                                       Mode::leftRight,
                                                       Orientation::LandscapeRight,
                                                       LANDSCAPE,
                                                       LANDSCAPE_SAFE,
                                                       HALF_CANVAS,
                                                       {45.0f, 0.0f},
                                                       {-45.0f, 0.0f}},
                                           AdapterCase{"LandscapeAllMovesFourEdges",
                                                       Mode::all,
                                                       Orientation::LandscapeLeft,
                                                       LANDSCAPE,
                                                       LANDSCAPE_ALL_SIDES,
                                                       HALF_CANVAS,
                                                       {66.0f, 21.0f},
                                                       {-54.0f, -9.0f}},
                                           AdapterCase{"LandscapeLeftOnly",
                                                       Mode::left,
                                                       Orientation::LandscapeLeft,
                                                       LANDSCAPE,
                                                       LANDSCAPE_ALL_SIDES,
                                                       HALF_CANVAS,
                                                       {66.0f, 0.0f},
                                                       {0.0f, 0.0f}},
                                           AdapterCase{"LandscapeRightOnly",
                                                       Mode::right,
                                                       Orientation::LandscapeLeft,
                                                       LANDSCAPE,
                                                       LANDSCAPE_ALL_SIDES,
                                                       HALF_CANVAS,
                                                       {0.0f, 0.0f},
                                                       {-54.0f, 0.0f}},
                                           AdapterCase{"LandscapeUpDownKeepsTheSides",
                                                       Mode::upDown,
                                                       Orientation::LandscapeLeft,
                                                       LANDSCAPE,
                                                       LANDSCAPE_ALL_SIDES,
                                                       HALF_CANVAS,
                                                       {0.0f, 21.0f},
                                                       {0.0f, -9.0f}},
                                           AdapterCase{"WholeScreenSafeMovesNothing",
                                                       Mode::all,
                                                       Orientation::LandscapeLeft,
                                                       {1280.0f, 720.0f},
                                                       {0.0f, 0.0f, 1280.0f, 720.0f},
                                                       {1280.0f, 720.0f},
                                                       {0.0f, 0.0f},
                                                       {0.0f, 0.0f}}),
                         [](const ::testing::TestParamInfo<AdapterCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // needs each name to be unique, so new rows must follow that.
                           return std::string(info.param.name);
                         });

// Adapters in a real canvas: a 2340 x 1080 landscape phone drawn on a canvas half its size.
class AdapterInCanvas : public ::testing::Test {
 protected:
  // The screen, safe area and orientation have to be set before the first adapter begins, since it
  // fixes them for the ones that follow.
  void SetUp() override {
    // Every adapter of a process shares the screen values; each case starts as a fresh process.
    game::UIAdapter::isInit = false;
    engine::Engine& e = world.Engine();
    // The engine and the device each hold a screen size; both are given the same 2340 x 1080.
    e.SetScreenSize(LANDSCAPE);
    device = e.Find<engine::Device>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the null pointer is never
    // used.
    ASSERT_NE(device, nullptr);
    device->SetScreen({2340, 1080});
    device->SetSafeArea(LANDSCAPE_SAFE);
    device->SetOrientation(Orientation::LandscapeLeft);
    scene = &world.LoadScene("Adapted", [](engine::Scene&) {});
    canvas = &scene->CreateObject("Canvas");
    // The height decides the scale: 540 / 1080 = 0.5, which makes the canvas 2340 * 0.5 = 1170
    // units wide, not the 1280 given here. The width check in the first test below relies on this.
    canvas->AddComponent<engine::Canvas>().referenceResolution = {1280.0f, 540.0f};
    canvas->AddComponent<engine::RectTransform>();
  }

  // A rectangle stretched over the canvas with an adapter on it, begun by the next frame.
  engine::RectTransform& AddAdapted(const std::string& name, Mode mode) {
    engine::SceneObject& object = canvas->CreateChild(name);
    auto& rect = object.AddComponent<engine::RectTransform>();
    // With the anchors on the canvas corners and zero offsets, the rectangle starts out equal to
    // the canvas, so any offset read later is exactly the inset the adapter applied.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetOffsetMin({0.0f, 0.0f});
    rect.SetOffsetMax({0.0f, 0.0f});
    // The mode must be set before the frame below, in which the adapter begins and applies it.
    object.AddComponent<game::UIAdapter>().m_mode = mode;
    world.Frames(1);
    return rect;
  }

  TestWorld world;
  // These three pointers do not own anything; they point into the world above.
  engine::Device* device = nullptr;
  engine::Scene* scene = nullptr;
  engine::SceneObject* canvas = nullptr;
};

// 90 pixels on either side become 45 canvas units, so 1080 of the 1170 units remain. The vertical
// offsets stay 0, as this mode does not touch them.
TEST_F(AdapterInCanvas, StretchedRectangleKeepsClearOfTheNotchSide) {
  const engine::RectTransform& rect = AddAdapted("Root", Mode::leftRight);
  EXPECT_FLOAT_EQ(rect.OffsetMin().x, 45.0f);
  EXPECT_FLOAT_EQ(rect.OffsetMin().y, 0.0f);
  EXPECT_FLOAT_EQ(rect.OffsetMax().x, -45.0f);
  EXPECT_FLOAT_EQ(rect.OffsetMax().y, 0.0f);
  EXPECT_FLOAT_EQ(rect.CanvasRect().x, 45.0f);
  // CanvasRect is the resolved rectangle, so this shows that the offsets really shrink it from
  // both sides.
  EXPECT_FLOAT_EQ(rect.CanvasRect().width, 1170.0f - 90.0f);
}

// Both later changes would give 0 on the left: the new safe area has no insets, and portrait
// ignores the left mode. Getting 45 therefore means that the second adapter used the values kept
// from the first.
TEST_F(AdapterInCanvas, LaterAdaptersKeepTheFirstSafeAreaAndOrientation) {
  AddAdapted("First", Mode::all);
  device->SetSafeArea({0.0f, 0.0f, 2340.0f, 1080.0f});
  device->SetOrientation(Orientation::Portrait);
  const engine::RectTransform& later = AddAdapted("Later", Mode::left);
  EXPECT_FLOAT_EQ(later.OffsetMin().x, 45.0f);
  // The right inset is still 90 pixels in the kept safe area, but the left mode leaves that edge
  // alone.
  EXPECT_FLOAT_EQ(later.OffsetMax().x, 0.0f);
}

TEST_F(AdapterInCanvas, RectangleOutsideACanvasIsLeftAloneWithALogLine) {
  // Emptied first, so that lines logged during SetUp cannot be counted.
  engine::Log::ClearRecent();
  // Created at the root of the scene, not under the canvas object, so there is no canvas to scale
  // by.
  engine::SceneObject& loose = scene->CreateObject("Loose");
  auto& rect = loose.AddComponent<engine::RectTransform>();
  // A size of its own, 200 x 100, makes any change by the adapter visible.
  rect.SetSizeDelta({200.0f, 100.0f});
  loose.AddComponent<game::UIAdapter>();
  world.Frames(1);
  EXPECT_FLOAT_EQ(rect.Width(), 200.0f);
  EXPECT_FLOAT_EQ(rect.Height(), 100.0f);
  int lines = 0;
  // Matches on the start of the message and the object's name only, so its remaining wording can
  // change freely.
  for (const auto& line : engine::Log::Recent())
    lines += line.text.find("UIAdapter on 'Loose'") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace gametest
