/*
 * Checks how an animator state's clock runs and how a scale tween follows it. The fixture puts an
 * AnimatorState on a panel with a half-second "show" state that scales it and a looping one-second
 * "idle" state. Tests start a state by Play or by activating the panel, advance it frame by frame,
 * then read the normalised time or the panel's scale.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/AnimatorState.h"

namespace enginetest {
namespace {

class AnimatorStateTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    panel = &MakeRect(*canvasObject, "EndPanel", {}).Object();
    animator = &panel->AddComponent<engine::AnimatorState>();
    animator->AddState(
        {.name = "show", .length = 0.5f, .scale = engine::ScaleTween{{0.5f, 0.5f, 1}, {1, 1, 1}}});
    animator->AddState({.name = "idle", .length = 1.0f, .wrap = engine::StateWrap::Loop});
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i)
      Step();
  }

  engine::SceneObject* panel = nullptr;
  engine::AnimatorState* animator = nullptr;
};

TEST_F(AnimatorStateTest, NormalisedTimeReachesOneWhenTheStatePlayedThrough) {
  animator->Play("show");
  EXPECT_EQ(animator->CurrentStateInfo(0).name, "show");
  EXPECT_EQ(animator->NormalizedTime(), 0.0f);
  // Fifteen steps make half of a 0.5 second state, so one step is 1/60 second.
  Steps(15);
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-3f);
  EXPECT_LT(animator->NormalizedTime(), 1.0f);
  Steps(15);
  EXPECT_GE(animator->NormalizedTime(), 1.0f - 1e-4f);
  // It keeps counting past the end.
  Steps(30);
  EXPECT_NEAR(animator->NormalizedTime(), 2.0f, 1e-3f);
}

TEST_F(AnimatorStateTest, TheScaleTweenFollowsTheStateAndHoldsAtItsEnd) {
  animator->Play("show");
  // The starting scale is in place as soon as Play returns, before any step.
  EXPECT_NEAR(panel->GetTransform().LocalScale().x, 0.5f, 1e-5f);
  Steps(15);
  EXPECT_NEAR(panel->GetTransform().LocalScale().x, 0.75f, 1e-3f);
  // Now 75 steps in, at a normalised time of 2.5: the clock runs on but the scale stays at its end
  // value.
  Steps(60);
  EXPECT_NEAR(panel->GetTransform().LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(AnimatorStateTest, EachActivationRestartsTheDefaultState) {
  animator->defaultState = "show";
  // The panel was already active when the default was set, so it is switched off and on to get an
  // activation.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_TRUE(animator->IsPlaying("show"));
  Steps(60);
  EXPECT_GE(animator->NormalizedTime(), 1.0f);
  panel->SetActive(false);
  // No time passes while inactive, and the next activation starts over.
  Steps(10);
  panel->SetActive(true);
  EXPECT_EQ(animator->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorStateTest, UnknownStatesAndLayersAreLoggedAndChangeNothing) {
  animator->Play("idle");
  // Moves the time off zero, to about 0.1, so that a wrongly restarted state would show.
  Steps(6);
  const float before = animator->NormalizedTime();
  engine::LogCapture log;
  animator->Play("missing");
  EXPECT_TRUE(animator->IsPlaying("idle"));
  EXPECT_EQ(animator->NormalizedTime(), before);
  EXPECT_EQ(animator->CurrentStateInfo(1).name, "");
  EXPECT_EQ(animator->CurrentStateInfo(1).normalizedTime, 0.0f);
  EXPECT_TRUE(log.Contains("missing"));
  EXPECT_TRUE(log.Contains("layer 1"));
}

}  // namespace
}  // namespace enginetest
