#pragma once
// ScreenServices: what the screens ask of the ad and review services (an in-app review, an
// interstitial, the privacy options and their button). Whoever owns those services provides one
// as an engine service; without it the screens log the request and carry on.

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
};

}  // namespace game
