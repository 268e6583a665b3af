#pragma once
// UILevelCompleted: the level-completed screen, whose one way on leads to the next level.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace game {

class Game;

class UILevelCompleted : public engine::SceneScript {
  ENGINE_COMPONENT(UILevelCompleted)
  ENGINE_FIELDS
 public:
  // Closes the screen and goes on to the next level (Game.NextLevel).
  void NextLevel();

  template <class V>
  void Fields(V& v) {
    v("game", game);
  }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<Game> game;
};

}  // namespace game
