// The gesture recogniser on sequences of pointer events, frame by frame, as a script reads it:
// what each frame amounts to (press, release, tap, swipe) and whether a press is still held
// unused afterwards. Each case says which fault it would catch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Pointer.h"
#include "engine/input/GestureRecognizer.h"
#include "support/FedPointer.h"

namespace enginetest {
namespace {

using engine::GestureRecognizer;
using engine::Pointer;
using engine::Vec2;
using Axis = GestureRecognizer::Axis;
using Thresholds = GestureRecognizer::Thresholds;

using testsupport::Fed;
Fed P(float x, float y) {
  return {'p', {x, y}};
}
Fed M(float x, float y) {
  return {'m', {x, y}};
}
Fed R(float x, float y) {
  return {'r', {x, y}};
}

// Escape's numbers (taps and swipes up and down) and basketball's (sideways swipes, no taps).
const Thresholds VERTICAL{Axis::Vertical, 10.0f, 20.0f};
const Thresholds HORIZONTAL{Axis::Horizontal, 0.0f, 20.0f};

struct Case {
  const char* name;
  // The fault this case would catch.
  const char* fault;
  Thresholds thresholds;
  // What is fed before each frame; one frame per entry.
  std::vector<std::vector<Fed>> frames;
  // One word per frame: P pressed, T a tap, R a release that is no tap, + or - a swipe along or
  // against the axis, h a press held unused afterwards, . none of these.
  std::string seen;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << " (" << c.fault << ")";
}

std::string Word(const GestureRecognizer::Frame& f) {
  std::string word;
  if (f.pressed)
    word += 'P';
  if (f.released)
    word += f.tap ? 'T' : 'R';
  else if (f.tap)
    word += "T?";  // a tap with no release: shown so the comparison fails
  if (f.swipe != 0)
    word += f.swipe > 0 ? '+' : '-';
  if (f.holding)
    word += 'h';
  return word.empty() ? "." : word;
}

std::string Play(const Case& c) {
  Pointer pointer;
  GestureRecognizer gestures;
  std::string seen;
  for (const std::vector<Fed>& frame : c.frames) {
    testsupport::Feed(pointer, frame);
    pointer.BeginFrame();
    pointer.ApplyQueued();
    if (!seen.empty())
      seen += ' ';
    seen += Word(gestures.Read(pointer, c.thresholds));
  }
  return seen;
}

class GestureFrames : public ::testing::TestWithParam<Case> {};

TEST_P(GestureFrames, EachFrameAmountsToWhatTheScriptActsOn) {
  EXPECT_EQ(Play(GetParam()), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GestureFrames,
    ::testing::Values(
        Case{"Tap",
             "a release near its press not taken for a tap",
             VERTICAL,
             {{P(100, 100)}, {R(100, 100)}, {}},
             "Ph T ."},
        Case{"PressAndReleaseInOneFrame",
             "the quick click's release dropped, or read in the frame of its press",
             VERTICAL,
             {{P(100, 100), R(100, 100)}, {}, {}},
             "Ph T ."},
        Case{"ShortMoveThenRelease",
             "a release within the slop not taken for a tap",
             VERTICAL,
             {{P(100, 100)}, {M(100, 109)}, {R(100, 109)}},
             "Ph h T"},
        Case{"ReleaseAtTheSlop",
             "a release exactly at the slop taken for a tap",
             VERTICAL,
             {{P(100, 100)}, {R(100, 90)}},
             "Ph R"},
        Case{"MoveBetweenSlopAndSwipe",
             "a release between tap and swipe doing something",
             VERTICAL,
             {{P(100, 100)}, {M(100, 115)}, {R(100, 115)}},
             "Ph h R"},
        Case{"MoveAtTheSwipeDistance",
             "a move of exactly the swipe distance taken for a swipe",
             VERTICAL,
             {{P(100, 100)}, {M(100, 120)}, {M(100, 80)}},
             "Ph h h"},
        Case{"MovePastTheSwipeDistance",
             "a swipe up missed, or given the wrong direction",
             VERTICAL,
             {{P(100, 100)}, {M(100, 121)}},
             "Ph +"},
        Case{"SwipeAgainstTheAxis",
             "a swipe left given the direction of one to the right",
             HORIZONTAL,
             {{P(100, 100)}, {M(79, 100)}},
             "Ph -"},
        Case{"SwipeUsesThePressUp",
             "a second swipe from one press, or a tap on the release after a swipe",
             VERTICAL,
             {{P(100, 100)}, {M(100, 130)}, {M(100, 60)}, {M(100, 100)}, {R(100, 100)}},
             "Ph + . . R"},
        Case{"MoveAcrossTheAxis",
             "the distance measured off the axis",
             HORIZONTAL,
             {{P(100, 100)}, {M(100, 300)}, {R(100, 300)}},
             "Ph h R"},
        Case{"DriftAcrossTheAxisStillTaps",
             "a tap refused for drift across the axis",
             VERTICAL,
             {{P(100, 100)}, {M(160, 105)}, {R(160, 105)}},
             "Ph h T"},
        Case{"HoldAcrossFrames",
             "the hold dropped after the press frame",
             VERTICAL,
             {{P(100, 100)}, {}, {M(101, 101)}, {}, {R(101, 101)}},
             "Ph h h h T"},
        Case{"TwoPresses",
             "the second press measured from the first one's position",
             VERTICAL,
             {{P(100, 100)}, {R(100, 100)}, {P(100, 400)}, {M(100, 405)}, {R(100, 405)}},
             "Ph T Ph h T"},
        Case{"TwoClicksInOneFrame",
             "the second click of a double click lost",
             VERTICAL,
             {{P(100, 100), R(100, 100), P(100, 400), R(100, 400)}, {}, {}, {}, {}},
             "Ph T Ph T ."},
        Case{"ReleaseFarOutside",
             "swipes found where none were asked for (the held aim stops)",
             Thresholds{},
             {{P(100, 100)}, {M(-500, 2000)}, {R(-500, 2000)}},
             "Ph h R"},
        Case{"NoTapsAskedFor",
             "a tap found with no slop given",
             HORIZONTAL,
             {{P(100, 100)}, {R(100, 100)}},
             "Ph R"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GestureRecognizer, KeepsWhereThePressWentDownAndWhereThePointerIs) {
  Pointer pointer;
  GestureRecognizer gestures;
  pointer.Press({10, 20});
  pointer.Move({14, 25});
  pointer.BeginFrame();
  pointer.ApplyQueued();
  const GestureRecognizer::Frame& pressed = gestures.Read(pointer, VERTICAL);
  // A move fed with the press belongs to its frame: the press counts from where it ends.
  EXPECT_EQ(pressed.pressPosition, Vec2(14, 25));
  pointer.Move({30, 28});
  pointer.BeginFrame();
  pointer.ApplyQueued();
  const GestureRecognizer::Frame& held = gestures.Read(pointer, VERTICAL);
  EXPECT_EQ(held.pressPosition, Vec2(14, 25));
  EXPECT_EQ(held.position, Vec2(30, 28));
}

}  // namespace
}  // namespace enginetest
