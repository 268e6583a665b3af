#include "engine/input/PressRouter.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerLayer.h"
#include "engine/input/PressHandlers.h"
#include "engine/input/WorldHitTest.h"
#include "engine/physics2d/Collider2DHitTest.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteHitTest.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ViewMath.h"

namespace engine {
namespace {

int SortingOrderOf(const SceneObject& object) {
  if (auto* own = object.GetComponent<SpriteRenderer>())
    return own->sortingOrder;
  if (auto* below = object.GetComponentInChildren<SpriteRenderer>(true))
    return below->sortingOrder;
  if (auto* above = object.GetComponentInParent<SpriteRenderer>())
    return above->sortingOrder;
  return 0;
}

// Numbers a tree parent first, then its children in order. A root A with child B, followed by a
// root C, gives 0, 1 and 2, so a child ranks above its parent.
void Number(const SceneObject& object, int& next,
            std::unordered_map<const SceneObject*, int>& sequence) {
  sequence[&object] = next++;
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    Number(*object.Child(i), next, sequence);
}

// The handlers a press on `object` reaches: the nearest live ones on it or an ancestor.
std::vector<PressHandlers*> HandlersFor(SceneObject& object) {
  for (SceneObject* o = &object; o; o = o->Parent()) {
    std::vector<PressHandlers*> found;
    for (PressHandlers* h : o->GetComponents<PressHandlers>()) {
      if (h->IsActiveAndEnabled())
        found.push_back(h);
    }
    // Stops at the nearest object with a live handler, so ancestors further up are not called as
    // well.
    if (!found.empty())
      return found;
  }
  return {};
}

// The router's own world hit tests: the sprite and collider hit tests live with the renderer and
// the 2D physics, which know nothing of input; this puts them behind the router's interface.
template <class HitTest>
class OwnHitTest final : public WorldHitTest {
 public:
  explicit OwnHitTest(Engine& engine) : hitTest_(engine) {}
  void ObjectsAt(Vec2 world, std::vector<SceneObject*>& out) const override {
    hitTest_.ObjectsAt(world, out);
  }

 private:
  HitTest hitTest_;
};

}  // namespace

PressRouter::PressRouter(Engine& engine) : engine_(engine) {
  ownHitTests_.push_back(std::make_unique<OwnHitTest<SpriteHitTest>>(engine));
  ownHitTests_.push_back(std::make_unique<OwnHitTest<Collider2DHitTest>>(engine));
  // The shared list borrows these pointers; ownHitTests_ keeps the tests alive.
  for (const auto& hitTest : ownHitTests_)
    hitTests_.push_back(hitTest.get());
}

// Defined here, where WorldHitTest is complete, as deleting the owned tests needs it.
PressRouter::~PressRouter() = default;

void PressRouter::AddLayer(PointerLayer* layer) {
  if (layer && std::find(layers_.begin(), layers_.end(), layer) == layers_.end())
    layers_.push_back(layer);
}

void PressRouter::RemoveLayer(PointerLayer* layer) {
  std::erase(layers_, layer);
  // Forgets a removed layer at once, so no later hold or release is sent to it.
  if (pressLayer_ == layer)
    pressLayer_ = nullptr;
}

void PressRouter::AddWorldHitTest(WorldHitTest* hitTest) {
  if (hitTest && std::find(hitTests_.begin(), hitTests_.end(), hitTest) == hitTests_.end())
    hitTests_.push_back(hitTest);
}

void PressRouter::RemoveWorldHitTest(WorldHitTest* hitTest) {
  std::erase(hitTests_, hitTest);
}

Vec2 PressRouter::ScreenToWorld(Vec2 screen) const {
  if (const Renderer* renderer = engine_.Find<Renderer>())
    return renderer->MainView().ScreenToWorld(screen);
  return OrthoView::Make({0.0f, 0.0f}, 5.0f, engine_.ScreenSize()).ScreenToWorld(screen);
}

std::vector<SceneObject*> PressRouter::WorldObjectsAt(Vec2 screen) const {
  const Vec2 world = ScreenToWorld(screen);
  std::vector<SceneObject*> hits;
  for (const WorldHitTest* hitTest : hitTests_)
    hitTest->ObjectsAt(world, hits);
  // Sorting by address only brings duplicates together, as an object may be found by both its
  // sprite and its collider. The order that matters is made below.
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  if (hits.size() < 2)
    return hits;

  std::unordered_map<const SceneObject*, int> sequence;
  int next = 0;
  for (Scene* scene : engine_.Scenes().LoadedScenes()) {
    for (SceneObject* root : scene->Roots())
      Number(*root, next, sequence);
  }
  struct Ranked {
    SceneObject* object;
    int order;
    int sequence;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(hits.size());
  for (SceneObject* o : hits) {
    auto it = sequence.find(o);
    // An object found under no loaded scene's roots comes last among those of equal sorting order.
    ranked.push_back({o, SortingOrderOf(*o), it == sequence.end() ? INT_MIN : it->second});
  }
  // Orders 2 and 5 put the 5 first; at equal orders, sequence 7 comes before sequence 4.
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.order != b.order)
      return a.order > b.order;
    return a.sequence > b.sequence;
  });
  for (std::size_t i = 0; i < ranked.size(); ++i)
    hits[i] = ranked[i].object;
  return hits;
}

void PressRouter::Update() {
  // Only the plain press, hold and release: what a press means is up to whoever takes it.
  const GestureRecognizer::Frame& input = gestures_.Read(engine_.GetPointer(), {});
  // The pointer hands over at most one of the two per frame.
  if (input.pressed)
    Press(input.position);
  if (input.holding && pressLayer_)
    pressLayer_->OnPointerHeld(input.position);
  if (input.released)
    Release(input.position);
}

void PressRouter::Press(Vec2 screen) {
  pressLayer_ = nullptr;
  // Works on a copy, since a callback may change layers_ during the loop. The stable sort keeps
  // layers of equal order as they were added.
  std::vector<PointerLayer*> ordered = layers_;
  std::stable_sort(ordered.begin(), ordered.end(), [](PointerLayer* a, PointerLayer* b) {
    return a->PointerOrder() > b->PointerOrder();
  });
  for (PointerLayer* layer : ordered) {
    // A handler run by an earlier layer may have removed this one.
    if (std::find(layers_.begin(), layers_.end(), layer) == layers_.end())
      continue;
    if (layer->OnPointerDown(screen)) {
      // A layer that removed itself while handling the press still uses it up, but is not kept for
      // the hold and release.
      if (std::find(layers_.begin(), layers_.end(), layer) != layers_.end())
        pressLayer_ = layer;
      return;
    }
  }
  PressWorld(screen);
}

void PressRouter::Release(Vec2 screen) {
  PointerLayer* layer = pressLayer_;
  // Cleared before the callback, so the press is already over when the layer hears of it.
  pressLayer_ = nullptr;
  if (layer)
    layer->OnPointerUp(screen);
}

void PressRouter::PressWorld(Vec2 screen) {
  for (SceneObject* hit : WorldObjectsAt(screen)) {
    std::vector<PressHandlers*> handlers = HandlersFor(*hit);
    if (handlers.empty())
      continue;
    // Every live handler on the chosen object is called, then the walk ends: two overlapping
    // children that share a parent's handlers call them once.
    for (PressHandlers* h : handlers)
      h->Invoke();
    return;
  }
}

}  // namespace engine
