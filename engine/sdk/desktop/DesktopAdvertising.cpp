#include "engine/sdk/desktop/DesktopAdvertising.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

DesktopAdvertising::DesktopAdvertising(Engine& engine)
    : engine_(engine), log_(SdkCallLog::Of(engine)), partners_(log_) {}

DesktopAdvertising::~DesktopAdvertising() = default;

void DesktopAdvertising::Update() {
  const double dt = engine_.GetTime().UnscaledDeltaTime();
  pending_.Advance(dt);
  if (showing_ && showing_->Format() == AdFormat::Rewarded && !rewardPaid_) {
    watchedSeconds_ += dt;
    const double left = REWARD_AFTER_SECONDS - watchedSeconds_;
    if (left <= 0.0) {
      rewardPaid_ = true;
      if (Text* text = countdown_.Get())
        text->text = "Reward earned! You may close the ad.";
      if (earned_)
        earned_(Reward{});
    } else if (Text* text = countdown_.Get()) {
      text->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    }
  }
}

void DesktopAdvertising::Initialize(InitDone done) {
  log_.Record("ads", "Initialize");
  pending_.Schedule(START_DELAY_SECONDS, [done = std::move(done)] {
    InitializationStatus status;
    for (const char* partner : {"A", "B", "C", "D", "E", "F"})
      status.adapters[std::string("desktop.partner") + partner] = {AdapterState::Ready,
                                                                   "simulated"};
    done(status);
  });
}

bool DesktopAdvertising::NextLoadFills() {
  int rate = 100;
  if (const auto* store = engine_.Find<SettingsStore>())
    rate = std::clamp(store->GetInt(FILL_RATE_KEY, 100), 0, 100);
  // Spread the filled loads evenly (rate 50: every other one), the same in every run.
  const long long n = loadsAsked_++;
  return (n + 1) * rate / 100 > n * rate / 100;
}

void DesktopAdvertising::Load(AdFormat format, const std::string& placementId, LoadDone done) {
  int errorCode = 0;
  if (const auto* store = engine_.Find<SettingsStore>())
    errorCode = store->GetInt(LOAD_ERROR_KEY, 0);
  const bool fills = NextLoadFills();
  pending_.Schedule(
      LOAD_DELAY_SECONDS, [this, format, placementId, errorCode, fills, done = std::move(done)] {
        if (errorCode != 0) {
          done(nullptr, AdError{errorCode, "simulated load error " + std::to_string(errorCode)});
        } else if (!fills) {
          done(nullptr, AdError{AdError::NO_FILL, "no fill"});
        } else {
          auto ad = std::make_shared<FullScreenAd>(format, placementId, nextId_++);
          issued_[ad->Id()] = ad;
          done(ad, std::nullopt);
        }
      });
}

void DesktopAdvertising::LoadAppOpen(const std::string& placementId, const AdRequest&,
                                     LoadDone done) {
  log_.Record("ads", "LoadAppOpen", {placementId});
  Load(AdFormat::AppOpen, placementId, std::move(done));
}

void DesktopAdvertising::LoadInterstitial(const std::string& placementId, const AdRequest&,
                                          LoadDone done) {
  log_.Record("ads", "LoadInterstitial", {placementId});
  Load(AdFormat::Interstitial, placementId, std::move(done));
}

void DesktopAdvertising::LoadRewarded(const std::string& placementId, const AdRequest&,
                                      LoadDone done) {
  log_.Record("ads", "LoadRewarded", {placementId});
  Load(AdFormat::Rewarded, placementId, std::move(done));
}

bool DesktopAdvertising::CanShow(const FullScreenAd& ad) const {
  return !ad.IsDestroyed() && !showing_;
}

void DesktopAdvertising::Show(FullScreenAd& ad) {
  log_.Record("ads", "Show", {AdFormatName(ad.Format()), std::to_string(ad.Id())});
  OpenHouseAd(ad, nullptr);
}

void DesktopAdvertising::ShowRewarded(FullScreenAd& ad, RewardEarned earned) {
  log_.Record("ads", "ShowRewarded", {std::to_string(ad.Id())});
  OpenHouseAd(ad, std::move(earned));
}

void DesktopAdvertising::OpenHouseAd(FullScreenAd& ad, RewardEarned earned) {
  if (!CanShow(ad)) {
    Log::Warning("DesktopAdvertising: this ad cannot be shown now");
    return;
  }
  // The SDK holds the handle while it is on screen, so a close still reaches the game's handlers
  // even if the game dropped its own.
  auto issued = issued_.find(ad.Id());
  showing_ = issued == issued_.end() ? nullptr : issued->second.lock();
  if (showing_.get() != &ad) {
    showing_.reset();
    Log::Warning("DesktopAdvertising: asked to show an ad it did not load");
    return;
  }
  earned_ = std::move(earned);
  watchedSeconds_ = 0.0;
  rewardPaid_ = false;

  SceneObject& screen = DesktopOverlay::CreateScreen(engine_, "HouseAd", Color::Hex(0x1E1E28));
  DesktopOverlay::AddPanel(screen, "Card", {0.0f, 0.0f}, {900.0f, 560.0f}, Color::Hex(0xBFE6FF));
  DesktopOverlay::AddLabel(screen, "Tag", "Ad", {-400.0f, 240.0f}, {80.0f, 48.0f}, 28.0f,
                           DesktopOverlay::INK);
  DesktopOverlay::AddLabel(screen, "Title", "Boss Dash", {0.0f, 150.0f}, {800.0f, 80.0f}, 64.0f,
                           DesktopOverlay::INK);
  const char* pitch = ad.Format() == AdFormat::AppOpen
                          ? "Welcome back! Four mini-games are waiting."
                          : "Sneak past the boss, run, shoot hoops and lift - one more round?";
  DesktopOverlay::AddLabel(screen, "Pitch", pitch, {0.0f, 40.0f}, {800.0f, 120.0f}, 36.0f,
                           DesktopOverlay::INK);
  if (ad.Format() == AdFormat::Rewarded) {
    countdown_ = &DesktopOverlay::AddLabel(screen, "Countdown", "", {0.0f, -80.0f}, {800.0f, 60.0f},
                                           32.0f, DesktopOverlay::INK);
  }
  Button& close = DesktopOverlay::AddButton(screen, "ButtonCloseAd", "Close", {0.0f, -200.0f},
                                            {240.0f, 80.0f}, DesktopOverlay::PRIMARY);
  close.onClick.Add(Callback<void()>::Bind<&DesktopAdvertising::CloseShowing>(this));
  houseAd_ = &screen;

  // A phone's ad takes over the display: the game goes to the background, then hears it opened.
  engine_.Suspend(true);
  FullScreenAd* shown = &ad;
  pending_.Schedule(0.0, [this, shown] {
    if (showing_.get() == shown && !shown->IsDestroyed())
      shown->opened.Invoke();
  });
}

void DesktopAdvertising::CloseShowing() {
  if (!showing_)
    return;
  FullScreenAd* closing = showing_.get();
  showing_.reset();
  earned_ = nullptr;
  countdown_.Reset();
  if (SceneObject* screen = houseAd_.Get())
    screen->Destroy();
  houseAd_.Reset();
  log_.Record("ads", "Closed", {AdFormatName(closing->Format()), std::to_string(closing->Id())});
  if (!closing->IsDestroyed())
    closing->closed.Invoke();
  // Back in the foreground a moment after the ad screen is gone, as on a phone.
  pending_.Schedule(0.0, [this] { engine_.Suspend(false); });
}

void DesktopAdvertising::Destroy(FullScreenAd& ad) {
  log_.Record("ads", "Destroy", {AdFormatName(ad.Format()), std::to_string(ad.Id())});
  ad.MarkDestroyed();
  issued_.erase(ad.Id());
}

AdSize DesktopAdvertising::AdaptivePortraitBannerSize(int width) const {
  const int w = std::max(width, 0);
  return {w, std::clamp(w * 50 / 320, 50, 90)};
}

std::shared_ptr<BannerView> DesktopAdvertising::CreateBanner(const std::string& placementId,
                                                             AdSize size, AdPosition position) {
  log_.Record("ads", "CreateBanner", {placementId});
  if (banner_)
    DestroyBanner(*banner_);
  banner_ = std::make_shared<BannerView>(placementId, size, position, nextId_++);
  return banner_;
}

void DesktopAdvertising::LoadBanner(BannerView& banner, const AdRequest&) {
  log_.Record("ads", "LoadBanner", {banner.PlacementId()});
  if (banner_.get() != &banner)
    return;
  int errorCode = 0;
  if (const auto* store = engine_.Find<SettingsStore>())
    errorCode = store->GetInt(LOAD_ERROR_KEY, 0);
  const bool fills = NextLoadFills();
  std::weak_ptr<BannerView> weak = banner_;
  pending_.Schedule(LOAD_DELAY_SECONDS, [this, weak, errorCode, fills] {
    auto view = weak.lock();
    if (!view || view->IsDestroyed())
      return;
    if (errorCode != 0 || !fills) {
      view->loadFailed.Invoke(AdError{errorCode ? errorCode : AdError::NO_FILL, "no banner"});
      return;
    }
    view->SetLoaded(true);
    RefreshBanner();
    view->loaded.Invoke();
  });
}

void DesktopAdvertising::ShowBanner(BannerView& banner) {
  log_.Record("ads", "ShowBanner", {banner.PlacementId()});
  banner.SetVisible(true);
  RefreshBanner();
}

void DesktopAdvertising::HideBanner(BannerView& banner) {
  log_.Record("ads", "HideBanner", {banner.PlacementId()});
  banner.SetVisible(false);
  RefreshBanner();
}

void DesktopAdvertising::DestroyBanner(BannerView& banner) {
  log_.Record("ads", "DestroyBanner", {banner.PlacementId()});
  banner.MarkDestroyed();
  RefreshBanner();
  if (banner_.get() == &banner)
    banner_.reset();
}

void DesktopAdvertising::RefreshBanner() {
  const bool shown = banner_ && banner_->IsLoaded() && banner_->IsVisible();
  if (!shown) {
    if (SceneObject* strip = bannerStrip_.Get())
      strip->Destroy();
    bannerStrip_.Reset();
    return;
  }
  if (bannerStrip_)
    return;
  SceneObject& screen = DesktopOverlay::CreateBareScreen(engine_, "BannerAd");
  const float height = static_cast<float>(banner_->Size().height);
  const float y =
      banner_->Position() == AdPosition::Bottom ? -360.0f + height / 2.0f : 360.0f - height / 2.0f;
  SceneObject& strip = DesktopOverlay::AddPanel(screen, "Strip", {0.0f, y}, {1280.0f, height},
                                                DesktopOverlay::SECONDARY);
  DesktopOverlay::AddLabel(strip, "Label", "Ad - Boss Dash: more games from our studio",
                           {0.0f, 0.0f}, {1200.0f, height}, 24.0f, Color::White());
  bannerStrip_ = &screen;
}

void DesktopAdvertising::SetListenerVolume(float volume) {
  log_.Record("ads", "SetListenerVolume", {volume > 0.5f ? "1" : "0"});
  if (auto* audio = engine_.Find<AudioSystem>())
    audio->SetListenerVolume(volume);
}

}  // namespace engine
