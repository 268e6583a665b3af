#include "Autoplayer.h"

#include <set>

#include "BasketballPlayer.h"
#include "EscapePlayer.h"
#include "MusclePlayer.h"
#include "SpyOnPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Pointer.h"

namespace autoplay {
namespace {

// The level script of each game, as the dump names it.
constexpr std::array<const char*, 4> LEVEL_SCRIPTS = {"Level", "Level1", "Level2", "Level3"};
// Frames to leave an interface after a click before clicking again: its screens change then.
constexpr int CLICK_SETTLE_FRAMES = 20;

// Returns null for -1, when no level is loaded; Act tests player_ before using it.
std::unique_ptr<GamePlayer> PlayerFor(int game) {
  switch (game) {
    case 0:
      return std::make_unique<SpyOnPlayer>();
    case 1:
      return std::make_unique<EscapePlayer>();
    case 2:
      return std::make_unique<BasketballPlayer>();
    case 3:
      return std::make_unique<MusclePlayer>();
    default:
      return nullptr;
  }
}

}  // namespace

// For basketball, each of the four mode and side counters must be above zero as well as the total
// reaching 30: 10, 10, 10 and 0 add up to 30 but still fail.
bool ReachedGoal(int game, const Tally& tally) {
  switch (game) {
    case 0:
      return tally.lookBacks >= 20;
    case 1:
      return tally.runSeconds >= 120.0;
    case 2: {
      int total = 0;
      for (const auto& mode : tally.hits) {
        for (int n : mode) {
          if (n == 0)
            return false;
          total += n;
        }
      }
      return total >= 30;
    }
    case 3:
      return tally.score >= 40.0;
    default:
      return false;
  }
}

Autoplayer::Autoplayer(engine::Engine& engine, Options options)
    : engine_(engine), options_(options), random_(options.seed) {}

Autoplayer::~Autoplayer() = default;

void Autoplayer::Act() {
  const float lastDt = engine_.GetTime().UnscaledDeltaTime();
  const double dt = lastDt > 0.0f ? lastDt : 1.0 / 60.0;
  time_ += dt;
  state_.Capture(engine_);

  // Which level is loaded; a new level object is a new attempt.
  const engine::SceneObject* levelObject = nullptr;
  int game = -1;
  for (int i = 0; i < 4 && !levelObject; ++i) {
    if (const ObjectState* o = state_.FirstWithScript(LEVEL_SCRIPTS[static_cast<std::size_t>(i)])) {
      levelObject = o->object;
      game = i;
    }
  }
  if (levelObject != levelObject_) {
    levelObject_ = levelObject;
    loaded_ = game;
    player_ = PlayerFor(game);
    if (game >= 0) {
      ++tally_.attempts;
      tally_.lookBacks = 0;
      tally_.runSeconds = 0.0;
      tally_.falls = 0;
      tally_.hits = {};
      tally_.livesLost = 0;
      ended_ = false;
      lastLife_ = -1.0;
      attemptPlay_ = 0.0;
      hitBalls_.clear();
    }
  }
  Count(dt);
  if (tally_.inPlay)
    attemptPlay_ += dt;
  const bool playing = options_.attemptSeconds <= 0.0 || attemptPlay_ < options_.attemptSeconds;

  Finger finger;
  if (clickRelease_) {
    clickRelease_ = false;
    finger = {false, last_.at};
  } else if (!Navigate(finger) && player_ && tally_.inPlay && playing) {
    const Frame frame{state_, engine_, dt, time_, random_};
    const Touch t = player_->Next(frame);
    finger = {t.down, t.at};
  }
  Apply(finger);
}

void Autoplayer::Count(double dt) {
  tally_.score = state_.GameNumber("levelScore");
  const bool ended = state_.GameFlag("isLeveEnd");
  tally_.inPlay = loaded_ >= 0 && !state_.GameFlag("isPause") && !ended;
  if (loaded_ >= 0) {
    if (tally_.score > tally_.bestScore)
      tally_.bestScore = tally_.score;
    // Counts only the change to ended, not every frame spent on the failed screen.
    if (ended && !ended_)
      ++tally_.failures;
  }
  ended_ = ended;

  switch (loaded_) {
    case 0:
      if (const ObjectState* boss = state_.FirstWithScript("Man")) {
        const std::string s = boss->Text("Man.state");
        // A look-back counts once it is over, when the boss goes from standBack to move with the
        // level still running.
        if (bossState_ == "standBack" && s == "move" && !ended)
          ++tally_.lookBacks;
        bossState_ = s;
      }
      break;
    case 1:
      if (tally_.inPlay)
        tally_.runSeconds += dt;
      if (const ObjectState* runner = state_.FirstWithScript("Player")) {
        const std::string s = runner->Text("Player.state");
        if (s == "fall" && runnerState_ != "fall")
          ++tally_.falls;
        runnerState_ = s;
      }
      break;
    case 2: {
      const ObjectState* character = state_.FirstWithScript("Level2Player");
      const ObjectState* level = state_.FirstWithScript("Level2");
      if (!character || !level)
        break;
      const double life = character->Number("Level2Player.life", 3.0);
      // A negative lastLife_ means no earlier reading in this attempt. A drop from 3 to 1 within
      // one frame adds 2.
      if (lastLife_ >= 0.0 && life < lastLife_)
        tally_.livesLost += static_cast<int>(lastLife_ - life);
      lastLife_ = life;
      const std::size_t mode = level->Text("Level2.type") == "back" ? 1 : 0;
      std::set<const engine::SceneObject*> flying;
      for (const ObjectState* ball : state_.WithScript("Basketball")) {
        if (!ball->Flag("Basketball.hitFly"))
          continue;
        flying.insert(ball->object);
        if (hitBalls_.count(ball->object))
          continue;
        const std::size_t side = ball->position.x < character->position.x ? 0 : 1;
        ++tally_.hits[mode][side];
      }
      // Keeps just the balls in flight now: a ball counts once per flight, and again if it is hit
      // after coming down.
      hitBalls_ = std::move(flying);
      break;
    }
    default:
      break;
  }
}

// Returns true when it has claimed the frame, which keeps the game's player from moving the
// finger.
bool Autoplayer::Navigate(Finger& finger) {
  // Release frames skip this call, so after a press the next one can come 21 frames later at the
  // earliest.
  if (clickWait_ > 0)
    --clickWait_;
  // The simulated phone screens (ads, dialogs) come first: a player closes them.
  for (const char* name : {"ButtonCloseAd", "ButtonCloseDialog"}) {
    if (state_.Named(name))
      return Click(name, finger);
  }
  if (state_.Named("LevelFailedPanel")) {
    if (options_.replay)
      Click("ButtonReplay", finger);
    return true;
  }
  if (state_.Named("TipsPanel"))
    return Click("TipsPanel", finger);
  if (loaded_ < 0 && options_.game >= 0 && options_.game < 4) {
    const std::string button = "ButtonGame" + std::to_string(options_.game);
    // A game button that is missing or off screen makes Click fail, so the arrow is pressed to
    // bring up further games.
    if (!Click(button.c_str(), finger))
      Click("ArrowRight", finger);
    return true;
  }
  return false;
}

// False means the target is missing or outside the screen; true means the finger is set, though
// perhaps only lifted while waiting.
bool Autoplayer::Click(const char* name, Finger& finger) {
  const ObjectState* target = state_.Named(name);
  if (!target || !target->object)
    return false;
  const std::optional<engine::Vec2> at = engine_.ScreenPointOf(*target->object);
  const engine::Vec2 screen = engine_.ScreenSize();
  if (!at || at->x < 0.0f || at->y < 0.0f || at->x > screen.x || at->y > screen.y)
    return false;
  if (clickWait_ > 0 || last_.down) {
    // Let go first (or let the last click settle); the press comes in a later frame.
    finger = {false, last_.at};
    return true;
  }
  finger = {true, *at};
  clickRelease_ = true;
  clickWait_ = CLICK_SETTLE_FRAMES;
  return true;
}

// Sends a press, move or release only on a change; an unchanged finger queues nothing.
void Autoplayer::Apply(const Finger& finger) {
  engine::Pointer& pointer = engine_.GetPointer();
  if (finger.down && !last_.down) {
    pointer.Press(finger.at);
  } else if (finger.down && finger.at != last_.at) {
    pointer.Move(finger.at);
  } else if (!finger.down && last_.down) {
    pointer.Release(finger.at);
  }
  last_ = finger;
}

}  // namespace autoplay
