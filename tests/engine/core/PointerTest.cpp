// The pointer hands over at most one press or release per frame: what was fed between two frames
// is spread over as many frames as it has presses and releases, in order, so a script that reads
// "pressed, else released" each frame sees every one of them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Pointer.h"
#include "support/FedPointer.h"

namespace enginetest {
namespace {

using engine::Pointer;
using engine::Vec2;

using testsupport::Fed;

// One frame as a script sees it: "P" pressed, "R" released, "-" neither; "h" while held; and
// where the pointer is.
struct Seen {
  std::string flags;
  Vec2 at;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << s.flags << "@" << s.at.x << "," << s.at.y;
}

struct Case {
  const char* name;
  std::vector<Fed> fed;  // all between the same two frames
  std::vector<Seen> frames;
};

std::vector<Seen> Play(Pointer& pointer, const std::vector<Fed>& fed, std::size_t frames) {
  testsupport::Feed(pointer, fed);
  std::vector<Seen> seen;
  for (std::size_t i = 0; i < frames; ++i) {
    pointer.BeginFrame();
    pointer.ApplyQueued();
    std::string flags = pointer.PressedThisFrame() ? "P" : pointer.ReleasedThisFrame() ? "R" : "-";
    if (pointer.PressedThisFrame() && pointer.ReleasedThisFrame())
      flags = "PR";
    if (pointer.IsHeld())
      flags += "h";
    seen.push_back({flags, pointer.Position()});
  }
  return seen;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class PointerFrames : public ::testing::TestWithParam<Case> {};

TEST_P(PointerFrames, EachFrameTakesAtMostOnePressOrRelease) {
  const Case& c = GetParam();
  Pointer pointer;
  EXPECT_EQ(Play(pointer, c.fed, c.frames.size()), c.frames);
}

const Vec2 A{100, 200}, B{130, 260}, C{400, 50};

INSTANTIATE_TEST_SUITE_P(
    Table, PointerFrames,
    ::testing::Values(
        // A quick click or a touchpad tap: the release waits for the next frame.
        Case{"PressAndReleaseInOneFrame", {{'p', A}, {'r', A}}, {{"Ph", A}, {"R", A}, {"-", A}}},
        // A drag that ends within the frame: the moves before the release belong to the press.
        Case{"PressMoveRelease", {{'p', A}, {'m', B}, {'r', C}}, {{"Ph", B}, {"R", C}, {"-", C}}},
        // A double click between two frames: four frames, in order.
        Case{"TwoClicksInOneFrame",
             {{'p', A}, {'r', A}, {'p', B}, {'r', B}},
             {{"Ph", A}, {"R", A}, {"Ph", B}, {"R", B}, {"-", B}}},
        // A release that ends no press is no release, and holds nothing back.
        Case{"ReleaseWithoutPress", {{'r', A}, {'p', B}}, {{"Ph", B}, {"-h", B}}},
        // Moves alone are not held back: the last one is where the pointer is.
        Case{"MovesOnly", {{'m', A}, {'m', C}}, {{"-", C}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pointer, InputFedDuringAFrameWaitsBehindWhatWasHeldBack) {
  Pointer pointer;
  pointer.Press(A);
  pointer.Release(A);
  pointer.BeginFrame();
  pointer.ApplyQueued();
  EXPECT_TRUE(pointer.PressedThisFrame());
  // Fed during the frame: it waits behind the release held back.
  pointer.Press(B);
  pointer.BeginFrame();
  pointer.ApplyQueued();
  EXPECT_TRUE(pointer.ReleasedThisFrame());
  EXPECT_FALSE(pointer.PressedThisFrame());
  EXPECT_EQ(pointer.Position(), A);
  pointer.BeginFrame();
  pointer.ApplyQueued();
  EXPECT_TRUE(pointer.PressedThisFrame());
  EXPECT_EQ(pointer.Position(), B);
}

}  // namespace
}  // namespace enginetest
