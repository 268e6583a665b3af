#pragma once
// DesktopAdvertising: the advertising SDK as a player on the desktop sees it. Full-screen ads are
// house ads drawn over everything with a close button (ButtonCloseAd); like a phone's ad screen
// they send the application to the background while open and bring it back after the close. Each
// house ad advertises one of the games the program hands in (its icon, name and pitch, and an
// install button that only logs on the desktop), picked with the engine's Random so a run's seed
// decides the order; without any it shows only the ad's frame. While a house ad is up the game is
// covered (Engine::Cover): its time stands still until the close. A rewarded house ad pays once it
// has been watched for a few seconds of real time with the window in focus. A loaded, shown banner
// is a strip at the bottom. Loads answer after a short delay; the fill rate (percent) and a forced
// error code are settings, so a tester can see the game cope with empty or failing networks.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/sdk/Advertising.h"
#include "engine/sdk/PendingCallbacks.h"
#include "engine/sdk/RecordingMediationPartners.h"
#include "engine/sdk/desktop/DesktopOverlay.h"

namespace engine {

class Engine;
class SceneObject;
class SdkCallLog;
class Text;

class DesktopAdvertising final : public EngineModule, public Advertising {
 public:
  // Settings keys: the percentage of loads that get an ad (default 100), and an error code every
  // load fails with (default 0: none).
  static constexpr const char* FILL_RATE_KEY = "DesktopAdvertising_fillRate";
  static constexpr const char* LOAD_ERROR_KEY = "DesktopAdvertising_loadError";
  static constexpr double LOAD_DELAY_SECONDS = 1.0;
  static constexpr double START_DELAY_SECONDS = 0.5;
  static constexpr double REWARD_AFTER_SECONDS = 3.0;

  // A game a house ad advertises: its store identifier, its icon under the assets, and its name
  // and pitch in both languages.
  struct HouseAdGame {
    std::string id;
    std::string icon;
    OverlayText name;
    OverlayText pitch;
  };

  explicit DesktopAdvertising(Engine& engine, std::vector<HouseAdGame> houseAds = {});
  const std::vector<HouseAdGame>& HouseAdGames() const { return houseAds_; }
  ~DesktopAdvertising() override;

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

  void Update() override;

  // The house ad on screen, or nullptr.
  FullScreenAd* Showing() const { return showing_.get(); }
  // The player pressed the close button of the house ad.
  void CloseShowing();
  // The player pressed the install button: the desktop has no store, so it is only logged.
  void InstallAdvertised();

 private:
  void Load(AdFormat format, const std::string& placementId, LoadDone done);
  bool NextLoadFills();
  void OpenHouseAd(FullScreenAd& ad, RewardEarned earned);
  void RefreshBanner();

  Engine& engine_;
  std::vector<HouseAdGame> houseAds_;
  SdkCallLog& log_;
  RecordingMediationPartners partners_;
  PendingCallbacks pending_;
  std::uint64_t nextId_ = 1;
  long long loadsAsked_ = 0;
  std::map<std::uint64_t, std::weak_ptr<FullScreenAd>> issued_;
  std::shared_ptr<FullScreenAd> showing_;
  RewardEarned earned_;
  double watchedSeconds_ = 0.0;
  bool rewardPaid_ = false;
  Ref<SceneObject> houseAd_;
  Ref<Text> countdown_;
  OverlayLanguage language_ = OverlayLanguage::English;
  const HouseAdGame* advertised_ = nullptr;
  std::shared_ptr<BannerView> banner_;
  Ref<SceneObject> bannerStrip_;
};

}  // namespace engine
