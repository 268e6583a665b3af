#pragma once
// EngineModule: a part of the engine that takes part in the frame (a window, physics, sound, HTTP,
// drawing). The engine calls each hook of every module, in the order the modules were added, at
// its fixed point of the frame:
//   PollEvents  input and window events, before any script runs;
//   FixedStep   after the scripts' FixedTick, once per fixed step;
//   Update      after every Tick, before waiting tasks resume (finished downloads, sound time);
//   Draw        at the end of the frame, after scene changes and destroys.

#include <optional>

#include "engine/core/Vec.h"

namespace engine {

class SceneObject;

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void PollEvents() {}
  virtual void FixedStep(float seconds) { (void)seconds; }
  virtual void Update() {}
  virtual void Draw() {}
  // The application went to the background (true) or came back (false), before the scripts hear
  // it.
  virtual void OnAppSuspend(bool paused) { (void)paused; }
  // Game time stopped (true: the game is away, Engine::IsAway) or goes on again (false): sound
  // pauses, for one.
  virtual void OnAway(bool away) { (void)away; }
  // Where `object` appears on screen (pixels, y up), when this module knows: interface rectangles
  // and sprites answer. Automation clicks objects by name through this.
  virtual std::optional<Vec2> ScreenPointOf(const SceneObject& object) const {
    (void)object;
    return std::nullopt;
  }
};

}  // namespace engine
