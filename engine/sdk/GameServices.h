#pragma once
// GameServices: the phone's game-services platform: the signed-in player, leaderboard scores and
// the leaderboard screen. Answers arrive on the frame loop.

#include <functional>
#include <string>

namespace engine {

class GameServices {
 public:
  virtual ~GameServices() = default;

  // Makes this platform the provider of the local player and the leaderboards.
  virtual void Activate() = 0;
  // Signs the local player in; `done` hears whether it worked.
  virtual void SignIn(std::function<void(bool success)> done) = 0;
  virtual bool IsSignedIn() const = 0;
  // Posts `score` to a leaderboard; `done` hears whether it worked.
  virtual void ReportScore(long long score, const std::string& leaderboardId,
                           std::function<void(bool success)> done) = 0;
  // Opens the platform's leaderboard screen over the game.
  virtual void ShowLeaderboards() = 0;
};

}  // namespace engine
