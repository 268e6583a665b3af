#pragma once
// ScreenServices: what the screens ask of the ad and review services (an in-app review, an
// interstitial, the privacy options and their button, the rewarded ad and its loaded notice, the
// store's rating page, the local best scores). Whoever owns those services provides one as an
// engine service; without it the screens log the request and carry on.

#include "engine/core/Callback.h"

namespace engine {
class Button;
}

namespace game {

class ScreenServices {
 public:
  virtual ~ScreenServices() = default;

  // Opens the in-app review flow (the failed screen's 1st, 8th and 16th showing).
  virtual void ShowReview() = 0;
  // Shows a loaded interstitial when at least `minGapSeconds` have passed since the previous
  // full-screen ad; without a loaded one, starts loading one.
  virtual void ShowInterstitial(float minGapSeconds) = 0;
  // The settings panel's privacy button, clickable only while the consent asks for the options;
  // nullptr when the panel goes away.
  virtual void SetPrivacyButton(engine::Button* button) = 0;
  virtual void ShowPrivacyOptionsForm() = 0;

  // A rewarded ad is loaded and may be shown now.
  virtual bool IsRewardAdReady() = 0;
  // Shows the ready rewarded ad; `onReward` runs once, after it closed, if the player earned the
  // reward. Without a ready ad nothing is shown, `onReward` is dropped and a load starts.
  virtual void ShowRewardAd(engine::Callback<void()> onReward) = 0;
  // Raised each time a rewarded ad has finished loading.
  virtual engine::Event<>& RewardAdLoaded() = 0;
  // The store's rating page (only the iOS side has one).
  virtual void OpenRatingPage() = 0;
  // The best scores kept on this machine, where a plain computer has no platform leaderboards.
  virtual void ShowBestScores() = 0;
};

}  // namespace game
