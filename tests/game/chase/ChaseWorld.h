#pragma once
// ChaseWorld: the game as it runs, with one chase mini-game loaded from the start-up scene through
// the game controller, its tips panel dismissed, and helpers to press the pointer on world objects.

#include <string>

#include "../support/TestWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec.h"
#include "engine/sdk/fake/FakeGameServices.h"

namespace game {
class Game;
}

namespace gametest {

class ChaseWorld {
 public:
  ChaseWorld();

  // Loads game `index` (0 or 1) as the title screen does, and dismisses its tip with a press in the
  // empty sky. Returns false when the level did not come up.
  bool StartGame(int index);
  // Loads game `index` and runs until its tips panel holds it, before the level first moves.
  bool LoadGame(int index);

  engine::Engine& Engine() { return world.Engine(); }
  game::Game& GameController() { return *game; }
  void Frames(int count) { world.Frames(count); }
  // Runs frames until `done` holds (checked after each frame) or `limit` frames have run.
  template <typename Pred>
  bool FramesUntil(Pred done, int limit) {
    for (int i = 0; i < limit; ++i) {
      world.Frames(1);
      if (done())
        return true;
    }
    return false;
  }

  // The screen point (pixels, y up) of a world point through the main camera.
  engine::Vec2 ScreenOf(engine::Vec3 world);
  // A press and, one frame later, a release at the on-screen place of `object`.
  void TapObject(const engine::SceneObject& object);
  // Whether an effect with `clip` is playing now at the main view.
  bool IsEffectPlaying(const void* clip);
  engine::FakeGameServices& Services() { return *services; }

  TestWorld world;

 private:
  game::Game* game = nullptr;
  engine::FakeGameServices* services = nullptr;
};

}  // namespace gametest
