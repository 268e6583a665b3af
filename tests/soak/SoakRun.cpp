// The pieces the slow tier's runs of the real program share: launching bossdash, reading the
// settings file it leaves, the scripts that play and replay, and the best scores its state dumps
// report.

#include "SoakRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

extern char** environ;

namespace soak {
namespace {

using nlohmann::json;

// A run that lasts longer than this hangs; it is killed and reported.
constexpr auto kHangLimit = std::chrono::seconds(120);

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

}  // namespace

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

}  // namespace soak
