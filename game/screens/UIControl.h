#pragma once
// UIControl: the in-level display: the running score of the level followed by the game's unit, and
// the button back to the title screen.

#include <optional>
#include <string>

#include "engine/core/LogOnce.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/ui/Text.h"

namespace game {

class Game;
class GameMsg;

class UIControl : public engine::SceneScript {
  ENGINE_COMPONENT(UIControl)
  ENGINE_FIELDS
 public:
  // Button action: back to the title scene, which unloads the game scene.
  void BackTitle();

  // Scene fields.
  engine::Ref<engine::Text> m_scoreText;
  std::string scoreUnit = "m";

  template <class V>
  void Fields(V& v) {
    v("scoreUnit", scoreUnit);
    v("scoreText", ScoreTextShown());
    v("m_scoreText", m_scoreText);
    v("game", game);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnBegin() override;
  void Tick() override;

 private:
  // What the text shows, when there is one.
  std::optional<std::string> ScoreTextShown() const;
  void UpdateText();
  void OnUpdateInfoText(const GameMsg& msg);

  engine::Ref<Game> game;
  engine::LogOnce badScoreLog;
};

}  // namespace game
