#include "game/ads/AdSlot.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

void AdSlot::LogLoadFailed(const std::string& format, const std::optional<engine::AdError>& error) {
  engine::Log::Warning("AdsManager: the " + format + " ad did not load: " +
                       (error ? "error " + std::to_string(error->code) + " (" + error->message + ")"
                              : std::string("no ad and no error came back")));
}

AdSlot::AdSlot(engine::Engine& engine, engine::AdFormat format, std::string formatName)
    : engine_(engine), format_(format), formatName_(std::move(formatName)) {}

AdSlot::~AdSlot() {
  // The SDK may outlive the slot and still raise the held ad's events.
  if (ad_) {
    // These must name the same two handlers that Hold added, or the ad would keep calling into a
    // destroyed slot.
    ad_->opened.Remove(Hook::Bind<&AdSlot::OnOpened>(this));
    ad_->closed.Remove(Hook::Bind<&AdSlot::OnClosed>(this));
  }
}

engine::Advertising* AdSlot::Sdk() const {
  return engine_.Find<engine::Advertising>();
}

bool AdSlot::Load(const std::string& placementId) {
  engine::Advertising* sdk = Sdk();
  if (!sdk)
    return false;
  // Set before the request goes out: if the SDK answered within the call itself, OnLoaded's reset
  // would otherwise be overwritten and the slot would stay loading.
  loading_ = true;
  auto done = [self = engine::Ref<AdSlot>(this)](std::shared_ptr<engine::FullScreenAd> ad,
                                                 std::optional<engine::AdError> error) {
    if (self)
      self->OnLoaded(std::move(ad), error);
  };
  switch (format_) {
    case engine::AdFormat::AppOpen:
      sdk->LoadAppOpen(placementId, engine::AdRequest{}, std::move(done));
      break;
    case engine::AdFormat::Interstitial:
      sdk->LoadInterstitial(placementId, engine::AdRequest{}, std::move(done));
      break;
    case engine::AdFormat::Rewarded:
      sdk->LoadRewarded(placementId, engine::AdRequest{}, std::move(done));
      break;
    case engine::AdFormat::Banner:
      // Banners are views of their own (AdBanner), never a full-screen slot.
      loading_ = false;
      return false;
  }
  return true;
}

void AdSlot::OnLoaded(std::shared_ptr<engine::FullScreenAd> ad,
                      const std::optional<engine::AdError>& error) {
  loading_ = false;
  if (!ad || error) {
    LogLoadFailed(formatName_, error);
    if (ad) {
      if (engine::Advertising* sdk = Sdk())
        sdk->Destroy(*ad);
    }
    return;
  }
  // Two loads may overlap; the older answer's ad is released, not leaked.
  Hold(std::move(ad));
  if (lifetimeHours > 0.0)
    expiry_ = engine_.GetWallClock().UtcNow().AddHours(lifetimeHours);
  if (onLoaded)
    onLoaded();
}

void AdSlot::Hold(std::shared_ptr<engine::FullScreenAd> ad) {
  // The old ad goes first, even when the new one is null, so Hold(nullptr) simply empties the
  // slot.
  Destroy();
  ad_ = std::move(ad);
  if (!ad_)
    return;
  ad_->opened.Add(Hook::Bind<&AdSlot::OnOpened>(this));
  ad_->closed.Add(Hook::Bind<&AdSlot::OnClosed>(this));
}

bool AdSlot::CanShow() const {
  const engine::Advertising* sdk = Sdk();
  return ad_ && sdk && sdk->CanShow(*ad_);
}

void AdSlot::Show() {
  if (engine::Advertising* sdk = Sdk(); sdk && ad_)
    sdk->Show(*ad_);
}

void AdSlot::ShowRewarded(engine::Advertising::RewardEarned earned) {
  engine::Advertising* sdk = Sdk();
  if (!sdk || !ad_)
    return;
  sdk->ShowRewarded(*ad_, [self = engine::Ref<AdSlot>(this),
                           earned = std::move(earned)](const engine::Reward& reward) {
    if (self && earned)
      earned(reward);
  });
}

void AdSlot::Destroy() {
  if (!ad_)
    return;
  // Without an SDK the slot still lets go of its reference and ends up empty.
  if (engine::Advertising* sdk = Sdk())
    sdk->Destroy(*ad_);
  ad_.reset();
}

bool AdSlot::IsExpired() const {
  return engine_.GetWallClock().UtcNow() >= expiry_;
}

void AdSlot::OnOpened() {
  if (onOpened)
    onOpened();
}

void AdSlot::OnClosed() {
  if (onClosed)
    onClosed();
}

}  // namespace game
