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

// log_ is declared before partners_ in the class, so it is already bound when partners_ is built
// with it; keep that order.
DesktopAdvertising::DesktopAdvertising(Engine& engine, std::vector<HouseAdGame> houseAds)
    : engine_(engine),
      houseAds_(std::move(houseAds)),
      log_(SdkCallLog::Of(engine)),
      partners_(log_) {}

DesktopAdvertising::~DesktopAdvertising() = default;

namespace {
constexpr OverlayWords AD_BADGE{"Ad", "广告"};
constexpr OverlayWords INSTALL{"Install", "安装"};
constexpr OverlayWords CLOSE{"Close", "关闭"};
constexpr OverlayWords DETAILS{"Free  ·  Casual", "免费  ·  休闲"};
constexpr OverlayWords APP_OPEN_NOTE{"The game continues after this ad", "广告结束后将继续游戏"};
constexpr OverlayWords REWARD_EARNED{"Reward earned! You may close the ad.",
                                     "已获得奖励！现在可以关闭广告。"};
// The countdown under the icon plate: wide enough for "Reward earned! You may close the ad." on
// one line in either language, short of the card's edge and of the buttons beside it.
constexpr float COUNTDOWN_WIDTH = 460.0f;
constexpr OverlayWords BANNER{"More games from our studio, free to play",
                              "本工作室的更多游戏，免费畅玩"};

// "Reward in 3 s" in the overlay's language.
std::string RewardIn(OverlayLanguage language, int seconds) {
  const std::string n = std::to_string(seconds);
  return language == OverlayLanguage::Chinese ? n + " 秒后获得奖励" : "Reward in " + n + " s";
}
}  // namespace

void DesktopAdvertising::Update() {
  const double dt = engine_.GetTime().UnscaledDeltaTime();
  pending_.Advance(dt);
  // The watch counts real seconds, since the game's own time stands still under the ad; but only
  // while the window has the focus, as a phone's ad plays only while it is on screen: a player
  // who looks at another window is not watching (and a minimised window runs no frames at all).
  if (showing_ && showing_->Format() == AdFormat::Rewarded && !rewardPaid_ && engine_.IsFocused()) {
    watchedSeconds_ += dt;
    const double left = REWARD_AFTER_SECONDS - watchedSeconds_;
    if (left <= 0.0) {
      rewardPaid_ = true;
      if (Text* text = countdown_.Get())
        text->text = REWARD_EARNED.In(language_);
      if (earned_)
        earned_(Reward{});
    } else if (Text* text = countdown_.Get()) {
      text->text = RewardIn(language_, static_cast<int>(std::ceil(left)));
    }
  }
}

void DesktopAdvertising::Initialize(InitDone done) {
  log_.Record("ads", "Initialize");
  pending_.Schedule(START_DELAY_SECONDS, [done = std::move(done)] {
    InitializationStatus status;
    // Builds the keys desktop.partnerA to desktop.partnerF and reports each as ready, so
    // initialization has no failing outcome here.
    for (const char* partner : {"A", "B", "C", "D", "E", "F"})
      status.adapters[std::string("desktop.partner") + partner] = {AdapterState::Ready,
                                                                   "simulated"};
    done(status);
  });
}

// Counts the load and decides whether it gets an ad. The whole-number share n * rate / 100 grows
// by one exactly on the loads that fill. With rate 30 the fourth load fills, since 120 / 100 is 1
// while 90 / 100 is 0, and then the seventh and the tenth. Rate 100 fills each load and rate 0
// none.
bool DesktopAdvertising::NextLoadFills() {
  // Without a settings store this default stands and each load fills.
  int rate = 100;
  if (const auto* store = engine_.Find<SettingsStore>())
    rate = std::clamp(store->GetInt(FILL_RATE_KEY, 100), 0, 100);
  // Spread the filled loads evenly (rate 50: every other one), the same in every run.
  const long long n = loadsAsked_++;
  return (n + 1) * rate / 100 > n * rate / 100;
}

// The error code and the fill decision are fixed when the load is requested, so a setting changed
// during the delay affects only later loads.
void DesktopAdvertising::Load(AdFormat format, const std::string& placementId, LoadDone done) {
  int errorCode = 0;
  if (const auto* store = engine_.Find<SettingsStore>())
    errorCode = store->GetInt(LOAD_ERROR_KEY, 0);
  // Called even when an error code is set, so a load that is forced to fail still takes its turn
  // in the fill pattern.
  const bool fills = NextLoadFills();
  pending_.Schedule(
      LOAD_DELAY_SECONDS, [this, format, placementId, errorCode, fills, done = std::move(done)] {
        // The forced error goes before the fill result: with both in play the caller gets the
        // configured code, not NO_FILL.
        if (errorCode != 0) {
          done(nullptr, AdError{errorCode, "simulated load error " + std::to_string(errorCode)});
        } else if (!fills) {
          done(nullptr, AdError{AdError::NO_FILL, "no fill"});
        } else {
          auto ad = std::make_shared<FullScreenAd>(format, placementId, nextId_++);
          // The entry is weak, so the game owns the handle it receives. OpenHouseAd locks the
          // entry to get a shared owner for an ad that reaches it only by reference.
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

// An open ad blocks all others, because there is one slot. Whether this class issued the ad is not
// tested here but in OpenHouseAd, so true does not promise that Show will succeed.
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

  language_ = DesktopOverlay::LanguageOf(engine_);
  advertised_ = houseAds_.empty() ? nullptr
                                  : &houseAds_[static_cast<std::size_t>(engine_.GetRandom().Range(
                                        0, static_cast<int>(houseAds_.size())))];
  // Without games to advertise the card is only the ad's frame.
  static const HouseAdGame NO_GAME;
  const HouseAdGame& game = advertised_ ? *advertised_ : NO_GAME;

  SceneObject& screen =
      DesktopOverlay::CreateScreen(engine_, "HouseAd", Color::Hex(0x1E1E28, 0.85f));
  SceneObject& card = DesktopOverlay::AddPanel(engine_, screen, "Card", {0.0f, 0.0f},
                                               {980.0f, 580.0f}, Color::White());
  DesktopOverlay::AddPanel(engine_, card, "TagPlate", {-420.0f, 245.0f}, {96.0f, 48.0f},
                           DesktopOverlay::GOLD);
  DesktopOverlay::AddLabel(card, "Tag", AD_BADGE.In(language_), {-420.0f, 245.0f}, {96.0f, 48.0f},
                           DesktopOverlay::SMALL_SIZE, DesktopOverlay::INK);
  if (ad.Format() == AdFormat::AppOpen) {
    DesktopOverlay::AddLabel(card, "Note", APP_OPEN_NOTE.In(language_), {0.0f, 245.0f},
                             {560.0f, 48.0f}, DesktopOverlay::SMALL_SIZE, DesktopOverlay::MUTED);
  }

  DesktopOverlay::AddPanel(engine_, card, "IconPlate", {-235.0f, -5.0f}, {380.0f, 380.0f},
                           DesktopOverlay::SKY);
  if (!game.icon.empty()) {
    DesktopOverlay::AddPicture(engine_, card, "Icon", game.icon, {-235.0f, -5.0f},
                               {320.0f, 320.0f});
  }

  DesktopOverlay::AddLabel(card, "GameName", game.name.In(language_), {200.0f, 140.0f},
                           {440.0f, 64.0f}, DesktopOverlay::TITLE_SIZE, DesktopOverlay::INK)
      .alignment = TextAlign::MiddleLeft;
  DesktopOverlay::AddLabel(card, "Details", DETAILS.In(language_), {200.0f, 88.0f}, {440.0f, 36.0f},
                           DesktopOverlay::SMALL_SIZE, DesktopOverlay::MUTED)
      .alignment = TextAlign::MiddleLeft;
  DesktopOverlay::AddLabel(card, "Rating", "★★★★★", {200.0f, 48.0f}, {440.0f, 40.0f}, 30.0f,
                           DesktopOverlay::GOLD)
      .alignment = TextAlign::MiddleLeft;
  DesktopOverlay::AddLabel(card, "Pitch", game.pitch.In(language_), {200.0f, -40.0f},
                           {440.0f, 110.0f}, DesktopOverlay::BODY_SIZE, DesktopOverlay::INK)
      .alignment = TextAlign::MiddleLeft;
  if (ad.Format() == AdFormat::Rewarded) {
    countdown_ = &DesktopOverlay::AddLabel(
        card, "Countdown", RewardIn(language_, static_cast<int>(std::ceil(REWARD_AFTER_SECONDS))),
        {-235.0f, -245.0f}, {COUNTDOWN_WIDTH, 40.0f}, DesktopOverlay::SMALL_SIZE,
        DesktopOverlay::MUTED);
  }
  DesktopOverlay::AddButton(engine_, card, "ButtonInstall", INSTALL.In(language_), {90.0f, -180.0f},
                            {220.0f, 80.0f}, DesktopOverlay::PRIMARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopAdvertising::InstallAdvertised>(this));
  Button& close =
      DesktopOverlay::AddButton(engine_, card, "ButtonCloseAd", CLOSE.In(language_),
                                {320.0f, -180.0f}, {200.0f, 80.0f}, DesktopOverlay::SECONDARY);
  close.onClick.Add(Callback<void()>::Bind<&DesktopAdvertising::CloseShowing>(this));
  houseAd_ = &screen;

  // A phone's ad takes over the display: the game goes to the background, then hears it opened.
  // It stays covered until the close, so no return the window reports in between (a restore
  // from minimised) lets the game run under the ad.
  engine_.Cover(this, true);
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
  // The handle is released only after "closed" is raised: the game may have dropped its own, and
  // this may be the last one. The slot is free before the handlers run, so they may show another.
  const std::shared_ptr<FullScreenAd> closing = std::move(showing_);
  showing_.reset();
  earned_ = nullptr;
  advertised_ = nullptr;
  countdown_.Reset();
  if (SceneObject* screen = houseAd_.Get())
    screen->Destroy();
  houseAd_.Reset();
  engine_.Cover(this, false);
  log_.Record("ads", "Closed", {AdFormatName(closing->Format()), std::to_string(closing->Id())});
  if (!closing->IsDestroyed())
    closing->closed.Invoke();
  // Back in the foreground a moment after the ad screen is gone, as on a phone.
  pending_.Schedule(0.0, [this] { engine_.Suspend(false); });
}

void DesktopAdvertising::InstallAdvertised() {
  // The install button is drawn even when there is no game to advertise, and then a press does
  // nothing. In either case the ad stays open.
  if (!advertised_)
    return;
  Log::Info("DesktopAdvertising: the store page of " + advertised_->id +
            " would open here; the desktop installs nothing");
}

// Marks the handle so that CanShow refuses it, and forgets its entry. If the ad is on screen it
// stays there, held by showing_, until the player closes it.
void DesktopAdvertising::Destroy(FullScreenAd& ad) {
  log_.Record("ads", "Destroy", {AdFormatName(ad.Format()), std::to_string(ad.Id())});
  ad.MarkDestroyed();
  issued_.erase(ad.Id());
}

// Scales the height as 50 to 320 of the width in whole numbers, then keeps it within 50 to 90.
// Width 411 gives 64, width 720 would give 112 and is cut to 90, and a negative width becomes 0
// with height 50.
AdSize DesktopAdvertising::AdaptivePortraitBannerSize(int width) const {
  const int w = std::max(width, 0);
  return {w, std::clamp(w * 50 / 320, 50, 90)};
}

std::shared_ptr<BannerView> DesktopAdvertising::CreateBanner(const std::string& placementId,
                                                             AdSize size, AdPosition position) {
  log_.Record("ads", "CreateBanner", {placementId});
  // There is one banner at a time. Destroying the old view first also makes a load still pending
  // for it end without an event.
  if (banner_)
    DestroyBanner(*banner_);
  banner_ = std::make_shared<BannerView>(placementId, size, position, nextId_++);
  return banner_;
}

void DesktopAdvertising::LoadBanner(BannerView& banner, const AdRequest&) {
  log_.Record("ads", "LoadBanner", {banner.PlacementId()});
  // A view that is no longer the current banner is ignored: neither of its events is raised and no
  // turn in the fill pattern is used.
  if (banner_.get() != &banner)
    return;
  int errorCode = 0;
  if (const auto* store = engine_.Find<SettingsStore>())
    errorCode = store->GetInt(LOAD_ERROR_KEY, 0);
  const bool fills = NextLoadFills();
  // The pending load holds the view weakly, so it does not keep a dropped banner alive through the
  // delay.
  std::weak_ptr<BannerView> weak = banner_;
  pending_.Schedule(LOAD_DELAY_SECONDS, [this, weak, errorCode, fills] {
    auto view = weak.lock();
    if (!view || view->IsDestroyed())
      return;
    // A failure leaves the loaded flag alone, so a strip from an earlier successful load stays up.
    if (errorCode != 0 || !fills) {
      view->loadFailed.Invoke(AdError{errorCode ? errorCode : AdError::NO_FILL, "no banner"});
      return;
    }
    // The flag must be set before the refresh, which reads it; the event comes last, so its
    // handlers find the strip already updated.
    view->SetLoaded(true);
    RefreshBanner();
    view->loaded.Invoke();
  });
}

void DesktopAdvertising::ShowBanner(BannerView& banner) {
  log_.Record("ads", "ShowBanner", {banner.PlacementId()});
  // May be called before the load has finished: the flag is remembered, and the strip appears when
  // the load callback refreshes.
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
  // The argument may be the very object banner_ owns, so letting go of it has to be the last step.
  if (banner_.get() == &banner)
    banner_.reset();
}

// Brings the strip in line with the flags of banner_, and is called after each change this class
// makes to them. Calling it again without a change has no effect.
void DesktopAdvertising::RefreshBanner() {
  const bool shown = banner_ && banner_->IsLoaded() && banner_->IsVisible();
  if (!shown) {
    if (SceneObject* strip = bannerStrip_.Get())
      strip->Destroy();
    bannerStrip_.Reset();
    return;
  }
  // An existing strip is kept as it is, so its size, position and language are those of the moment
  // it was built.
  if (bannerStrip_)
    return;
  SceneObject& screen = DesktopOverlay::CreateBareScreen(engine_, "BannerAd");
  const float height = static_cast<float>(banner_->Size().height);
  // The layout is 720 high with 0 in the middle, so its edges are at 360 and -360. A bottom banner
  // of height 50 is centred at -335 and covers -360 to -310.
  const float y =
      banner_->Position() == AdPosition::Bottom ? -360.0f + height / 2.0f : 360.0f - height / 2.0f;
  const OverlayLanguage language = DesktopOverlay::LanguageOf(engine_);
  SceneObject& strip = DesktopOverlay::AddPanel(engine_, screen, "Strip", {0.0f, y},
                                                {1280.0f, height}, DesktopOverlay::SECONDARY);
  // Leaves 6 units above and below the badge, up to a height of 40: a banner of height 50 gets a
  // badge of 76 by 38, one of height 90 gets 80 by 40.
  const float badge = std::min(height - 12.0f, 40.0f);
  DesktopOverlay::AddPanel(engine_, strip, "TagPlate", {-580.0f, 0.0f}, {badge * 2.0f, badge},
                           DesktopOverlay::GOLD);
  DesktopOverlay::AddLabel(strip, "Tag", AD_BADGE.In(language), {-580.0f, 0.0f},
                           {badge * 2.0f, badge}, 20.0f, DesktopOverlay::INK);
  DesktopOverlay::AddLabel(strip, "Label", BANNER.In(language), {40.0f, 0.0f}, {1100.0f, height},
                           DesktopOverlay::SMALL_SIZE, Color::White());
  // The Ref holds the enclosing screen, not the strip panel, so that destroying it removes both.
  bannerStrip_ = &screen;
}

void DesktopAdvertising::SetListenerVolume(float volume) {
  // The log entry is reduced to on or off, and exactly 0.5 counts as off; the audio system gets
  // the unrounded value.
  log_.Record("ads", "SetListenerVolume", {volume > 0.5f ? "1" : "0"});
  if (auto* audio = engine_.Find<AudioSystem>())
    audio->SetListenerVolume(volume);
}

}  // namespace engine
