#pragma once
// UITitle: the title screen: the best score of each mini-game on its card in a horizontally
// scrolling list, the two arrows that scroll it while held, and the leaderboard and settings
// buttons. Picking a card starts that game.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class SceneObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class Game;
class GameMsg;

class UITitle : public engine::SceneScript {
  ENGINE_COMPONENT(UITitle)
  ENGINE_FIELDS
 public:
  // Canvas units per second while an arrow is held.
  static constexpr float SCROLL_SPEED = 1000.0f;
  static constexpr int GAME_COUNT = 4;

  // Button actions.
  void SelectGame(int i);
  void OpenLeaderboard();
  // In place of the leaderboards where the platform has none (a plain computer).
  void OpenBestScores();
  void ShowSettingsUI();
  // Arrow press: -1 moves the list toward its right end, +1 toward its left end.
  void OnScrollViewDown(int dirX);
  // Arrow release.
  void OnScrollViewUp();

  // Scene fields.
  engine::Ref<engine::Text> m_scoreText0;
  engine::Ref<engine::Text> m_scoreText1;
  engine::Ref<engine::Text> m_scoreText2;
  engine::Ref<engine::Text> m_scoreText3;
  engine::Ref<engine::ScrollRect> m_scrollRect;
  engine::Ref<engine::SceneObject> m_leaderboardButton;
  engine::Ref<engine::SceneObject> m_settingsUI;

  int scrollDir = 0;

  template <class V>
  void Fields(V& v) {
    v("scrollDir", scrollDir);
    v("scrollPosition", ScrollPosition());
    v("scoreTexts", ScoreTexts());
    v("m_scoreText0", m_scoreText0);
    v("m_scoreText1", m_scoreText1);
    v("m_scoreText2", m_scoreText2);
    v("m_scoreText3", m_scoreText3);
    v("m_scrollRect", m_scrollRect);
    v("m_leaderboardButton", m_leaderboardButton);
    v("m_settingsUI", m_settingsUI);
    v("game", game);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void Tick() override;

 private:
  void UpdateTexts();
  // What the four best-score texts show, for the state dump.
  std::vector<std::string> ScoreTexts() const;
  std::optional<float> ScrollPosition() const;
  void OnUpdateInfoText(const GameMsg& msg);

  engine::Ref<Game> game;
};

}  // namespace game
