#pragma once
// InAppReview: runs the app store's in-app review flow, the dialog in which the player rates the
// game without leaving it. It sits on the game controller's object; Game.ShowReview starts it.

#include "engine/core/SceneScript.h"

namespace game {

class InAppReview : public engine::SceneScript {
  ENGINE_COMPONENT(InAppReview)
 public:
  InAppReview() = default;
  InAppReview(const InAppReview& other) : engine::SceneScript(other) {}

  // The review routine: request a flow, then launch it; any failure ends it quietly.
  engine::TimedTask IEReview();
  // Starts IEReview as a task of this script.
  void OpenReview();
};

}  // namespace game
