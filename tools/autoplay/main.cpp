// bossdash_autoplay: plays Boss Dash headless as a good player does and reports what it reached.
//
//   bossdash_autoplay [--game 0..3|all] [--seed N] [--minutes M] [--goal] [--soak MINUTES]
//                     [--shots DIR] [--data-dir DIR] [--assets DIR] [--replays N]
//                     [--attempt-seconds S] [--window auto|gpu|software]
//
// --goal stops a game once it reaches the mark a good player reaches in a few minutes (the
// end-to-end marks); --soak plays the four games in turn for MINUTES of game time, replaying every
// failure, and fails if a game stops coming back. --shots saves pictures of telling moments.
// --replays N presses replay after each of the first N failures and stops at the failed screen
// after that; --attempt-seconds S lets go after S seconds of each attempt's play, so the level
// fails by itself soon (a run of many replays in little time, as the memory benchmark plays it).
// --window plays in a real window drawn by that renderer, each frame as soon as the last is
// presented (game time still moves 1/60 s a frame, so the play is the headless one).
// Each game prints one JSON line; the exit code is 0 when every game asked for reached its goal
// (or the soak ran through), 1 otherwise, 2 for a bad command line.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Autoplayer.h"
#include "HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FramePacer.h"
#include "engine/render/sdl/RendererChoice.h"
#include "engine/render/sdl/SdlWindow.h"

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr double OUT_OF_PLAY_LIMIT = 60.0;

struct Args {
  std::vector<int> games{0, 1, 2, 3};
  std::uint32_t seed = 1;
  double minutes = 10.0;
  bool goal = false;
  double soakMinutes = 0.0;
  std::filesystem::path shots;
  std::filesystem::path dataDir;
  std::filesystem::path assets;
  int replays = 0;
  double attemptSeconds = 0.0;
  std::optional<engine::RendererKind> window;
};

std::optional<Args> Parse(int argc, char** argv) {
  Args a;
  a.assets = std::filesystem::path(argv[0]).parent_path() / "assets";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc)
        return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    try {
      if (arg == "--goal") {
        a.goal = true;
      } else if (arg == "--game" && (v = value())) {
        if (*v == "all") {
          a.games = {0, 1, 2, 3};
        } else {
          const int g = std::stoi(*v);
          if (g < 0 || g > 3)
            return std::nullopt;
          a.games = {g};
        }
      } else if (arg == "--seed" && (v = value())) {
        a.seed = static_cast<std::uint32_t>(std::stoul(*v));
      } else if (arg == "--minutes" && (v = value())) {
        a.minutes = std::stod(*v);
      } else if (arg == "--soak" && (v = value())) {
        a.soakMinutes = std::stod(*v);
      } else if (arg == "--shots" && (v = value())) {
        a.shots = *v;
      } else if (arg == "--data-dir" && (v = value())) {
        a.dataDir = *v;
      } else if (arg == "--assets" && (v = value())) {
        a.assets = *v;
      } else if (arg == "--replays" && (v = value())) {
        a.replays = std::stoi(*v);
      } else if (arg == "--attempt-seconds" && (v = value())) {
        a.attemptSeconds = std::stod(*v);
      } else if (arg == "--window" && (v = value())) {
        a.window = engine::ParseRendererKind(*v);
        if (!a.window)
          return std::nullopt;
      } else {
        return std::nullopt;
      }
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (a.minutes <= 0.0 || a.soakMinutes < 0.0 || a.replays < 0 || a.attemptSeconds < 0.0)
    return std::nullopt;
  return a;
}

nlohmann::json Report(int game, const autoplay::Tally& t, double seconds) {
  nlohmann::json j{{"game", game},           {"reached", autoplay::ReachedGoal(game, t)},
                   {"score", t.score},       {"bestScore", t.bestScore},
                   {"attempts", t.attempts}, {"failures", t.failures},
                   {"seconds", seconds}};
  switch (game) {
    case 0:
      j["lookBacks"] = t.lookBacks;
      break;
    case 1:
      j["runSeconds"] = t.runSeconds;
      j["falls"] = t.falls;
      break;
    case 2:
      j["hits"] = {{"frontLeft", t.hits[0][0]},
                   {"frontRight", t.hits[0][1]},
                   {"backLeft", t.hits[1][0]},
                   {"backRight", t.hits[1][1]}};
      j["livesLost"] = t.livesLost;
      break;
    default:
      break;
  }
  return j;
}

// A picture of the moments worth looking at: the arm aiming to each side, the arms sinking.
std::string ShotMoment(const autoplay::Autoplayer& bot, double& nextShot, double now,
                       std::string& bossState) {
  const autoplay::StateView& s = bot.State();
  if (bot.LoadedGame() == 0) {
    // Each turn of the boss once his stops are at their shortest (the double look-back).
    const autoplay::ObjectState* boss = s.FirstWithScript("Man");
    if (!boss || boss->Number("Man.standBackTimeRate", 1.0) > 0.2001)
      return {};
    const std::string state = boss->Text("Man.state");
    const bool changed = state != bossState;
    bossState = state;
    return changed ? "spyon-top-speed-" + state : std::string();
  }
  if (now < nextShot)
    return {};
  std::string name;
  if (bot.LoadedGame() == 2) {
    // The arm held out at a ball on its way in.
    const autoplay::ObjectState* hand = s.Named("Hand");
    const autoplay::ObjectState* player = s.FirstWithScript("Level2Player");
    bool near = false;
    for (const autoplay::ObjectState* ball : s.WithScript("Basketball")) {
      const engine::Vec3 d = ball->position - (hand ? hand->position : engine::Vec3{});
      near = near || (!ball->Flag("Basketball.hitFly") && d.Length() < 3.5f && d.y > 0.0f);
    }
    if (hand && player && near) {
      const double facing = player->Number("Level2Player.scaleX", 1.0);
      name = facing < 0 ? "basketball-aim-up-left" : "basketball-aim-up-right";
    }
  } else if (bot.LoadedGame() == 3) {
    // The arms sinking back to the lower mark after a lift.
    const autoplay::ObjectState* trainee = s.FirstWithScript("Level3Player");
    if (trainee && trainee->Number("Level3Player.dirY") > 0.0 &&
        trainee->Number("Level3Player.handAngle") > 30.0)
      name = "muscle-sinking";
  }
  if (!name.empty())
    nextShot = now + 1.5;
  return name;
}

// Opens the program's window in the game's world, drawn by `renderer`; gives its pacing, or null
// when no window opens (no display; SDL's dummy driver is none either).
std::unique_ptr<engine::FramePacer> OpenWindow(game::World& world, engine::RendererKind renderer) {
  const engine::SdlWindow* window =
      world.OpenWindow({.width = 1280, .height = 720, .renderer = renderer});
  if (!window || window->UsesDummyDriver())
    return nullptr;
  return std::make_unique<engine::FramePacer>(window->Pacing());
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Args> args = Parse(argc, argv);
  if (!args) {
    std::cerr << "usage: bossdash_autoplay [--game 0..3|all] [--seed N] [--minutes M] [--goal]"
                 " [--soak MINUTES] [--shots DIR] [--data-dir DIR] [--assets DIR] [--replays N]"
                 " [--attempt-seconds S] [--window auto|gpu|software]\n";
    return 2;
  }
  engine::Log::SetConsoleEnabled(false);
  bool ok = true;

  if (args->soakMinutes > 0.0) {
    // Every game in turn, replaying each failure, for the whole time; a game that stays out of
    // play (failed screen, an ad, a dialog) for a minute of game time fails the soak.
    const double perGame = args->soakMinutes * 60.0 / 4.0;
    for (int game : {0, 1, 2, 3}) {
      // A fresh run for each game keeps their soaks apart.
      autoplay::HeadlessGame session(args->seed + static_cast<std::uint32_t>(game), args->assets,
                                     args->dataDir);
      autoplay::Autoplayer bot(session.Engine(),
                               {.game = game, .seed = args->seed, .replay = true});
      double t = 0.0;
      double lastInPlay = 0.0;
      while (t < perGame) {
        bot.Act();
        session.Step(DT);
        t += DT;
        if (bot.GetTally().inPlay)
          lastInPlay = t;
        if (t - lastInPlay > OUT_OF_PLAY_LIMIT) {
          std::cerr << "game " << game << " did not come back after a failure\n";
          ok = false;
          break;
        }
      }
      nlohmann::json j = Report(game, bot.GetTally(), t);
      j["soak"] = true;
      std::cout << j.dump() << std::endl;
    }
    return ok ? 0 : 1;
  }

  for (int game : args->games) {
    autoplay::HeadlessGame session(args->seed, args->assets, args->dataDir);
    if (!args->shots.empty()) {
      std::filesystem::create_directories(args->shots);
      if (!session.EnablePictures())
        std::cerr << "no pictures: the software window could not be made\n";
    }
    if (args->window && !OpenWindow(session.World(), *args->window)) {
      std::cerr << "no window could be opened\n";
      return 1;
    }
    autoplay::Autoplayer bot(session.Engine(), {.game = game,
                                                .seed = args->seed,
                                                .replay = args->replays > 0,
                                                .attemptSeconds = args->attemptSeconds});
    double t = 0.0;
    double nextShot = 0.0;
    std::string bossState;
    int shots = 0;
    while (t < args->minutes * 60.0) {
      bot.Act();
      session.Step(DT);
      t += DT;
      if (!args->shots.empty() && shots < 12) {
        const std::string name = ShotMoment(bot, nextShot, t, bossState);
        if (!name.empty()) {
          const std::filesystem::path file =
              args->shots / (std::to_string(shots++) + "-" + name + ".png");
          if (session.SaveScreenshot(file)) {
            std::cerr << "picture " << shots - 1 << " at " << t << " s: " << name << "\n";
          } else {
            std::cerr << "picture " << shots - 1 << " could not be written to " << file << "\n";
          }
        }
      }
      const autoplay::Tally& tally = bot.GetTally();
      if (args->goal && autoplay::ReachedGoal(game, tally))
        break;
      if (tally.failures > args->replays && !tally.inPlay && tally.attempts > 0 &&
          bot.LoadedGame() >= 0 && t > 1.0 && bot.State().Named("LevelFailedPanel"))
        break;
    }
    const nlohmann::json j = Report(game, bot.GetTally(), t);
    ok = ok && (!args->goal || j["reached"].get<bool>());
    std::cout << j.dump() << std::endl;
  }
  return ok ? 0 : 1;
}
