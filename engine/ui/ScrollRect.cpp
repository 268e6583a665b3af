#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Below this speed (content units per second) free motion stops.
constexpr float REST_SPEED = 1.0f;
// Ends closer than this (content units) to their place count as there.
constexpr float REST_DISTANCE = 0.01f;

// How far a pull of `overstretch` past an end really moves the content: one half at first,
// never more than half the view.
float Rubber(float overstretch, float viewSize) {
  if (viewSize <= 0.0f)
    return 0.0f;
  // With a view of 200, a pull of 200 moves the content 50. The sign of the pull is kept, so both
  // ends behave alike.
  return 0.5f * overstretch * viewSize / (viewSize + std::abs(overstretch));
}

// The content's parent scale along x, guarded so that a collapsed parent cannot divide by zero.
float ParentScaleOf(const RectTransform& content) {
  const RectTransform* parent = content.ParentRect();
  const float scale = parent ? parent->Placement().scale.x : 1.0f;
  return std::abs(scale) > 1e-6f ? scale : 1.0f;
}

}  // namespace

RectTransform* ScrollRect::ViewportRect() const {
  // An assigned viewport wins; otherwise the rectangle on this object serves as the view.
  if (RectTransform* v = viewport.Get())
    return v;
  return GetComponent<RectTransform>();
}

float ScrollRect::ViewWidth() const {
  const RectTransform* view = ViewportRect();
  return view ? view->CanvasRect().width : 0.0f;
}

float ScrollRect::ContentUnitsPerPixel() const {
  const RectTransform* c = content.Get();
  if (!c)
    return 1.0f;
  const Canvas* canvas = c->RootCanvas();
  const float screenScale = canvas ? canvas->ScaleFactor() : 1.0f;
  // At 2 screen pixels per canvas unit and parent scale 1, a 10 pixel drag moves the content 5
  // units.
  return 1.0f / (screenScale * ParentScaleOf(*c));
}

// Returns how far the content must move from `anchoredX` to sit properly in the view, or 0 when it
// already does.
float ScrollRect::EndOffset(float anchoredX) const {
  const RectTransform* c = content.Get();
  const RectTransform* view = ViewportRect();
  if (!c || !view)
    return 0.0f;
  const float parentScale = ParentScaleOf(*c);
  const Rect viewRect = view->CanvasRect();
  const Rect contentRect = c->CanvasRect();
  // The rectangle is measured where the content is now, then shifted to where it would be at
  // `anchoredX`, so a position can be tested without moving anything.
  const float contentMin = contentRect.x + (anchoredX - c->AnchoredPosition().x) * parentScale;
  const float contentMax = contentMin + contentRect.width;
  const float viewMin = viewRect.x;
  const float viewMax = viewRect.x + viewRect.width;
  float offset = 0.0f;  // canvas units
  // Content no wider than the view is held at the left edge. For a view from 0 to 200 and content
  // 500 wide, a left edge at 30 gives -30, and one at -350 leaves the right edge at 150 and gives
  // 50.
  if (contentRect.width <= viewRect.width || contentMin > viewMin) {
    offset = viewMin - contentMin;
  } else if (contentMax < viewMax) {
    offset = viewMax - contentMax;
  }
  return offset / parentScale;
}

float ScrollRect::NormalizedPosition() const {
  const RectTransform* c = content.Get();
  const RectTransform* view = ViewportRect();
  if (!c || !view)
    return 0.0f;
  const Rect viewRect = view->CanvasRect();
  const Rect contentRect = c->CanvasRect();
  const float hidden = contentRect.width - viewRect.width;
  if (hidden <= 0.0f)
    return 0.0f;
  // 0 shows the left end and 1 the right: with 300 units hidden and the content 150 left of the
  // view's edge, the result is 0.5.
  return std::clamp((viewRect.x - contentRect.x) / hidden, 0.0f, 1.0f);
}

void ScrollRect::SetNormalizedPosition(float value) {
  // Clamping would not remove NaN, and it would end up in the content's position; infinities do
  // clamp to an end.
  if (std::isnan(value)) {
    badValueLog_.Warning("ScrollRect '" + Object().Name() +
                         "': normalised position is not a number");
    return;
  }
  RectTransform* c = content.Get();
  const RectTransform* view = ViewportRect();
  if (!c || !view)
    return;
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  const Rect viewRect = view->CanvasRect();
  const Rect contentRect = c->CanvasRect();
  // Narrow content has nothing hidden, so every value then aligns it with the view's left edge.
  const float hidden = std::max(0.0f, contentRect.width - viewRect.width);
  const float targetMin = viewRect.x - clamped * hidden;
  const Vec2 anchored = c->AnchoredPosition();
  c->SetAnchoredPosition(
      {anchored.x + (targetMin - contentRect.x) / ParentScaleOf(*c), anchored.y});
}

void ScrollRect::BeginDrag(Vec2 screen) {
  const RectTransform* c = content.Get();
  if (!c)
    return;
  dragging_ = true;
  dragStartPointer_ = screen.x;
  dragPointer_ = screen.x;
  dragStartContent_ = c->AnchoredPosition().x;
  // Grabbing the content cancels the motion it had.
  velocity_ = {};
}

void ScrollRect::DragTo(Vec2 screen) {
  dragPointer_ = screen.x;
}

void ScrollRect::EndDrag() {
  dragging_ = false;
}

void ScrollRect::Advance(float seconds) {
  RectTransform* c = content.Get();
  if (!c || !ViewportRect() || !(seconds > 0.0f))
    return;
  const Vec2 anchored = c->AnchoredPosition();
  float x = anchored.x;
  float v = velocity_.x;
  if (dragging_) {
    float wanted = dragStartContent_ + (dragPointer_ - dragStartPointer_) * ContentUnitsPerPixel();
    const float offset = EndOffset(wanted);
    if (offset != 0.0f)
      wanted += offset - Rubber(offset, ViewWidth() / ParentScaleOf(*c));
    // The velocity follows the drag smoothly, so a fling carries the speed of its last moments.
    const float instant = (wanted - x) / seconds;
    v += (instant - v) * std::min(1.0f, seconds * 10.0f);
    x = wanted;
  } else {
    const float offset = EndOffset(x);
    if (std::abs(offset) > REST_DISTANCE && elasticity > 0.0f) {
      // A critically damped spring pulls the end back to its place.
      const float target = x + offset;
      const float omega = 2.0f / elasticity;
      const float k = omega * seconds;
      const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
      const float change = x - target;
      const float pull = (v + omega * change) * seconds;
      v = (v - omega * pull) * decay;
      x = target + (change + pull) * decay;
      if ((x - target) * change <= 0.0f) {
        x = target;
        v = 0.0f;
      }
      if (std::abs(v) < REST_SPEED)
        v = 0.0f;
    } else {
      if (offset != 0.0f) {
        // A hair past an end (a placement's rounding) or past it with no spring: back at the end
        // at once. A speed that leads further out stops there; one back into the range (an arrow
        // pressed at the end) carries on from it.
        x += offset;
        if (v * offset <= 0.0f)
          v = 0.0f;
      }
      if (inertia == Inertia::On) {
        v *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), seconds);
        if (std::abs(v) < REST_SPEED)
          v = 0.0f;
        x += v * seconds;
      } else {
        v = 0.0f;
      }
    }
  }
  velocity_ = {v, 0.0f};
  if (x != anchored.x)
    c->SetAnchoredPosition({x, anchored.y});
}

ENGINE_FIELDS_OF(ScrollRect)

void ScrollRect::OnActivate() {
  // A drag does not survive deactivation, so the content never follows a stale pointer when
  // activated again.
  dragging_ = false;
  GetEngine().Get<UiSystem>().AddScrollRect(*this);
}

void ScrollRect::OnDeactivate() {
  dragging_ = false;
  if (auto* ui = GetEngine().Find<UiSystem>())
    ui->RemoveScrollRect(*this);
}

}  // namespace engine
