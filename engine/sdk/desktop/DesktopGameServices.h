#pragma once
// DesktopGameServices: the game-services platform on the desktop: a local player who is signed in
// after a short delay, scores kept per leaderboard in the settings store, and a leaderboard screen
// listing each game's name in the device language, the local player's rank and the local best
// score with its unit. Like the phone's screen it sends the application to
// the background while open. The same boards, without ranks, are also the local best-scores view a
// plain computer shows where a phone has its leaderboards.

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
  // One line of the leaderboard screen: a title, the settings key of its best score, the title
  // on a Chinese device (the English one when empty) and the unit after the score ("m"; none
  // when empty).
  struct Row {
    std::string title;
    std::string scoreKey;
    std::string chineseTitle;
    std::string unit;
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
  // The local best-scores view: the same rows titled "Best scores", without ranks (a plain
  // computer has no online board), and the game stays in front while it is open, as it does under
  // any of its own panels. Closed by the same button as the leaderboards.
  void ShowBestScores();
  void CloseLeaderboards();

  void Update() override;

 private:
  Engine& engine_;
  SdkCallLog& log_;
  PendingCallbacks pending_;
  std::vector<Row> rows_;
  enum class Board { Leaderboards, BestScores };
  void OpenScreen(Board board);

  bool signedIn_ = false;
  Ref<SceneObject> screen_;
  // Whether the open screen sent the application to the background (the leaderboards do).
  bool screenSuspended_ = false;
};

}  // namespace engine
