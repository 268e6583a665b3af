#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PressRouter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/AnimatorState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// A button that takes no presses is drawn greyer and half see-through, as toolkits draw them.
Color DimmedColor(Color c) {
  return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f};
}

// Without a clip r comes back whole. Rectangles that do not meet get size 0, not a negative one: a
// clip over x 0 to 100 and r over 120 to 150 give 100 - 120, raised to 0.
Rect Intersect(const std::optional<Rect>& clip, Rect r) {
  if (!clip)
    return r;
  const float x0 = std::max(clip->x, r.x);
  const float y0 = std::max(clip->y, r.y);
  const float x1 = std::min(clip->x + clip->width, r.x + r.width);
  const float y1 = std::min(clip->y + clip->height, r.y + r.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Whether `r` shows inside `clip`: by at least half a pixel each way, the least that reaches a
// pixel's centre.
bool Overlaps(const Rect& clip, Rect r) {
  const Rect shared = Intersect(clip, r);
  return shared.width >= 0.5f && shared.height >= 0.5f;
}

template <typename T>
void AddUnique(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  if (std::find(list.begin(), list.end(), &item) == list.end())
    list.emplace_back(&item);
}

template <typename T>
void RemoveItem(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

template <typename T>
std::vector<T*> Live(const std::vector<Ref<T>>& list) {
  std::vector<T*> out;
  for (const Ref<T>& r : list) {
    if (T* t = r.Get(); t && t->IsActiveAndEnabled())
      out.push_back(t);
  }
  return out;
}

// Stops at the nearest button even when it accepts no presses, so a disabled button does not pass
// them to one around it.
Button* ButtonAbove(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->Parent()) {
    if (auto* button = o->GetComponent<Button>())
      return button;
  }
  return nullptr;
}

// Unlike ButtonAbove, this passes over a switched-off scroll view and goes on looking further up.
ScrollRect* ScrollAbove(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->Parent()) {
    if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled())
      return scroll;
  }
  return nullptr;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  engine.Get<Renderer>().AddSource(this);
  engine.Get<PressRouter>().AddLayer(this);
}

UiSystem::~UiSystem() {
  // Both were created before this module, so they are still alive while it goes.
  if (auto* renderer = engine_.Find<Renderer>())
    renderer->RemoveSource(this);
  if (auto* router = engine_.Find<PressRouter>())
    router->RemoveLayer(this);
}

void UiSystem::AddCanvas(Canvas& canvas) {
  AddUnique(canvases_, canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  RemoveItem(canvases_, canvas);
}

void UiSystem::AddScrollRect(ScrollRect& scroll) {
  AddUnique(scrolls_, scroll);
}

void UiSystem::RemoveScrollRect(ScrollRect& scroll) {
  RemoveItem(scrolls_, scroll);
}

void UiSystem::AddAnimator(AnimatorState& animator) {
  AddUnique(animators_, animator);
}

void UiSystem::RemoveAnimator(AnimatorState& animator) {
  RemoveItem(animators_, animator);
}

std::vector<Canvas*> UiSystem::Canvases() const {
  std::vector<Canvas*> out;
  for (Canvas* canvas : Live(canvases_)) {
    // A nested canvas is left out because the Walk of its root reaches it as an ordinary object.
    if (canvas->IsRootCanvas())
      out.push_back(canvas);
  }
  // Stable, so canvases of equal sortingOrder keep the order in which they registered.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

std::vector<UiSystem::Element> UiSystem::Layout(const Canvas& canvas) const {
  std::vector<Element> out;
  Walk(canvas.Object(), canvas.ScaleFactor(), {}, std::nullopt, {}, out);
  return out;
}

// look, clip and viewports are passed by value, so what an object changes reaches its subtree and
// not its siblings. An object with neither a RectTransform nor a root canvas adds no element, but
// its children are still walked.
void UiSystem::Walk(SceneObject& object, float scale, ButtonLook look, std::optional<Rect> clip,
                    std::vector<const void*> viewports, std::vector<Element>& out) const {
  if (!object.ActiveSelf())
    return;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  const Canvas* canvas = object.GetComponent<Canvas>();
  const bool isRoot = canvas && canvas->IsRootCanvas();
  if (rect || isRoot) {
    Rect screenRect;
    if (rect) {
      screenRect = rect->ScreenRect();
    } else {
      const Vec2 size = canvas->Size() * scale;
      screenRect = {0.0f, 0.0f, size.x, size.y};
    }
    const ScrollRect* scroll = object.GetComponent<ScrollRect>();
    // Remembered before the clip test below, since the viewport may be this very object; otherwise
    // it is met further down. A null viewport matches nothing.
    if (scroll && scroll->IsActiveAndEnabled())
      viewports.push_back(scroll->ViewportRect());
    const RectMask* mask = object.GetComponent<RectMask>();
    if (rect && ((mask && mask->IsActiveAndEnabled()) ||
                 std::find(viewports.begin(), viewports.end(), rect) != viewports.end()))
      clip = Intersect(clip, screenRect);
    const Button* button = object.GetComponent<Button>();
    // Offsets add up through nested held buttons, whereas dimmed is a flag, so two disabled
    // buttons around a graphic fade it once.
    if (button && button->IsHeldDown())
      look.drawOffset.y -= Button::PRESSED_OFFSET * scale;
    if (button && !button->interactable)
      look.dimmed = true;
    out.push_back({&object, screenRect, scale, look, clip});
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    Walk(*object.Child(i), scale, look, clip, viewports, out);
}

// Tests screenRect without the look's drawOffset, so a held button drawn lower keeps its place for
// the pointer.
SceneObject* UiSystem::Raycast(Vec2 screen) const {
  const std::vector<Canvas*> canvases = Canvases();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const std::vector<Element> elements = Layout(**c);
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
      if (e->clip && !e->clip->Contains(screen))
        continue;
      for (const Graphic* g : e->object->GetComponents<Graphic>()) {
        if (g->raycastTarget && g->IsEnabled() && e->screenRect.Contains(screen))
          return e->object;
      }
      // Tested against the viewport, which may differ from this object's rectangle. Objects under
      // the scroll view come later in the list, so they were tried first.
      const ScrollRect* scroll = e->object->GetComponent<ScrollRect>();
      if (scroll && scroll->IsActiveAndEnabled()) {
        if (const RectTransform* view = scroll->ViewportRect();
            view && view->ScreenRect().Contains(screen))
          return e->object;
      }
    }
  }
  return nullptr;
}

Button* UiSystem::ButtonAt(Vec2 screen) const {
  return ButtonAbove(Raycast(screen));
}

// Each candidate costs fresh layouts, in ScreenPointOf and again in ButtonAt, so the work grows
// with buttons times elements.
std::vector<Button*> UiSystem::FocusableButtons() const {
  std::vector<Button*> out;
  for (const Canvas* canvas : Canvases()) {
    for (const Element& e : Layout(*canvas)) {
      Button* button = e.object->GetComponent<Button>();
      if (!button || !button->AcceptsPresses())
        continue;
      const std::optional<Vec2> centre = ScreenPointOf(*e.object);
      if (centre && ButtonAt(*centre) == button)
        out.push_back(button);
    }
  }
  return out;
}

void UiSystem::ClearFocus() {
  focused_.Reset();
}

// Checks anew on each call and leaves focused_ alone, so a button covered by a panel has its focus
// back once the panel goes.
Button* UiSystem::FocusedButton() const {
  Button* focused = focused_.Get();
  if (!focused || !focused->AcceptsPresses())
    return nullptr;
  const std::optional<Vec2> centre = ScreenPointOf(focused->Object());
  return centre && ButtonAt(*centre) == focused ? focused : nullptr;
}

bool UiSystem::FocusRingShown() const {
  return engine_.LastInputWasKeys() && FocusedButton() != nullptr;
}

Button* UiSystem::MoveFocus(Vec2 direction) {
  const std::vector<Button*> candidates = FocusableButtons();
  Button* from = FocusedButton();
  std::optional<Vec2> origin = from ? ScreenPointOf(from->Object()) : std::nullopt;
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  if (!origin) {
    const Vec2 centre = engine_.ScreenSize() * 0.5f;
    const bool anyFirst = std::any_of(candidates.begin(), candidates.end(),
                                      [](const Button* b) { return b->focusFirst; });
    for (Button* b : candidates) {
      if (anyFirst && !b->focusFirst)
        continue;
      const Vec2 v = *ScreenPointOf(b->Object()) - centre;
      const float d = v.x * v.x + v.y * v.y;
      if (d < bestScore) {
        bestScore = d;
        best = b;
      }
    }
  } else {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length <= 0.0f)
      return from;
    const Vec2 d = direction / length;
    for (Button* b : candidates) {
      if (b == from)
        continue;
      const Vec2 v = *ScreenPointOf(b->Object()) - *origin;
      const float along = v.x * d.x + v.y * d.y;
      if (along <= 1.0f)
        continue;
      // Straight ahead beats off to the side: sideways distance counts double.
      const float aside = std::fabs(v.x * d.y - v.y * d.x);
      if (aside > along * 2.0f)
        continue;
      const float score = along + 2.0f * aside;
      if (score < bestScore) {
        bestScore = score;
        best = b;
      }
    }
    if (!best)
      return from;
  }
  focused_ = Ref<Button>(best);
  return best;
}

void UiSystem::Update() {
  const float seconds = engine_.GetTime().DeltaTime();
  for (ScrollRect* scroll : Live(scrolls_))
    scroll->Advance(seconds);
  for (AnimatorState* animator : Live(animators_))
    animator->Advance(seconds);
}

std::optional<Vec2> UiSystem::ScreenPointOf(const SceneObject& object) const {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect || !rect->RootCanvas())
    return std::nullopt;
  // The centre of the part that can be seen: a scroll view or a mask may hide some or all of it.
  Rect visible = rect->ScreenRect();
  for (const Element& e : Layout(*rect->RootCanvas())) {
    if (e.object == &object) {
      visible = Intersect(e.clip, e.screenRect);
      break;
    }
  }
  const Vec2 screen = engine_.ScreenSize();
  // The screen's edge cuts as well: on a screen 800 wide, a button from x -50 to 150 shows 0 to
  // 150, so its point is at x 75. With nothing visible there is no point.
  visible = Intersect(Rect{0.0f, 0.0f, screen.x, screen.y}, visible);
  if (visible.width <= 0.0f || visible.height <= 0.0f)
    return std::nullopt;
  return Vec2{visible.x + visible.width * 0.5f, visible.y + visible.height * 0.5f};
}

void UiSystem::AppendDrawItems(DrawList& list) {
  for (const Canvas* canvas : Canvases()) {
    for (const Element& e : Layout(*canvas)) {
      UiPlacement placement{e.screenRect, e.scale, e.clip};
      placement.screenRect.x += e.look.drawOffset.x;
      placement.screenRect.y += e.look.drawOffset.y;
      if (placement.clip && (placement.clip->width <= 0.0f || placement.clip->height <= 0.0f))
        continue;
      // Something outside its clip draws nothing: the backends round the clip and the picture to
      // whole pixels each their own way, and a card lying just past a scroll view's edge would
      // leave a line of its outline along it.
      if (placement.clip && !Overlaps(*placement.clip, placement.screenRect))
        continue;
      const std::size_t first = list.items.size();
      for (const Graphic* g : e.object->GetComponents<Graphic>()) {
        if (g->IsEnabled())
          g->AppendDrawItems(list, placement);
      }
      if (e.look.dimmed) {
        // A button that takes no presses must not look like one that does.
        for (std::size_t i = first; i < list.items.size(); ++i)
          std::visit([](auto& shape) { shape.color = DimmedColor(shape.color); },
                     list.items[i].shape);
      }
    }
  }
  // The focus ring goes over everything: a focusable button is on top where it is pressed.
  if (Button* focused = FocusRingShown() ? FocusedButton() : nullptr) {
    const RectTransform* rect = focused->Object().GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (rect && canvas) {
      const float scale = canvas->ScaleFactor();
      const float width = 5.0f * scale;
      const float gap = 4.0f * scale;
      Rect r = rect->ScreenRect();
      if (focused->IsHeldDown())
        r.y -= Button::PRESSED_OFFSET * scale;
      r = {r.x - gap - width, r.y - gap - width, r.width + 2.0f * (gap + width),
           r.height + 2.0f * (gap + width)};
      const Color ring = Color::Hex(0xFFC93C);
      auto bar = [&](float x, float y, float w, float h) {
        DrawQuad quad;
        quad.position = {x, y};
        quad.size = {w, h};
        quad.pivot = {0.0f, 0.0f};
        quad.color = ring;
        list.items.push_back({quad, std::nullopt});
      };
      bar(r.x, r.y, r.width, width);
      bar(r.x, r.y + r.height - width, r.width, width);
      bar(r.x, r.y, width, r.height);
      bar(r.x + r.width - width, r.y, width, r.height);
    }
  }
}

void UiSystem::ResetPress() {
  if (Button* b = pressed_.Get())
    b->heldDown_ = false;
  pressed_.Reset();
  dragCandidate_.Reset();
  clickEligible_ = false;
  dragging_ = false;
}

bool UiSystem::OnPointerDown(Vec2 screen) {
  ResetPress();
  SceneObject* hit = Raycast(screen);
  if (!hit)
    return false;
  pressPoint_ = screen;
  dragCandidate_.Reset(ScrollAbove(hit));
  Button* button = ButtonAbove(hit);
  if (button && button->AcceptsPresses()) {
    pressed_.Reset(button);
    clickEligible_ = true;
    button->heldDown_ = true;
    onButtonDown.Invoke();
    button->onPointerDown.Invoke();
  }
  return true;
}

void UiSystem::OnPointerHeld(Vec2 screen) {
  if (ScrollRect* scroll = dragCandidate_.Get(); scroll && scroll->IsActiveAndEnabled()) {
    // The distance counts both axes: from (100, 100) to (106, 108) is exactly 10 and starts the
    // drag, which begins at the current point rather than at pressPoint_.
    if (!dragging_ && Vec2::Distance(screen, pressPoint_) >= ScrollRect::DRAG_THRESHOLD) {
      // Once the press becomes a drag it is no longer a click on the button it began on.
      dragging_ = true;
      clickEligible_ = false;
      scroll->BeginDrag(screen);
    }
    if (dragging_)
      scroll->DragTo(screen);
  }
  // Worked out anew each time: sliding off the button releases it and sliding back presses it
  // again, until a drag has begun.
  if (Button* button = pressed_.Get())
    button->heldDown_ = clickEligible_ && button->AcceptsPresses() && ButtonAt(screen) == button;
}

void UiSystem::OnPointerUp(Vec2 screen) {
  if (ScrollRect* scroll = dragCandidate_.Get(); scroll && dragging_)
    scroll->EndDrag();
  // The copy and the click verdict are taken before ResetPress, which clears what they rest on.
  // The reset in turn precedes the events, so listeners find the press already over.
  Ref<Button> pressed = pressed_;
  const bool click =
      pressed && clickEligible_ && pressed->AcceptsPresses() && ButtonAt(screen) == pressed.Get();
  ResetPress();
  if (Button* button = pressed.Get()) {
    button->onPointerUp.Invoke();
    // An onPointerUp listener may have destroyed the button, so the reference is tested again.
    // onPointerUp itself also fires without a click, as after a drag.
    if (click && pressed)
      pressed->onClick.Invoke();
  }
}

}  // namespace engine
