#pragma once
// PressRouter: delivers the pointer's presses to what lies under them. Each frame, in the
// modules' Update (after every script's Tick), a press is offered first to the pointer layers
// (the interface canvases), highest order first; the layer that takes it also hears the held
// pointer and the release. A press no layer takes goes to the world: the topmost object under
// the point that has PressHandlers (on itself or an ancestor) gets its handlers called with their
// bound argument. Topmost means the highest SpriteRenderer sortingOrder (the object's own, else
// one below it, else one above it, else 0), ties going to the object later in scene and hierarchy
// order, as it is drawn later. Objects under the point without handlers do not block the press.
//
// The pointer itself is never consumed: scripts still read the same press from Pointer.
// World shapes come from WorldHitTests: the router brings one over sprites' drawn areas and one
// over the 2D physics colliders; other modules may add their own. Create it with
// engine.Get<PressRouter>(); layers and hit tests are borrowed and must remove themselves.

#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Vec.h"
#include "engine/input/GestureRecognizer.h"

namespace engine {

class Engine;
class PointerLayer;
class SceneObject;
class WorldHitTest;

class PressRouter final : public EngineModule {
 public:
  explicit PressRouter(Engine& engine);
  ~PressRouter() override;
  PressRouter(const PressRouter&) = delete;
  PressRouter& operator=(const PressRouter&) = delete;

  // Adding twice or removing an unknown one is ignored.
  void AddLayer(PointerLayer* layer);
  void RemoveLayer(PointerLayer* layer);
  void AddWorldHitTest(WorldHitTest* hitTest);
  void RemoveWorldHitTest(WorldHitTest* hitTest);

  // Every world object whose shape contains the screen point (pixels, y up), topmost first.
  std::vector<SceneObject*> WorldObjectsAt(Vec2 screen) const;
  // The screen point (pixels, y up) in world units, through the main camera's view.
  Vec2 ScreenToWorld(Vec2 screen) const;

  void Update() override;

 private:
  void Press(Vec2 screen);
  void Release(Vec2 screen);
  void PressWorld(Vec2 screen);

  Engine& engine_;
  std::vector<PointerLayer*> layers_;
  std::vector<WorldHitTest*> hitTests_;
  std::vector<std::unique_ptr<WorldHitTest>> ownHitTests_;
  GestureRecognizer gestures_;
  // The layer that took the current press; it hears the hold and the release.
  PointerLayer* pressLayer_ = nullptr;
};

}  // namespace engine
