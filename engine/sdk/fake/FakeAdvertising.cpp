/*
 * Stands in for an ad network by turning each request into a log entry and, where an answer is
 * due, a callback delayed by a number of frames. Loads put ads into a list that the show calls
 * search, and the ad on screen is held until the test closes it. The scripted answer is copied
 * when the request is made, so changing the script affects later requests only. Each Update
 * advances the queue by one, which makes latencies count frames. Ads and banners draw their ids
 * from one counter.
 */
#include "engine/sdk/fake/FakeAdvertising.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/sdk/SdkCallLog.h"

namespace engine {

// The recorder of partner calls is built on log_, so log_ must stay declared before partners_ in
// the class.
FakeAdvertising::FakeAdvertising(Engine& engine)
    : engine_(engine), log_(SdkCallLog::Of(engine)), partners_(log_) {}

void FakeAdvertising::Initialize(InitDone done) {
  log_.Record("ads", "Initialize");
  const FakeAnswer answer = initAnswer;
  pending_.Schedule(answer.latencyFrames, [this, answer, done = std::move(done)] {
    // Any outcome but Success, NoFill included, gives no status.
    if (answer.outcome != FakeOutcome::Success) {
      done(std::nullopt);
      return;
    }
    // The adapter table is read at delivery, so changes made while the answer is pending still
    // show up in the status.
    InitializationStatus status;
    for (const auto& [name, state] : adapters)
      status.adapters[name] = {state, "fake"};
    done(status);
  });
}

void FakeAdvertising::Load(AdFormat format, const std::string& placementId, LoadDone done) {
  // A format without a scripted answer gets a default one here: success with no added latency.
  const FakeAnswer answer = loadAnswers_[format];
  pending_.Schedule(answer.latencyFrames,
                    [this, answer, format, placementId, done = std::move(done)] {
                      if (answer.outcome == FakeOutcome::Error) {
                        done(nullptr, AdError{AdError::NETWORK, answer.message});
                      } else if (answer.outcome == FakeOutcome::NoFill) {
                        done(nullptr, AdError{AdError::NO_FILL, answer.message});
                      } else {
                        // The id is taken at delivery, not at the request. If a first load waits 2
                        // frames and a second waits 0, the second ad gets the lower id.
                        // canShowNewAds is read at the same late moment.
                        auto ad = std::make_shared<FullScreenAd>(format, placementId, nextId_++);
                        canShow_[ad->Id()] = canShowNewAds;
                        // The ad is listed before the callback runs, because BeginShow accepts
                        // only listed ads and the callback may show it at once.
                        loaded_.push_back(ad);
                        done(ad, std::nullopt);
                      }
                    });
}

void FakeAdvertising::LoadAppOpen(const std::string& placementId, const AdRequest&, LoadDone done) {
  log_.Record("ads", "LoadAppOpen", {placementId});
  Load(AdFormat::AppOpen, placementId, std::move(done));
}

void FakeAdvertising::LoadInterstitial(const std::string& placementId, const AdRequest&,
                                       LoadDone done) {
  log_.Record("ads", "LoadInterstitial", {placementId});
  Load(AdFormat::Interstitial, placementId, std::move(done));
}

void FakeAdvertising::LoadRewarded(const std::string& placementId, const AdRequest&,
                                   LoadDone done) {
  log_.Record("ads", "LoadRewarded", {placementId});
  Load(AdFormat::Rewarded, placementId, std::move(done));
}

int FakeAdvertising::LoadCount(AdFormat format) const {
  // The format's numeric value picks the name, so this order must match the AdFormat enum, and the
  // names must match those recorded by the load methods. Loads still waiting for an answer are
  // counted too.
  const char* names[] = {"LoadAppOpen", "LoadInterstitial", "LoadRewarded", "LoadBanner"};
  return static_cast<int>(log_.Count("ads", names[static_cast<int>(format)]));
}

bool FakeAdvertising::CanShow(const FullScreenAd& ad) const {
  log_.Record("ads", "CanShow", {std::to_string(ad.Id())});
  if (ad.IsDestroyed())
    return false;
  // An id that has no entry answers false, like a destroyed ad.
  auto it = canShow_.find(ad.Id());
  return it != canShow_.end() && it->second;
}

void FakeAdvertising::BeginShow(FullScreenAd& ad, RewardEarned earned) {
  // The ad is matched by address to get the shared pointer that showing_ needs. An ad not loaded
  // here, or a destroyed one, leaves only the caller's log entry.
  auto it = std::find_if(loaded_.begin(), loaded_.end(),
                         [&ad](const auto& held) { return held.get() == &ad; });
  if (it == loaded_.end() || ad.IsDestroyed())
    return;
  showing_ = *it;
  earned_ = std::move(earned);
  // An ad is shown once; the SDK refuses a second show of the same handle.
  canShow_[ad.Id()] = false;
  // The pending event does not keep the ad alive, and it is dropped if the ad is destroyed before
  // the latency has passed.
  std::weak_ptr<FullScreenAd> weak = showing_;
  pending_.Schedule(openLatencyFrames, [weak] {
    if (auto shown = weak.lock(); shown && !shown->IsDestroyed())
      shown->opened.Invoke();
  });
}

void FakeAdvertising::Show(FullScreenAd& ad) {
  log_.Record("ads", "Show", {AdFormatName(ad.Format()), std::to_string(ad.Id())});
  // The empty callback replaces that of an earlier rewarded showing, so EarnReward does nothing
  // after a plain show.
  BeginShow(ad, nullptr);
}

void FakeAdvertising::ShowRewarded(FullScreenAd& ad, RewardEarned earned) {
  log_.Record("ads", "ShowRewarded", {std::to_string(ad.Id())});
  BeginShow(ad, std::move(earned));
}

void FakeAdvertising::CloseShowing() {
  // The earned-reward answer of this showing stays deliverable: a phone SDK may report the
  // reward after the ad has left the screen.
  std::shared_ptr<FullScreenAd> ad = std::move(showing_);
  // The move has already emptied showing_, so a closed handler sees no ad on screen and can start
  // the next one.
  if (ad && !ad->IsDestroyed())
    ad->closed.Invoke();
}

void FakeAdvertising::EarnReward() {
  if (earned_)
    earned_(Reward{});
}

void FakeAdvertising::Destroy(FullScreenAd& ad) {
  log_.Record("ads", "Destroy", {AdFormatName(ad.Format()), std::to_string(ad.Id())});
  // The ad is only marked and stays in loaded_, where a test can still inspect it.
  ad.MarkDestroyed();
}

AdSize FakeAdvertising::AdaptivePortraitBannerSize(int width) const {
  log_.Record("ads", "AdaptivePortraitBannerSize", {std::to_string(width)});
  // The height is fixed: a width of 320 gives 320 by 50.
  return {width, 50};
}

std::shared_ptr<BannerView> FakeAdvertising::CreateBanner(const std::string& placementId,
                                                          AdSize size, AdPosition position) {
  log_.Record("ads", "CreateBanner",
              {placementId, std::to_string(size.width) + "x" + std::to_string(size.height),
               position == AdPosition::Top ? "top" : "bottom"});
  auto banner = std::make_shared<BannerView>(placementId, size, position, nextId_++);
  banners_.push_back(banner);
  return banner;
}

void FakeAdvertising::LoadBanner(BannerView& banner, const AdRequest&) {
  log_.Record("ads", "LoadBanner", {banner.PlacementId()});
  const FakeAnswer answer = loadAnswers_[AdFormat::Banner];
  // A banner that CreateBanner did not make leaves this pointer empty, and then neither event is
  // raised.
  std::weak_ptr<BannerView> weak;
  for (const auto& held : banners_) {
    if (held.get() == &banner)
      weak = held;
  }
  pending_.Schedule(answer.latencyFrames, [weak, answer] {
    auto view = weak.lock();
    if (!view || view->IsDestroyed())
      return;
    if (answer.outcome == FakeOutcome::Success) {
      // The state is set first, so a handler of the event already sees a loaded banner.
      view->SetLoaded(true);
      view->loaded.Invoke();
    } else {
      view->loadFailed.Invoke(AdError{AdError::NO_FILL, answer.message});
    }
  });
}

void FakeAdvertising::ShowBanner(BannerView& banner) {
  log_.Record("ads", "ShowBanner", {banner.PlacementId()});
  banner.SetVisible(true);
}

void FakeAdvertising::HideBanner(BannerView& banner) {
  log_.Record("ads", "HideBanner", {banner.PlacementId()});
  banner.SetVisible(false);
}

void FakeAdvertising::DestroyBanner(BannerView& banner) {
  log_.Record("ads", "DestroyBanner", {banner.PlacementId()});
  banner.MarkDestroyed();
}

void FakeAdvertising::SetListenerVolume(float volume) {
  // The log keeps only on or off: 0.8 becomes "1", while 0.5 becomes "0". The exact value goes
  // into volumes_.
  log_.Record("ads", "SetListenerVolume", {volume > 0.5f ? "1" : "0"});
  volumes_.push_back(volume);
  // The volume is the engine's own listener, as on a phone where the SDK mutes the app.
  if (auto* audio = engine_.Find<AudioSystem>())
    audio->SetListenerVolume(volume);
}

}  // namespace engine
