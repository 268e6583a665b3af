#pragma once
// Advertising: the phone's advertising SDK: the start with its per-adapter status, app-open,
// interstitial and rewarded loads with completion, can-show, show, destroy, the banner view, the
// mediation partners' consent calls, and the application's sound while an ad plays. Every
// completion and event reaches the game on the frame loop, never inside the call that asked.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/AdTypes.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/FullScreenAd.h"
#include "engine/sdk/MediationPartners.h"

namespace engine {

class Advertising {
 public:
  // A load ends with an ad and no error, or with no ad and an error.
  using LoadDone =
      std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;
  // The start ends with a status, or with none when it failed.
  using InitDone = std::function<void(std::optional<InitializationStatus> status)>;
  using RewardEarned = std::function<void(const Reward& reward)>;

  virtual ~Advertising() = default;

  virtual void Initialize(InitDone done) = 0;

  virtual void LoadAppOpen(const std::string& placementId, const AdRequest& request,
                           LoadDone done) = 0;
  virtual void LoadInterstitial(const std::string& placementId, const AdRequest& request,
                                LoadDone done) = 0;
  virtual void LoadRewarded(const std::string& placementId, const AdRequest& request,
                            LoadDone done) = 0;

  // Whether a loaded ad may be shown now (not destroyed, not already shown, not stale).
  virtual bool CanShow(const FullScreenAd& ad) const = 0;
  // Shows an app-open ad or an interstitial; it raises opened, and closed when the player is done.
  virtual void Show(FullScreenAd& ad) = 0;
  // Shows a rewarded ad; `earned` runs when the player has earned the reward.
  virtual void ShowRewarded(FullScreenAd& ad, RewardEarned earned) = 0;
  // Releases the ad; it raises nothing afterwards.
  virtual void Destroy(FullScreenAd& ad) = 0;

  // The anchored adaptive banner size for portrait orientation at `width`.
  virtual AdSize AdaptivePortraitBannerSize(int width) const = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& placementId, AdSize size,
                                                   AdPosition position) = 0;
  virtual void LoadBanner(BannerView& banner, const AdRequest& request) = 0;
  virtual void ShowBanner(BannerView& banner) = 0;
  virtual void HideBanner(BannerView& banner) = 0;
  virtual void DestroyBanner(BannerView& banner) = 0;

  virtual MediationPartners& Partners() = 0;

  // The application's master sound volume, 0 or 1: 0 while a full-screen ad is open so the game
  // is not heard over it.
  virtual void SetListenerVolume(float volume) = 0;
};

}  // namespace engine
