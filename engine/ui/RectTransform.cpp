/*
 * Computes interface rectangles on demand by walking up the object tree, with no cached layout.
 * Sizes come from ParentSize and LocalRect, which call each other up to the canvas; positions come
 * from Placement, which does the same for pivots and scales. Sync ties the anchored position to
 * the Transform, and setters run it before and after a change so that a move made through the
 * Transform is taken in under the old layout first.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

}  // namespace

bool RectTransform::IsDrivenByCanvas() const {
  const Canvas* canvas = GetComponent<Canvas>();
  return canvas && canvas->IsRootCanvas();
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  // The walk does not stop at the first canvas: each one found higher up replaces the last,
  // leaving the outermost.
  for (const SceneObject* o = &Object(); o; o = o->Parent()) {
    if (auto* canvas = o->GetComponent<Canvas>())
      found = canvas;
  }
  return found;
}

RectTransform* RectTransform::ParentRect() const {
  if (IsDrivenByCanvas())
    return nullptr;
  for (const SceneObject* o = Object().Parent(); o; o = o->Parent()) {
    if (auto* rect = o->GetComponent<RectTransform>())
      return rect;
    // A canvas without a rectangle of its own is the parent rectangle itself.
    if (o->GetComponent<Canvas>())
      return nullptr;
  }
  return nullptr;
}

Vec2 RectTransform::ParentSize() const {
  if (const RectTransform* parent = ParentRect()) {
    const Rect r = parent->LocalRect();
    return {r.width, r.height};
  }
  if (const Canvas* canvas = RootCanvas())
    return canvas->Size();
  return {};
}

Vec2 RectTransform::AnchorReference() const {
  // The parent's rectangle relative to its pivot; a canvas's pivot is its centre.
  const Vec2 size = ParentSize();
  const RectTransform* parent = ParentRect();
  const Vec2 parentPivot = parent ? parent->Pivot() : Vec2{0.5f, 0.5f};
  const Vec2 lower = -Mul(parentPivot, size);
  // The pivot picks a point between the anchors. In a 200 wide parent with a centred pivot,
  // lower.x is -100; anchors 0 and 1 with pivot 0.5 give reference 0, and both anchors at 0 give
  // -100.
  const Vec2 anchorPoint = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
  return lower + Mul(size, anchorPoint);
}

void RectTransform::Sync() const {
  if (IsDrivenByCanvas())
    return;
  Transform& transform = GetTransform();
  const Vec3 local = transform.LocalPosition();
  const Vec2 reference = AnchorReference();
  // A position differing from the last one written came from other code, so it becomes the new
  // anchored position. Before the first write there is nothing to compare with, and the stored
  // layout wins over the Transform.
  if (hasWritten_ && (local.x != written_.x || local.y != written_.y))
    anchoredPosition_ = Vec2{local.x, local.y} - reference;
  // When only the parent's size has changed, the anchored position stays and the local position
  // follows the new reference.
  const Vec2 wanted = reference + anchoredPosition_;
  if (local.x != wanted.x || local.y != wanted.y)
    transform.SetLocalPosition({wanted.x, wanted.y, local.z});
  written_ = wanted;
  hasWritten_ = true;
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
  // Takes in an outside move while the old anchors still apply; measured against the new ones it
  // would give a different anchored position.
  Sync();
  anchorMin_ = anchor;
  Sync();
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
  Sync();
  anchorMax_ = anchor;
  Sync();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Sync();
}

void RectTransform::SetPivot(Vec2 pivot) {
  Sync();
  const Rect r = LocalRect();
  anchoredPosition_ += Mul(pivot - pivot_, {r.width, r.height});
  pivot_ = pivot;
  Sync();
}

Vec2 RectTransform::AnchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Sync();
  anchoredPosition_ = position;
  Sync();
}

void RectTransform::SetSizeDelta(Vec2 size) {
  Sync();
  sizeDelta_ = size;
  Sync();
}

Vec2 RectTransform::OffsetMin() const {
  return AnchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + Mul(sizeDelta_, Vec2{1.0f, 1.0f} - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 offset) {
  // OffsetMin syncs first, so the change is measured from the current layout. With pivot 0.5 and
  // size delta 100 at position 0, moving the offset from -50 to -30 gives size delta 80 and
  // position 10, which leaves the opposite offset at 50.
  const Vec2 change = offset - OffsetMin();
  sizeDelta_ -= change;
  anchoredPosition_ += Mul(change, Vec2{1.0f, 1.0f} - pivot_);
  Sync();
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  const Vec2 change = offset - OffsetMax();
  sizeDelta_ += change;
  anchoredPosition_ += Mul(change, pivot_);
  Sync();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Sync();
  const Vec2 parent = ParentSize();
  // The anchors' span already provides part of the size, so sizeDelta_ holds just the rest: size
  // 150 over a 200 wide span stores -50.
  const Vec2 span = Mul(parent, anchorMax_ - anchorMin_);
  if (axis == RectAxis::Horizontal) {
    sizeDelta_.x = size - span.x;
  } else {
    sizeDelta_.y = size - span.y;
  }
  Sync();
}

Rect RectTransform::LocalRect() const {
  Vec2 size;
  if (IsDrivenByCanvas()) {
    size = GetComponent<Canvas>()->Size();
  } else {
    // Depends on no position, which is why LocalRect needs no Sync.
    size = Mul(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_;
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

RectTransform::CanvasPlacement RectTransform::Placement() const {
  // The root rectangle starts at the canvas's lower-left corner, so its pivot lies at that
  // fraction of the canvas size and its own Transform is ignored.
  if (IsDrivenByCanvas())
    return {Mul(pivot_, GetComponent<Canvas>()->Size()), {1.0f, 1.0f}};
  Sync();
  const Vec3 local = GetTransform().LocalPosition();
  const Vec3 localScale = GetTransform().LocalScale();
  CanvasPlacement parent;
  if (const RectTransform* parentRect = ParentRect()) {
    parent = parentRect->Placement();
  } else if (const Canvas* canvas = RootCanvas()) {
    // With no parent rectangle, local positions count from the canvas centre, matching the 0.5
    // pivot in AnchorReference.
    parent.pivotPoint = canvas->Size() * 0.5f;
  }
  // The parent's scale stretches the offset to this pivot, while this object's own scale affects
  // just its rectangle and descendants. A parent pivot at 640 with scale 2 and a local x of 10
  // gives 660.
  return {parent.pivotPoint + Mul(parent.scale, {local.x, local.y}),
          Mul(parent.scale, {localScale.x, localScale.y})};
}

Rect RectTransform::CanvasRect() const {
  const CanvasPlacement place = Placement();
  const Rect r = LocalRect();
  const float x0 = place.pivotPoint.x + place.scale.x * r.x;
  const float x1 = place.pivotPoint.x + place.scale.x * (r.x + r.width);
  const float y0 = place.pivotPoint.y + place.scale.y * r.y;
  const float y1 = place.pivotPoint.y + place.scale.y * (r.y + r.height);
  // A negative scale swaps the edges, so they are sorted again to keep width and height
  // non-negative.
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Rect RectTransform::ScreenRect() const {
  const Rect r = CanvasRect();
  const Canvas* canvas = RootCanvas();
  const float k = canvas ? canvas->ScaleFactor() : 1.0f;
  return {r.x * k, r.y * k, r.width * k, r.height * k};
}

}  // namespace engine
