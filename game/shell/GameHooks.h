#pragma once
// GameHooks: where the game controller hands over to the services above the floor (the ad
// service, analytics, the platform's review) at the moments of its life. The boot layer provides
// one as an engine service with the rest of a run's services; without it the controller does its
// own part of each moment and nothing more.

namespace game {

class Game;

class GameHooks {
 public:
  virtual ~GameHooks() = default;

  // The launch, after the sign-in and the first load of the interface; again when the iOS bridge
  // answers the tracking request, with that answer.
  virtual void Launched(Game& game, bool isAuthorized) = 0;
  // Each frame of the controller, before it retries a best the settings file has not taken yet.
  virtual void Frame(Game& game) = 0;
  // A level starts: its scene's load has begun and "levelInit" has been sent.
  virtual void LevelStarted(Game& game) = 0;
  // The game went to the background (`paused`) or came back, other than around a platform
  // screen (leaderboard, review) the player opened.
  virtual void AppSuspended(Game& game, bool paused) = 0;
  // The player is to be asked for a review in the game.
  virtual void ReviewRequested(Game& game) = 0;
};

}  // namespace game
