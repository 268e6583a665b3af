#include "engine/sdk/desktop/DesktopGameServices.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
constexpr OverlayWords TITLE{"Leaderboards", "排行榜"};
constexpr OverlayWords BEST_TITLE{"Best scores", "最佳成绩"};
constexpr OverlayWords CLOSE{"Close", "关闭"};
constexpr OverlayWords NO_SCORE{"No score yet - play to get on the board", "暂无成绩，快去挑战吧"};
constexpr OverlayWords PLAYER{"You", "你"};
constexpr OverlayWords BEST_LINE{"Your best on this computer", "你在这台电脑上的最佳成绩"};
constexpr OverlayWords NOT_PLAYED{"Not played yet", "还没有玩过"};
// The desktop's boards hold only the local player, who is first on every board they scored on.
constexpr int LOCAL_RANK = 1;

// "Rank #1 · You" in the overlay's language: the only player the desktop knows is this one.
std::string RankLine(OverlayLanguage language, int rank) {
  // Rank 1 gives "Rank #1  ·  You" in English and "第 1 名  ·  你" in Chinese, where the number sits
  // between two words.
  const std::string n = std::to_string(rank);
  return language == OverlayLanguage::Chinese ? "第 " + n + " 名  ·  " + PLAYER.In(language)
                                              : "Rank #" + n + "  ·  " + PLAYER.In(language);
}
}  // namespace

DesktopGameServices::DesktopGameServices(Engine& engine, std::vector<Row> rows)
    : engine_(engine), log_(SdkCallLog::Of(engine)), rows_(std::move(rows)) {}

// Unscaled time keeps the delays at their real length when the game slows or stops its own time
// scale.
void DesktopGameServices::Update() {
  pending_.Advance(engine_.GetTime().UnscaledDeltaTime());
}

void DesktopGameServices::Activate() {
  log_.Record("gameServices", "Activate");
}

void DesktopGameServices::SignIn(std::function<void(bool success)> done) {
  log_.Record("gameServices", "SignIn");
  pending_.Schedule(SIGN_IN_DELAY_SECONDS, [this, done = std::move(done)] {
    signedIn_ = true;
    if (done)
      done(true);
  });
}

// Keeps the highest score for each leaderboard id and reports whether it was accepted. Acceptance
// is decided now, from the sign-in state at the time of the call, and not when the callback runs.
// Without a settings store an accepted score is kept nowhere, yet the callback still receives
// true.
void DesktopGameServices::ReportScore(long long score, const std::string& leaderboardId,
                                      std::function<void(bool success)> done) {
  log_.Record("gameServices", "ReportScore", {std::to_string(score), leaderboardId});
  bool ok = signedIn_ && !leaderboardId.empty();
  if (!ok)
    Log::Warning("DesktopGameServices: score refused (not signed in or no leaderboard)");
  auto* store = engine_.Find<SettingsStore>();
  if (ok && store) {
    // The settings store keeps ints: a larger score is kept at the largest int.
    const int value =
        score > INT_MAX ? INT_MAX : (score < INT_MIN ? INT_MIN : static_cast<int>(score));
    const std::string key = REPORTED_KEY_PREFIX + leaderboardId;
    // The HasKey test lets a first score in even when it is 0 or negative: a first -5 would lose
    // against the fallback 0. After a stored 50, a report of 40 or 50 writes nothing and still
    // counts as a success.
    if (!store->HasKey(key) || store->GetInt(key, 0) < value)
      ok = store->SetInt(key, value);
  }
  // A delay of 0 still goes through pending_, so `done` is answered the same way as after a real
  // wait. An empty `done` is allowed.
  pending_.Schedule(0.0, [ok, done = std::move(done)] {
    if (done)
      done(ok);
  });
}

void DesktopGameServices::ShowLeaderboards() {
  log_.Record("gameServices", "ShowLeaderboards");
  OpenScreen(Board::Leaderboards);
}

void DesktopGameServices::ShowBestScores() {
  Log::Info("DesktopGameServices: best scores shown");
  OpenScreen(Board::BestScores);
}

void DesktopGameServices::OpenScreen(Board board) {
  if (screen_)
    return;
  const bool ranked = board == Board::Leaderboards;
  const OverlayLanguage language = DesktopOverlay::LanguageOf(engine_);
  SceneObject& screen = DesktopOverlay::CreateScreen(
      engine_, ranked ? "LeaderboardScreen" : "BestScoresScreen", DesktopOverlay::DIM);
  SceneObject& panel = DesktopOverlay::AddPanel(engine_, screen, "Panel", {0.0f, 0.0f},
                                                {920.0f, 680.0f}, DesktopOverlay::PANEL);
  DesktopOverlay::AddLabel(panel, "Title", (ranked ? TITLE : BEST_TITLE).In(language),
                           {0.0f, 280.0f}, {840.0f, 64.0f}, DesktopOverlay::TITLE_SIZE,
                           DesktopOverlay::INK);
  const auto* store = engine_.Find<SettingsStore>();
  // Four rows fit between the title and the close button; more would run off the panel.
  constexpr std::size_t MAX_ROWS = 4;
  if (rows_.size() > MAX_ROWS)
    Log::Warning("DesktopGameServices: only the first 4 leaderboards fit on the screen");
  float y = 175.0f;
  for (std::size_t i = 0; i < std::min(rows_.size(), MAX_ROWS); ++i) {
    const Row& row = rows_[i];
    // A best of 0 is what a game stores before it was ever played: not yet on the board.
    const int best = store ? store->GetInt(row.scoreKey, 0) : 0;
    const bool scored = best > 0;
    const std::string name = "LeaderboardRow" + std::to_string(i);
    SceneObject& line = DesktopOverlay::AddPanel(engine_, panel, name + "Panel", {0.0f, y},
                                                 {840.0f, 100.0f}, DesktopOverlay::ROW);
    // The boards' rank badge; the local view has no ranks and gives its texts the room instead.
    float textX = -160.0f;
    if (ranked) {
      DesktopOverlay::AddPanel(engine_, line, name + "Badge", {-370.0f, 0.0f}, {64.0f, 64.0f},
                               scored ? DesktopOverlay::GOLD : DesktopOverlay::PALE);
      DesktopOverlay::AddLabel(line, name + "Number", scored ? std::to_string(LOCAL_RANK) : "-",
                               {-370.0f, 0.0f}, {64.0f, 64.0f}, 30.0f, DesktopOverlay::INK);
      textX = -90.0f;
    }
    const std::string& title = language == OverlayLanguage::Chinese && !row.chineseTitle.empty()
                                   ? row.chineseTitle
                                   : row.title;
    DesktopOverlay::AddLabel(line, name, title, {textX, 18.0f}, {460.0f, 48.0f}, 34.0f,
                             DesktopOverlay::INK)
        .alignment = TextAlign::MiddleLeft;
    const std::string under =
        ranked ? (scored ? RankLine(language, LOCAL_RANK) : NO_SCORE.In(language))
               : (scored ? BEST_LINE : NOT_PLAYED).In(language);
    DesktopOverlay::AddLabel(line, name + "Rank", under, {textX, -22.0f}, {460.0f, 32.0f},
                             DesktopOverlay::SMALL_SIZE, DesktopOverlay::MUTED)
        .alignment = TextAlign::MiddleLeft;
    const std::string score =
        scored ? std::to_string(best) + (row.unit.empty() ? "" : " " + row.unit) : "-";
    DesktopOverlay::AddLabel(line, name + "Score", score, {280.0f, 0.0f}, {240.0f, 60.0f}, 40.0f,
                             DesktopOverlay::INK)
        .alignment = TextAlign::MiddleRight;
    y -= 112.0f;
  }
  DesktopOverlay::AddButton(engine_, panel, "ButtonCloseDialog", CLOSE.In(language),
                            {0.0f, -275.0f}, {240.0f, 76.0f}, DesktopOverlay::PRIMARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopGameServices::CloseLeaderboards>(this));
  screen_ = &screen;
  // The platform's screen takes over the display, as on a phone; the local view is the game's own.
  screenSuspended_ = ranked;
  if (ranked)
    engine_.Suspend(true);
}

void DesktopGameServices::CloseLeaderboards() {
  SceneObject* screen = screen_.Get();
  if (!screen)
    return;
  screen->Destroy();
  screen_.Reset();
  if (std::exchange(screenSuspended_, false))
    pending_.Schedule(0.0, [this] { engine_.Suspend(false); });
}

}  // namespace engine
