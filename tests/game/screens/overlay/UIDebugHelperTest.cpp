/*
 * Tests the debug line that shows frame rate, frame time and memory. A table checks the formatting
 * alone; the fixture then runs the component for frames of chosen length and reads its running
 * average and the text it writes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>

#include "../../support/TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/screens/UIDebugHelper.h"

namespace gametest {
namespace {

struct LineCase {
  const char* name;
  float time;
  long long allocated;
  long long reserved;
  const char* line;
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class LineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineCases, FloorsTheRateAndRoundsTimeAndMemoryUpToATenth) {
  const LineCase& c = GetParam();
  EXPECT_EQ(game::UIDebugHelper::FormatLine(c.time, c.allocated, c.reserved), c.line);
}

// Binary megabytes, matching the figures in the table: 123456789 bytes is 117.74 of them and shows
// as 117.8.
constexpr long long MB = 1024 * 1024;

// The rate is cut to a whole number, so 1 / 1.25 = 0.8 shows as 0. Time and memory round up to a
// tenth, and whole values carry no decimal: one byte over a megabyte gives 1.1.
INSTANTIATE_TEST_SUITE_P(
    FrameTimes, LineCases,
    ::testing::Values(
        LineCase{"QuarterOfATenth", 0.025f, 0, 0, "40 FPS (25ms) 0/0MB"},
        // 1 / (1/30 in single precision) is just below 30.
        LineCase{"ThirtiethIsJustBelowThirty", 1.0f / 30.0f, MB, 2 * MB, "29 FPS (33.4ms) 1/2MB"},
        LineCase{"SixtiethIsJustBelowSixty", 1.0f / 60.0f, 0, 0, "59 FPS (16.7ms) 0/0MB"},
        LineCase{"MegabytesRoundUp", 0.025f, 123456789, MB + 1, "40 FPS (25ms) 117.8/1.1MB"},
        LineCase{"LargeFiguresStayDecimal", 0.5f, 2048 * MB, 4096 * MB,
                 "2 FPS (500ms) 2048/4096MB"},
        LineCase{"SlowFrame", 1.25f, 0, 0, "0 FPS (1250ms) 0/0MB"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

class DebugOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = &world.LoadScene("Overlay", [](engine::Scene&) {});
    engine::SceneObject& object = scene->CreateObject("DebugOverlayText");
    text = &object.AddComponent<engine::Text>();
    helper = &object.AddComponent<game::UIDebugHelper>();
    // Wired before any frame runs, so the first update already has a text to write to.
    helper->m_text = text;
  }

  TestWorld world;
  engine::Scene* scene = nullptr;
  engine::Text* text = nullptr;
  game::UIDebugHelper* helper = nullptr;
};

// Each frame moves the average a tenth of the way to the new frame time, starting from 0.
TEST_F(DebugOverlay, AveragesTheRealFrameTimesFromZero) {
  EXPECT_EQ(helper->time, 0.0f);
  world.Frames(1, 1.0 / 60.0);
  EXPECT_NEAR(helper->time, 1.0f / 600.0f, 1e-7f);
  world.Frames(1, 1.0 / 30.0);
  // 1/600 + (1/30 - 1/600) / 10
  EXPECT_NEAR(helper->time, 0.0048333f, 1e-6f);
  // Finding the text at position 0 is a starts-with check; the memory figures after it vary. 1 /
  // 0.0048333 is 206.9, cut to 206, and 4.83 ms rounds up to 4.9.
  EXPECT_EQ(text->text.rfind("206 FPS (4.9ms) ", 0), 0u) << text->text;
}

TEST_F(DebugOverlay, SettlesOnASteadyFrameTime) {
  // After 200 frames the share left of the starting zero is 0.9^200, far below the tolerance.
  world.Frames(200, 0.025);
  EXPECT_NEAR(helper->time, 0.025f, 1e-5f);
  // Single precision may settle just to either side of 0.025, hence 39 or 40 and 25 or 25.1. Group
  // 4 is the reserved memory.
  const std::regex line(R"(^(39|40) FPS \(25(\.1)?ms\) [0-9]+(\.[0-9])?/([0-9]+(\.[0-9])?)MB$)");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(text->text, match, line)) << text->text;
  // The process holds some memory, so the reserved figure is never 0.
  EXPECT_GT(std::stof(match[4].str()), 0.0f);
}

TEST_F(DebugOverlay, WithoutATextItKeepsAveragingAndSaysSoOnce) {
  engine::Log::ClearRecent();
  helper->m_text = nullptr;
  world.Frames(3, 0.025);
  EXPECT_GT(helper->time, 0.0f);
  int lines = 0;
  for (const auto& entry : engine::Log::Recent())
    lines += entry.text.find("UIDebugHelper on 'DebugOverlayText'") != std::string::npos ? 1 : 0;
  // Three frames ran without a text, so a message on each of them would give 3.
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace gametest
