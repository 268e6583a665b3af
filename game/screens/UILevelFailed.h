#pragma once
// UILevelFailed: the screen shown when a level fails: this run's score beside the best score of the
// game, each with its unit, a "New best!" mark (with a fanfare of its own) when the run raised the
// best, a next-game label naming where that button leads, and replay, next-game and leaderboard
// buttons.
// Each showing either asks for an in-app review or requests an interstitial, by a counter kept in
// the settings ("rate").

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "game/shell/LevelResult.h"

namespace engine {
class AudioClip;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class Game;

class UILevelFailed : public engine::SceneScript {
  ENGINE_COMPONENT(UILevelFailed)
  ENGINE_FIELDS
 public:
  static constexpr const char* RATE_KEY = "rate";
  // The failure counts (the stored "rate" before the showing) that ask for a review.
  static constexpr int REVIEW_AT[] = {1, 8, 16};
  static constexpr float INTERSTITIAL_MIN_GAP = 25.0f;  // seconds

  // Button actions.
  void Replay();
  // Games 0 and 1 swap; games 2 and 3 go back to the title screen.
  void NextGame();
  void Leaderboard();
  // In place of the leaderboards where the platform has none (a plain computer).
  void BestScores();

  // What a failed level does at its end: writes the best score, this run's score and the new-best
  // mark into the screen and shows it.
  void ShowResult(const LevelResult& result);
  // The end of a failed level of game `lv`, after its delay: shows `result` on `screen`, or logs
  // the lack of a screen. The level keeps the best (Game.RecordResult) at the moment it fails, not
  // here: the player may leave the scene during the delay, which ends the task that would call
  // this.
  static void ShowLevelEnd(int lv, const LevelResult& result, UILevelFailed* screen);
  // How every level ends a lost play of game `lv`, at the moment it is lost: Game.GameFailed (the
  // end flag and the pause), the best kept at once (Game.RecordResult, or `kept` when the level
  // kept it earlier), and `delay` seconds of game time later the result shown on `screen`. The
  // waiting task belongs to `level`, so leaving the scene during the delay ends it; that is why
  // the best is not kept at its end.
  static void FailLevel(engine::SceneScript& level, Game& game, int lv, float delay,
                        engine::Ref<UILevelFailed> screen,
                        std::optional<LevelResult> kept = std::nullopt);

  // Scene fields.
  engine::Ref<engine::Text> m_bestScoreText;
  engine::Ref<engine::SceneObject> m_SpyonText;
  engine::Ref<engine::SceneObject> m_runText;
  engine::Ref<engine::SceneObject> m_backText;
  engine::Ref<engine::SceneObject> m_leaderboardButton;
  // This run's score beside the best, and the mark shown only when the run is a new best.
  engine::Ref<engine::Text> m_runScoreText;
  engine::Ref<engine::SceneObject> m_newBestMark;
  // Played (under the effects switch) when the screen shows a new best; may be absent.
  std::shared_ptr<const engine::AudioClip> m_newBestSound;
  std::string scoreUnit = "m";
  // The best score to show; written by the level before it activates the screen.
  int score = 0;
  // This run's score and whether it raised the best; written with `score`.
  int runScore = 0;
  bool isNewBest = false;

  template <class V>
  void Fields(V& v) {
    v("score", score);
    v("scoreUnit", scoreUnit);
    v("runScore", runScore);
    v("isNewBest", isNewBest);
    v("bestScoreText", TextShown(m_bestScoreText));
    v("runScoreText", TextShown(m_runScoreText));
    v("m_bestScoreText", m_bestScoreText);
    v("m_runScoreText", m_runScoreText);
    v("m_newBestMark", m_newBestMark);
    v("m_SpyonText", m_SpyonText);
    v("m_runText", m_runText);
    v("m_backText", m_backText);
    v("m_leaderboardButton", m_leaderboardButton);
    v("game", game);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  // What a text shows, when there is one.
  static std::optional<std::string> TextShown(const engine::Ref<engine::Text>& text);
  void ShowNextGameLabel(int gameLevel);
  void AskForReviewOrInterstitial();

  engine::Ref<Game> game;
};

}  // namespace game
