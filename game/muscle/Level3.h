#pragma once
// Level3: the muscle-training level. Every press lifts the character's arms (also while the game
// is paused, so the press that dismisses the tip lifts too), and two seconds after the arms sink
// to the bottom it stores the best score and shows the failed screen.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/input/GestureRecognizer.h"

namespace game {

class Game;
class Level3Player;
class UILevelFailed;

class Level3 : public engine::SceneScript {
  ENGINE_COMPONENT(Level3)
  ENGINE_FIELDS
 public:
  static constexpr int GAME_INDEX = 3;
  // Degrees one press turns the arms by (negative lifts).
  static constexpr float TAP_LIFT = -20.0f;
  static constexpr float FAILED_SCREEN_DELAY = 2.0f;

  // Ends the play: the best score kept now, the failed screen two seconds later.
  void LevelFailed();

  // Scene fields.
  engine::Ref<UILevelFailed> m_levelFailedUI;
  engine::Ref<Level3Player> m_player;

  template <class V>
  void Fields(V& v) {
    v("m_levelFailedUI", m_levelFailedUI);
    v("m_player", m_player);
    v("game", game);
  }

 protected:
  void OnCreate() override;
  void Tick() override;

 private:
  engine::Ref<Game> game;
  engine::GestureRecognizer gestures_;
};

}  // namespace game
