#pragma once
// AdSlot: one full-screen ad format's place in the ad service (app-open, interstitial or
// rewarded). It asks the SDK for an ad, holds the one that came back, shows it and destroys it,
// and passes the ad's opened and closed events on to its owner's hooks. A held ad may carry an
// expiry time. Every failed load is written to the console in one line and otherwise ends
// silently: the next natural trigger tries again.

#include <memory>
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/sdk/Advertising.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class AdSlot : public engine::Tracked {
 public:
  using Hook = engine::Callback<void()>;

  // The line the console hears of a failed load of `format` ("the interstitial ad did not load").
  static void LogLoadFailed(const std::string& format, const std::optional<engine::AdError>& error);

  AdSlot(engine::Engine& engine, engine::AdFormat format, std::string formatName);
  AdSlot(const AdSlot&) = delete;
  AdSlot& operator=(const AdSlot&) = delete;
  ~AdSlot() override;

  // Run when an ad has been loaded and is held, when the held ad takes the screen and when it
  // gives it back. Set once by the owner.
  Hook onLoaded;
  Hook onOpened;
  Hook onClosed;
  // How long a loaded ad may be shown; 0 keeps it without expiry.
  double lifetimeHours = 0.0;

  // Asks the SDK for an ad; false when there is no SDK. An answer that arrives after the slot is
  // gone is dropped.
  [[nodiscard]] bool Load(const std::string& placementId);
  // Keeps a loaded ad, releasing the one held before, and listens to its events.
  void Hold(std::shared_ptr<engine::FullScreenAd> ad);
  // The SDK says the held ad may be shown now.
  bool CanShow() const;
  void Show();
  // Shows the held rewarded ad; `earned` runs when the player has earned the reward, unless the
  // slot is gone by then.
  void ShowRewarded(engine::Advertising::RewardEarned earned);
  // Releases the held ad through the SDK and empties the slot.
  void Destroy();

  const std::shared_ptr<engine::FullScreenAd>& ad() const { return ad_; }
  bool isLoading() const { return loading_; }
  // When the held ad expires (its load time plus the lifetime).
  const engine::DateTime& expiry() const { return expiry_; }
  bool IsExpired() const;

 private:
  void OnLoaded(std::shared_ptr<engine::FullScreenAd> ad,
                const std::optional<engine::AdError>& error);
  void OnOpened();
  void OnClosed();
  engine::Advertising* Sdk() const;

  engine::Engine& engine_;
  engine::AdFormat format_;
  std::string formatName_;
  std::shared_ptr<engine::FullScreenAd> ad_;
  bool loading_ = false;
  engine::DateTime expiry_;
};

}  // namespace game
