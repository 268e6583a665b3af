// The kill test of the real program: bossdash plays and replays the four games headless and is
// killed with SIGKILL at random moments, 1,000 times by default. Before every launch the settings
// file must open undamaged, with no file moved aside, and hold at least every best score the last
// run reported (through its state dumps); every launch must read back exactly what was stored.
//
// BOSSDASH_KILLS sets the number of kills, BOSSDASH_KILL_LANES how many programs run side by side
// (each on its own data folder), BOSSDASH_KILL_SEED the seed of the random choices (printed).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr std::array<const char*, 4> kScoreKeys = {"score0", "score1", "score2", "score3"};
using Bests = std::array<int, 4>;

// A run that lasts longer than this hangs; it is killed and reported.
constexpr auto kHangLimit = std::chrono::seconds(120);

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0')
    return fallback;
  return std::max(1, std::atoi(value));
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string BestsText(const Bests& bests) {
  std::string out;
  for (std::size_t i = 0; i < bests.size(); ++i)
    out += std::string(i ? " " : "") + kScoreKeys[i] + "=" + std::to_string(bests[i]);
  return out;
}

// How one launch ended.
struct Outcome {
  bool killed = false;  // our SIGKILL ended it
  bool hung = false;
  int exitCode = -1;
  double seconds = 0;
};

// Starts bossdash with `args` (output to `outFile`) and kills it `killAfter` after the start,
// unless it ended before; with no `killAfter` it runs to its end.
Outcome Launch(const std::vector<std::string>& args, const fs::path& outFile,
               std::optional<Clock::duration> killAfter) {
  std::vector<std::string> argv = {std::string(BOSSDASH_TEST_BIN_DIR) + "/bossdash"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv)
    cargv.push_back(a.data());
  cargv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  Outcome outcome;
  pid_t pid = 0;
  const auto start = Clock::now();
  const int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0)
    return outcome;
  const auto killAt = killAfter ? start + *killAfter : Clock::time_point::max();
  int status = 0;
  for (;;) {
    if (::waitpid(pid, &status, WNOHANG) == pid)
      break;
    const auto now = Clock::now();
    if (now >= killAt || now - start > kHangLimit) {
      outcome.hung = now - start > kHangLimit;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && !outcome.hung;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

// What the settings file holds, read by SQLite itself from a copy (the copy takes the recovery
// of a journal left by the kill, so the original stays as the program will find it).
struct StoreView {
  std::string problem;  // empty when the file is sound
  Bests bests{};
};

StoreView ReadStore(const fs::path& dataDir, const fs::path& scratch) {
  StoreView view;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      view.problem = "a damaged store was moved aside: " + entry.path().filename().string();
  }
  if (!view.problem.empty())
    return view;
  fs::remove_all(scratch, ec);
  fs::create_directories(scratch);
  for (const char* name : {"settings.db", "settings.db-wal"}) {
    if (fs::exists(dataDir / name))
      fs::copy_file(dataDir / name, scratch / name);
  }
  if (!fs::exists(scratch / "settings.db"))
    return view;  // never created: the program was killed before it opened its store
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((scratch / "settings.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
      SQLITE_OK) {
    view.problem = std::string("the store does not open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return view;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (text == nullptr || std::string(text) != "ok")
      view.problem = std::string("integrity check: ") + (text ? text : "no answer");
  } else {
    view.problem = std::string("integrity check failed: ") + sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  for (std::size_t i = 0; i < kScoreKeys.size() && view.problem.empty(); ++i) {
    if (sqlite3_prepare_v2(db, "SELECT value, typeof(value) FROM settings WHERE key = ?1", -1,
                           &stmt, nullptr) != SQLITE_OK) {
      view.problem = std::string("no settings table: ") + sqlite3_errmsg(db);
      break;
    }
    sqlite3_bind_text(stmt, 1, kScoreKeys[i], -1, SQLITE_STATIC);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      if (std::string(type ? type : "") != "integer")
        view.problem = std::string(kScoreKeys[i]) + " is not an integer";
      view.bests[i] = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return view;
}

// Sets the best scores in the store while no program runs, so the next plays have bests to beat.
bool WriteBests(const fs::path& dataDir, const Bests& bests) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2((dataDir / "settings.db").c_str(), &db, SQLITE_OPEN_READWRITE,
                            nullptr) == SQLITE_OK;
  sqlite3_stmt* stmt = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)",
                                -1, &stmt, nullptr) == SQLITE_OK;
  for (std::size_t i = 0; ok && i < kScoreKeys.size(); ++i) {
    sqlite3_bind_text(stmt, 1, kScoreKeys[i], -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, bests[i]);
    ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return ok;
}

std::string Line(int at, const std::string& action, const std::string& rest = "") {
  return "{\"at\": " + std::to_string(at) + ", \"do\": \"" + action + "\"" + rest + "}\n";
}
std::string Point(int at, const std::string& action, int x, int y) {
  return Line(at, action, ", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y));
}

std::string Tap(int at, int x, int y) {
  return Point(at, "tap", x, y);
}
std::string Click(int at, const std::string& object) {
  return Line(at, "click", ", \"object\": \"" + object + "\"");
}

constexpr int kDumpEvery = 30;

// A script that opens one of the games, closes its tip, plays it roughly as each game wants, and
// after each failure closes whatever covers the failed screen (house ad, review dialog) and
// replays. Only the title's buttons are clicked by name: later screens depend on how the play
// went, so they get taps, which never end a run when nothing is there. The play's presses stay
// above the failed screen's buttons, so a play that has ended stays on its failed screen.
std::string PlayScript(std::mt19937_64& rng, int frames, const fs::path& dumps) {
  std::string script;
  const int game = static_cast<int>(rng() % 4);
  int start = 10;
  if (game == 3) {
    script += Click(10, "ArrowRight");
    start = 50;
  }
  script += Click(start, "ButtonGame" + std::to_string(game));
  script += Tap(start + 110, 1100, 560) + Tap(start + 116, 640, 360);
  std::uniform_int_distribution<int> x(320, 960), y(380, 560), gap(4, 40), side(0, 1);
  for (int at = start + 130 + gap(rng); at + 4 < frames; at += gap(rng)) {
    if (game == 2) {
      // Basketball: a swipe to one side bats a ball away when it comes near.
      const int dx = side(rng) ? 80 : -80;
      script += Point(at, "press", 640, 420) + Point(at + 2, "move", 640 + dx, 420) +
                Point(at + 4, "release", 640 + dx, 420);
      at += 30;
    } else if (game == 3 && (at / 240) % 2 == 1) {
      // Muscle training: rests now and then, or the dumbbells never come down.
      at += 240 - at % 240;
    } else {
      script += Tap(at, x(rng), y(rng));
    }
  }
  // The plays fail after 12 to 90 s; these taps come every 10 s from the first possible failure
  // on: the ad's close button, the dialog's close button, then Replay.
  for (int at = start + 700; at + 12 < frames; at += 600)
    script += Tap(at, 960, 180) + Tap(at + 6, 780, 194) + Tap(at + 12, 415, 250);
  for (int at = 1; at < frames; at += kDumpEvery)
    script +=
        Line(at, "dump",
             ", \"file\": \"" + (dumps / ("d" + std::to_string(at) + ".json")).string() + "\"");
  return script;
}

// The best scores of each complete state dump of a run, in frame order.
std::vector<std::pair<int, Bests>> ReadDumps(const fs::path& dumps, int frames) {
  std::vector<std::pair<int, Bests>> out;
  for (int at = 1; at < frames; at += kDumpEvery) {
    const fs::path file = dumps / ("d" + std::to_string(at) + ".json");
    if (!fs::exists(file))
      continue;
    const json state = json::parse(ReadText(file), nullptr, false);
    if (state.is_discarded() || !state.contains("settings"))
      continue;  // cut short by the kill
    Bests bests{};
    for (std::size_t i = 0; i < kScoreKeys.size(); ++i) {
      const json& value = state["settings"].value(kScoreKeys[i], json(0));
      bests[i] = value.is_number_integer() ? value.get<int>() : -1;
    }
    out.emplace_back(at, bests);
  }
  return out;
}

struct LaneResult {
  int kills = 0;
  int completed = 0;
  int launches = 0;
  int newBests = 0;   // raises of a best seen between two dumps of one run
  int readBacks = 0;  // launches whose first frame showed the stored bests
  std::vector<std::string> failures;
};

// One data folder, launched again and again until it has taken `kills` kills.
LaneResult RunLane(const fs::path& dir, std::uint64_t seed, int kills) {
  LaneResult result;
  std::mt19937_64 rng(seed);
  const fs::path data = dir / "data";
  fs::create_directories(data);
  Bests expected{};  // what the store must hold at least
  // How long a launch takes to its first frame, then per frame; measured on runs that end by
  // themselves, they aim the kills at the start-up and at the play.
  const double startSeconds =
      Launch({"--headless", "--frames", "1", "--data-dir", (dir / "calibration").string()},
             dir / "calibration.txt", std::nullopt)
          .seconds;
  double secondsPerFrame = 0;
  auto fail = [&](const std::string& what) {
    if (result.failures.size() < 20)
      result.failures.push_back("lane seed " + std::to_string(seed) + ", launch " +
                                std::to_string(result.launches) + ": " + what);
  };

  for (int launch = 0; result.kills < kills && launch < kills * 3 && result.failures.empty();
       ++launch) {
    result.launches = launch + 1;
    // The reopen: the store is sound and keeps every best reported so far.
    const StoreView view = ReadStore(data, dir / "check");
    if (!view.problem.empty()) {
      fail(view.problem);
      break;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (view.bests[i] < expected[i])
        fail("a committed best was lost: stored " + BestsText(view.bests) + ", reported " +
             BestsText(expected));
    }
    // A best committed after the last dump was never reported, but is kept from now on.
    for (std::size_t i = 0; i < expected.size(); ++i)
      expected[i] = std::max(expected[i], view.bests[i]);
    // Most launches get lower bests to beat, so that their plays commit new ones.
    if (launch > 0 && fs::exists(data / "settings.db") && rng() % 4 != 0) {
      for (int& best : expected)
        best = static_cast<int>(rng() % (static_cast<unsigned>(best) / 4 + 1));
      if (!WriteBests(data, expected)) {
        fail("the test could not lower the bests");
        break;
      }
    }

    const fs::path round = dir / "round";
    std::error_code ec;
    fs::remove_all(round, ec);
    fs::create_directories(round);
    // Long enough for most plays to fail (and commit their best) once or twice.
    const int frames = std::uniform_int_distribution<int>(1200, 6000)(rng);
    {
      std::ofstream script(round / "play.jsonl");
      script << PlayScript(rng, frames, round);
    }
    // The first launch runs to its end to time a frame; later ones are killed at a random moment,
    // one in four during the start-up (the store's opening), the others during the play (a
    // little past its expected end, so a few end by themselves).
    std::optional<Clock::duration> killAfter;
    if (secondsPerFrame > 0) {
      using Uniform = std::uniform_real_distribution<double>;
      const double at = rng() % 4 == 0
                            ? Uniform(0.0, startSeconds)(rng)
                            : startSeconds + Uniform(0.0, secondsPerFrame * frames * 1.1)(rng);
      killAfter = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(at));
    }
    const Outcome outcome =
        Launch({"--headless", "--lang", "en", "--seed", std::to_string(rng() % 100000), "--frames",
                std::to_string(frames), "--data-dir", data.string(), "--script",
                (round / "play.jsonl").string()},
               round / "output.txt", killAfter);
    const std::string output = ReadText(round / "output.txt");
    if (outcome.hung) {
      fail("the program hung:\n" + output);
      break;
    }
    if (outcome.killed) {
      ++result.kills;
    } else if (outcome.exitCode == 0) {
      ++result.completed;
      secondsPerFrame = std::max(outcome.seconds - startSeconds, outcome.seconds / 10) / frames;
    } else {
      fail("the program ended with code " + std::to_string(outcome.exitCode) + ":\n" + output);
      break;
    }
    // Whatever the last run left, the program itself opened a sound store.
    if (output.find("SettingsStore:") != std::string::npos)
      fail("the store complained:\n" + output);

    const auto dumps = ReadDumps(round, frames);
    for (std::size_t d = 0; d < dumps.size(); ++d) {
      const auto& [at, bests] = dumps[d];
      const Bests& before = d == 0 ? expected : dumps[d - 1].second;
      for (std::size_t i = 0; i < bests.size(); ++i) {
        // At frame 1 nothing has been played: the program reads back exactly what is stored.
        if (at == 1 ? bests[i] != before[i] : bests[i] < before[i])
          fail("frame " + std::to_string(at) + " shows " + BestsText(bests) + " after " +
               BestsText(before));
        if (d > 0 && bests[i] > before[i])
          ++result.newBests;
      }
      if (at == 1)
        ++result.readBacks;
    }
    if (!dumps.empty())
      expected = dumps.back().second;
  }
  // The last word: a sound store with every reported best.
  const StoreView last = ReadStore(data, dir / "check");
  if (!last.problem.empty())
    fail("at the end: " + last.problem);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (last.bests[i] < expected[i])
      fail("at the end a best was lost: stored " + BestsText(last.bests) + ", reported " +
           BestsText(expected));
  }
  return result;
}

TEST(KillTest, EveryReopenIsCleanAndEveryCommittedBestIsKept) {
  const int kills = EnvInt("BOSSDASH_KILLS", 1000);
  const int lanes = std::min(EnvInt("BOSSDASH_KILL_LANES", 4), kills);
  const std::uint64_t seed = std::getenv("BOSSDASH_KILL_SEED")
                                 ? std::strtoull(std::getenv("BOSSDASH_KILL_SEED"), nullptr, 10)
                                 : std::random_device()();
  std::cout << "kill test: " << kills << " kills over " << lanes
            << " lanes, BOSSDASH_KILL_SEED=" << seed << std::endl;
  const fs::path root = fs::temp_directory_path() / ("bossdash-kill-" + std::to_string(seed) + "-" +
                                                     std::to_string(::getpid()));
  fs::create_directories(root);

  std::vector<LaneResult> results(static_cast<std::size_t>(lanes));
  std::vector<std::thread> threads;
  for (int lane = 0; lane < lanes; ++lane) {
    const int share = kills / lanes + (lane < kills % lanes ? 1 : 0);
    threads.emplace_back([&, lane, share] {
      results[static_cast<std::size_t>(lane)] = RunLane(
          root / ("lane" + std::to_string(lane)), seed + static_cast<std::uint64_t>(lane), share);
    });
  }
  for (auto& t : threads)
    t.join();

  LaneResult total;
  for (const LaneResult& r : results) {
    total.kills += r.kills;
    total.completed += r.completed;
    total.launches += r.launches;
    total.newBests += r.newBests;
    total.readBacks += r.readBacks;
    for (const std::string& f : r.failures)
      ADD_FAILURE() << f;
  }
  std::cout << "kill test: " << total.kills << " SIGKILLs, " << total.completed
            << " runs that ended by themselves, " << total.launches << " launches; "
            << total.newBests << " new bests seen committed, " << total.readBacks
            << " launches read the stored bests back at their first frame" << std::endl;
  EXPECT_EQ(total.kills, kills);
  std::error_code ec;
  if (!HasFailure())
    fs::remove_all(root, ec);
  else
    std::cout << "kept for inspection: " << root << std::endl;
}

}  // namespace
