#pragma once
// DesktopGameServices: the game-services platform on the desktop: a local player who is signed in
// after a short delay, scores kept per leaderboard in the settings store, and a leaderboard screen
// listing the local best score of each game. Like the phone's screen it sends the application to
// the background while open.

#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/sdk/GameServices.h"
#include "engine/sdk/PendingCallbacks.h"

namespace engine {

class Engine;
class SceneObject;
class SdkCallLog;

class DesktopGameServices final : public EngineModule, public GameServices {
 public:
  // One line of the leaderboard screen: a title and the settings key of its best score.
  struct Row {
    std::string title;
    std::string scoreKey;
  };
  static constexpr double SIGN_IN_DELAY_SECONDS = 0.5;
  // Prefix of the keys that keep the best score reported to each leaderboard.
  static constexpr const char* REPORTED_KEY_PREFIX = "DesktopGameServices_";

  DesktopGameServices(Engine& engine, std::vector<Row> rows);

  void Activate() override;
  void SignIn(std::function<void(bool success)> done) override;
  bool IsSignedIn() const override { return signedIn_; }
  void ReportScore(long long score, const std::string& leaderboardId,
                   std::function<void(bool success)> done) override;
  void ShowLeaderboards() override;
  void CloseLeaderboards();

  void Update() override;

 private:
  Engine& engine_;
  SdkCallLog& log_;
  PendingCallbacks pending_;
  std::vector<Row> rows_;
  bool signedIn_ = false;
  Ref<SceneObject> screen_;
};

}  // namespace engine
