#pragma once
// UILevelCompleted: the level-completed screen, whose one way on leads to the next level.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace game {

class Game;

class UILevelCompleted : public engine::SceneScript {
  ENGINE_COMPONENT(UILevelCompleted)
 public:
  // Closes the screen and goes on to the next level (Game.NextLevel).
  void NextLevel();

 protected:
  void OnCreate() override;

 private:
  engine::Ref<Game> game;
};

}  // namespace game
