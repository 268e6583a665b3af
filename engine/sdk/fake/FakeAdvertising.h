#pragma once
// FakeAdvertising: the advertising SDK for tests. Every answer is scripted (start status, load
// outcome and latency per format, can-show per ad), the test plays the player's part (close the
// open ad, earn the reward), and every call lands in the SDK call log under "ads".

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/sdk/Advertising.h"
#include "engine/sdk/PendingCallbacks.h"
#include "engine/sdk/RecordingMediationPartners.h"
#include "engine/sdk/fake/FakeAnswer.h"

namespace engine {

class Engine;
class SdkCallLog;

class FakeAdvertising final : public EngineModule, public Advertising {
 public:
  explicit FakeAdvertising(Engine& engine);

  // Scripted answers.
  // Success gives `adapters` as the status; Error gives no status.
  FakeAnswer initAnswer;
  std::map<std::string, AdapterState> adapters{{"partner.A", AdapterState::Ready},
                                               {"partner.B", AdapterState::NotReady}};
  void SetLoadAnswer(AdFormat format, FakeAnswer answer) { loadAnswers_[format] = answer; }
  // Whether a newly loaded ad answers CanShow with true, and a later change for one ad.
  bool canShowNewAds = true;
  void SetCanShow(const FullScreenAd& ad, bool canShow) { canShow_[ad.Id()] = canShow; }
  // Frames between Show and the opened event.
  int openLatencyFrames = 0;

  // The player's part: the close button of the ad on screen, and the reward of the last rewarded
  // showing, which may also arrive after its close.
  void CloseShowing();
  void EarnReward();
  FullScreenAd* Showing() const { return showing_.get(); }

  // What the game asked for.
  int LoadCount(AdFormat format) const;
  const std::vector<std::shared_ptr<FullScreenAd>>& LoadedAds() const { return loaded_; }
  const std::vector<float>& VolumeCalls() const { return volumes_; }
  const std::vector<std::shared_ptr<BannerView>>& Banners() const { return banners_; }
  RecordingMediationPartners& Recorded() { return partners_; }
  SdkCallLog& Calls() const { return log_; }
  // Delivers pending answers at once, for tests that do not run frames.
  void FlushNow() { pending_.Advance(1e9); }

  // Advertising.
  void Initialize(InitDone done) override;
  void LoadAppOpen(const std::string& placementId, const AdRequest& request,
                   LoadDone done) override;
  void LoadInterstitial(const std::string& placementId, const AdRequest& request,
                        LoadDone done) override;
  void LoadRewarded(const std::string& placementId, const AdRequest& request,
                    LoadDone done) override;
  bool CanShow(const FullScreenAd& ad) const override;
  void Show(FullScreenAd& ad) override;
  void ShowRewarded(FullScreenAd& ad, RewardEarned earned) override;
  void Destroy(FullScreenAd& ad) override;
  AdSize AdaptivePortraitBannerSize(int width) const override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& placementId, AdSize size,
                                           AdPosition position) override;
  void LoadBanner(BannerView& banner, const AdRequest& request) override;
  void ShowBanner(BannerView& banner) override;
  void HideBanner(BannerView& banner) override;
  void DestroyBanner(BannerView& banner) override;
  MediationPartners& Partners() override { return partners_; }
  void SetListenerVolume(float volume) override;

  void Update() override { pending_.Advance(1.0); }

 private:
  void Load(AdFormat format, const std::string& placementId, LoadDone done);
  void BeginShow(FullScreenAd& ad, RewardEarned earned);

  Engine& engine_;
  SdkCallLog& log_;
  RecordingMediationPartners partners_;
  PendingCallbacks pending_;
  std::map<AdFormat, FakeAnswer> loadAnswers_;
  std::map<std::uint64_t, bool> canShow_;
  std::vector<std::shared_ptr<FullScreenAd>> loaded_;
  std::vector<std::shared_ptr<BannerView>> banners_;
  std::vector<float> volumes_;
  std::shared_ptr<FullScreenAd> showing_;
  RewardEarned earned_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
