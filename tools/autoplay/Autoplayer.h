#pragma once
// Autoplayer: plays Boss Dash as a good player does, from the published state and its own
// pointer. Over an engine that runs the game it finds its way from the title into a game, closes
// tips and the simulated phone screens, plays whichever mini-game is loaded and, if asked, replays
// after a failure. Deterministic for a seed: the same seed, engine seed and frame times give the
// same play.
//
//   autoplay::Autoplayer bot(engine, {.game = 2, .seed = 7});
//   for (...) { bot.Act(); engine.Step(dt); }
//
// Act() decides the pointer for the coming frame and queues it on the engine's pointer; call it
// once before every Engine::Step. Tally() says what it has achieved so far.

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "StateView.h"
#include "engine/core/Vec.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace autoplay {

class GamePlayer;

struct Options {
  // The game to start from the title (0 to 3); -1 plays only what is loaded.
  int game = -1;
  std::uint32_t seed = 1;
  // After a failure press replay (a soak); otherwise stay on the failed screen.
  bool replay = false;
  // Seconds of play an attempt gets before the player lets go and the level fails by itself
  // (many replays in little time, for memory over replays); 0 plays every attempt out.
  double attemptSeconds = 0.0;
};

// What the play has come to, counted from the published state.
struct Tally {
  int attempts = 0;         // levels entered
  int failures = 0;         // levels that ended
  double bestScore = 0.0;   // the highest levelScore seen
  double score = 0.0;       // the current attempt's levelScore
  int lookBacks = 0;        // spy on: look-backs survived, this attempt
  double runSeconds = 0.0;  // escape: seconds of play, this attempt
  int falls = 0;            // escape: knocked down, this attempt
  // Basketball hits this attempt, [front 0 / back 1][from the left 0 / from the right 1].
  std::array<std::array<int, 2>, 2> hits{};
  int livesLost = 0;    // basketball, this attempt
  bool inPlay = false;  // a level is loaded, not paused, not ended
};

// The marks a good player reaches in a few minutes: spy on 20 look-backs survived, escape 2 minutes
// of running, basketball 30 hits with balls from both sides in both modes, muscle training a mass
// of 40.
bool ReachedGoal(int game, const Tally& tally);

class Autoplayer {
 public:
  Autoplayer(engine::Engine& engine, Options options);
  ~Autoplayer();
  Autoplayer(const Autoplayer&) = delete;
  Autoplayer& operator=(const Autoplayer&) = delete;

  void Act();
  const Tally& GetTally() const { return tally_; }
  const StateView& State() const { return state_; }
  // The game whose level is loaded, or -1.
  int LoadedGame() const { return loaded_; }

 private:
  struct Finger {
    bool down = false;
    engine::Vec2 at;
  };
  bool Navigate(Finger& finger);
  void Count(double dt);
  void Apply(const Finger& finger);
  bool Click(const char* name, Finger& finger);

  engine::Engine& engine_;
  Options options_;
  std::mt19937 random_;
  StateView state_;
  Tally tally_;
  std::unique_ptr<GamePlayer> player_;
  int loaded_ = -1;
  const engine::SceneObject* levelObject_ = nullptr;
  std::set<const engine::SceneObject*> hitBalls_;
  double time_ = 0.0;
  Finger last_;
  int clickWait_ = 0;
  bool clickRelease_ = false;
  // Previous frame's readings, to count changes.
  std::string bossState_;
  bool ended_ = false;
  double lastLife_ = -1.0;
  // Seconds in play of the current attempt.
  double attemptPlay_ = 0.0;
  std::string runnerState_;
};

}  // namespace autoplay
