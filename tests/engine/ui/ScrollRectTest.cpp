#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace enginetest {
namespace {

using engine::Vec2;

// A 400 x 200 view centred on the canvas (canvas x 440 to 840, y 260 to 460) over a content strip
// 1000 wide, whose left end starts at the view's left edge.
class ScrollRectTest : public UiFixture {
 protected:
  static constexpr float kViewLeft = 440.0f;
  static constexpr float kViewRight = 840.0f;
  // The part of the content outside the view, 1000 - 400 = 600, which is the content's travel
  // between position 0 and position 1.
  static constexpr float kHidden = 600.0f;

  void SetUp() override {
    UiFixture::SetUp();
    auto& root = MakeRect(*canvasObject, "Scroll", {.sizeDelta = {400, 200}});
    viewport = &MakeRect(root.Object(), "Viewport",
                         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    content = &MakeRect(
        viewport->Object(), "Content",
        {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .sizeDelta = {1000, 0}});
    scroll = &root.Object().AddComponent<engine::ScrollRect>();
    scroll->viewport = viewport;
    scroll->content = content;
  }

  float ContentLeft() const { return content->CanvasRect().x; }
  float ContentRight() const { return ContentLeft() + content->CanvasRect().width; }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i)
      Step();
  }

  engine::RectTransform* viewport = nullptr;
  engine::RectTransform* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionReadsAndPlacesTheContent) {
  struct Case {
    float set;
    float read;
  };
  // Settings outside 0 to 1 are clamped: 2 reads as 1 and puts the left edge at 440 - 600 = -160,
  // so the right edge meets the view's at 840.
  const Case cases[] = {{0.0f, 0.0f},   {0.5f, 0.5f}, {1.0f, 1.0f},
                        {0.25f, 0.25f}, {2.0f, 1.0f}, {-3.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    scroll->SetNormalizedPosition(c.set);
    EXPECT_NEAR(scroll->NormalizedPosition(), c.read, 1e-5f);
    EXPECT_NEAR(ContentLeft(), kViewLeft - c.read * kHidden, 1e-3f);
  }
  scroll->SetNormalizedPosition(1.0f);
  EXPECT_NEAR(ContentRight(), kViewRight, 1e-3f);

  engine::LogCapture log;
  // A NaN is refused with one log line, and the position of 1 set before it stands.
  scroll->SetNormalizedPosition(std::nanf(""));
  EXPECT_NEAR(scroll->NormalizedPosition(), 1.0f, 1e-5f);
  EXPECT_EQ(log.Count("not a number"), 1u);
}

TEST_F(ScrollRectTest, AContentNoWiderThanTheViewRestsAtItsLeftEdge) {
  content->SetSizeDelta({300, 0});
  scroll->SetNormalizedPosition(0.7f);
  EXPECT_EQ(scroll->NormalizedPosition(), 0.0f);
  // Pushed 50 units off its place, the narrow content has to glide back with no one dragging; 60
  // frames are one second.
  content->SetAnchoredPosition({50, 0});
  Steps(60);
  EXPECT_NEAR(ContentLeft(), kViewLeft, 0.5f);
}

TEST_F(ScrollRectTest, FreeMotionDecaysByTheDecelerationRatePerSecond) {
  scroll->SetNormalizedPosition(0.5f);
  // At a rate of 0.135 a speed of 500 covers 500 / -ln(0.135), about 250 units, before it dies
  // out. That is less than the 300 left to the right end, so no spring disturbs the decay.
  scroll->SetVelocity({-500, 0});
  float last = ContentLeft();
  for (int i = 0; i < 60; ++i) {
    Step();
    EXPECT_LT(ContentLeft(), last);
    last = ContentLeft();
  }
  EXPECT_NEAR(scroll->Velocity().x, -500.0f * 0.135f, 0.5f);
  EXPECT_GT(scroll->NormalizedPosition(), 0.5f);
  // It comes to rest and stays there.
  Steps(300);
  // Decay alone would leave a speed of about 0.003 after these five seconds, so an exact zero
  // means the speed is cut off once it is small.
  EXPECT_EQ(scroll->Velocity().x, 0.0f);
  const float rest = ContentLeft();
  Steps(30);
  EXPECT_EQ(ContentLeft(), rest);
}

TEST_F(ScrollRectTest, AFlingCarriesOnAfterTheRelease) {
  scroll->SetNormalizedPosition(0.5f);
  const float start = ContentLeft();
  Press({640, 360});
  Vec2 at{640, 360};
  for (int i = 0; i < 6; ++i) {
    // Twenty pixels in a frame of 1/60 s is 1200 a second; the check on the speed after the
    // release asks for half of that.
    at.x -= 20;
    Move(at);
  }
  EXPECT_TRUE(scroll->IsDragging());
  // The drag began once the pointer had moved 10 pixels, so it follows the last 100.
  EXPECT_NEAR(ContentLeft(), start - 100, 1e-3f);
  Release(at);
  EXPECT_FALSE(scroll->IsDragging());
  const float released = ContentLeft();
  EXPECT_LT(scroll->Velocity().x, -600.0f);
  Steps(10);
  EXPECT_LT(ContentLeft(), released - 50);
  EXPECT_LT(scroll->Velocity().x, 0.0f);
}

TEST_F(ScrollRectTest, APullPastTheLeftEndStretchesAndSpringsBack) {
  Press({640, 360});
  Move({650, 360});  // crosses the drag threshold
  for (float x = 700; x <= 850; x += 50)
    Move({x, 360});
  // Pulled 200 pixels to the right, the content moves less, and the reading stays at 0.
  const float stretched = ContentLeft() - kViewLeft;
  EXPECT_GT(stretched, 20.0f);
  EXPECT_LT(stretched, 200.0f);
  EXPECT_EQ(scroll->NormalizedPosition(), 0.0f);
  Release({850, 360});
  Steps(60);
  EXPECT_NEAR(ContentLeft(), kViewLeft, 0.5f);
  EXPECT_EQ(scroll->Velocity().x, 0.0f);
  EXPECT_EQ(scroll->NormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, AThrowPastTheRightEndReadsOneAndSpringsBack) {
  // The right end is 60 units away and the throw covers nearly 50 a frame, so the content is past
  // it within a few frames.
  scroll->SetNormalizedPosition(0.9f);
  scroll->SetVelocity({-3000, 0});
  bool overshot = false;
  for (int i = 0; i < 120; ++i) {
    Step();
    // The margin of one unit keeps rounding at the rest position from counting as an overshoot.
    if (ContentRight() < kViewRight - 1.0f) {
      overshot = true;
      EXPECT_EQ(scroll->NormalizedPosition(), 1.0f);
    }
  }
  EXPECT_TRUE(overshot);
  EXPECT_NEAR(ContentRight(), kViewRight, 0.5f);
  EXPECT_EQ(scroll->Velocity().x, 0.0f);
}

// Content a hair past an end, as placing it at an end may leave it by rounding: it is put back at
// the end; a speed back into the range (an arrow pressed at the end) carries on, one further out
// stops there.
TEST_F(ScrollRectTest, AHairPastAnEndKeepsASpeedBackIntoTheRangeAndStopsOneOutward) {
  struct Case {
    const char* name;
    float position;  // the end
    float hair;      // canvas units past it
    float speed;
    bool moves;
  };
  const Case cases[] = {
      {"RightEndBackIn", 1.0f, -0.001f, 1000.0f, true},
      {"RightEndOutward", 1.0f, -0.001f, -1000.0f, false},
      {"LeftEndBackIn", 0.0f, 0.001f, -1000.0f, true},
      {"LeftEndOutward", 0.0f, 0.001f, 1000.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scroll->SetNormalizedPosition(c.position);
    const Vec2 at = content->AnchoredPosition();
    content->SetAnchoredPosition({at.x + c.hair, at.y});
    scroll->SetVelocity({c.speed, 0});
    Step();
    if (c.moves) {
      EXPECT_GT(scroll->Velocity().x * c.speed, 0.0f) << "the speed was lost at the end";
      EXPECT_GT((content->AnchoredPosition().x - at.x) * c.speed, 1.0f);
    } else {
      EXPECT_EQ(scroll->Velocity().x, 0.0f);
      EXPECT_NEAR(content->AnchoredPosition().x, at.x, 1e-3f);
    }
  }
}

TEST_F(ScrollRectTest, ContentIsClippedToTheViewportForDrawingAndPresses) {
  engine.SetScreenSize({1920, 1080});
  // One button inside the view, one beyond its right edge.
  auto makeButton = [&](const char* name, float x) -> engine::Button& {
    auto& r = MakeRect(content->Object(), name,
                       {.anchorMin = {0, 0.5f},
                        .anchorMax = {0, 0.5f},
                        .anchoredPosition = {x, 0},
                        .sizeDelta = {100, 100}});
    r.Object().AddComponent<engine::Image>();
    return r.Object().AddComponent<engine::Button>();
  };
  engine::Button& inside = makeButton("inside", 100);
  engine::Button& outside = makeButton("outside", 700);
  int insideClicks = 0;
  int outsideClicks = 0;
  inside.onClick.Add(engine::Callback<void()>::From([&] { ++insideClicks; }));
  outside.onClick.Add(engine::Callback<void()>::From([&] { ++outsideClicks; }));

  // The one inside draws clipped to the view; the one wholly beyond it draws nothing.
  const engine::Rect view = viewport->ScreenRect();
  const engine::DrawList& list = engine.Get<engine::Renderer>().BuildFrame();
  ASSERT_EQ(list.items.size(), 1u);
  ASSERT_TRUE(list.items[0].clip.has_value());
  ExpectRectNear(*list.items[0].clip, view, 1e-2f);

  Tap(*engine.ScreenPointOf(inside.Object()));
  Tap(*engine.ScreenPointOf(outside.Object()));
  EXPECT_EQ(insideClicks, 1);
  EXPECT_EQ(outsideClicks, 0);

  // Scrolled into view, the second one answers.
  scroll->SetNormalizedPosition(1.0f);
  Tap(*engine.ScreenPointOf(outside.Object()));
  EXPECT_EQ(outsideClicks, 1);
}

TEST_F(ScrollRectTest, ADragThatBeginsOnAButtonIsNotAClick) {
  auto& r = MakeRect(content->Object(), "card",
                     {.anchorMin = {0, 0.5f},
                      .anchorMax = {0, 0.5f},
                      .anchoredPosition = {200, 0},
                      .sizeDelta = {150, 150}});
  r.Object().AddComponent<engine::Image>();
  auto& button = r.Object().AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.Add(engine::Callback<void()>::From([&] { ++clicks; }));
  const Vec2 centre = *engine.ScreenPointOf(r.Object());
  Press(centre);
  Move({centre.x - 30, centre.y});
  // Back within 10 pixels of the press and still over the button, the pointer no longer looks like
  // a drag; the drag already begun must rule out the click.
  Move({centre.x - 5, centre.y});
  Release({centre.x - 5, centre.y});
  EXPECT_EQ(clicks, 0);
  // A small wobble is still a click.
  Steps(60);
  // The drag pulled the content past its left end, so the point is read afresh once it has
  // settled.
  const Vec2 now = *engine.ScreenPointOf(r.Object());
  Press(now);
  Move({now.x + 4, now.y});
  Release({now.x + 4, now.y});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace enginetest
