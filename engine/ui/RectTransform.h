#pragma once
// RectTransform: the rectangle of an interface object, laid out inside its parent rectangle (the
// nearest ancestor with a RectTransform, else the canvas above it). Units are canvas units: the
// 1280 x 720 reference pixels of the canvas, y up.
//
// Layout. The anchors are fractions of the parent rectangle (0 = left or bottom edge, 1 = right or
// top edge). offsetMin is the lower-left corner's offset from the lower-left anchor, offsetMax the
// upper-right corner's offset from the upper-right anchor. sizeDelta is how much larger than the
// anchors' span the rectangle is, and anchoredPosition is where the pivot sits relative to the
// point the pivot picks between the anchors. Setting either corner offset keeps the other corner.
//
// The Transform rule. The object's Transform local position (x, y) is the pivot's position
// relative to the parent rectangle's pivot, in the parent's units; z is left alone. This
// rectangle writes it whenever its layout changes, and a local position written by other code
// (a loading bar's fill moved to x = p * width - width) is taken back as the new anchoredPosition
// the next time the rectangle is read, so both views always agree. Local scale scales the
// rectangle and everything under it about its pivot; rotation is not applied to interface
// rectangles.
//
// A RectTransform on the same object as a root Canvas covers the whole canvas: the canvas drives
// it and its anchors, offsets and Transform are not used.

#include "engine/core/Component.h"
#include "engine/core/Vec.h"

namespace engine {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

class RectTransform final : public Component {
  ENGINE_COMPONENT(RectTransform)

 public:
  RectTransform() = default;
  RectTransform(const RectTransform& other) = default;

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vec2 anchor);
  void SetAnchorMax(Vec2 anchor);
  // Both anchors at once; the rectangle's corners follow the new anchors with the same offsets.
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 Pivot() const { return pivot_; }
  // Moves the pivot inside the rectangle; the rectangle itself stays where it is.
  void SetPivot(Vec2 pivot);

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 size);
  Vec2 OffsetMin() const;
  void SetOffsetMin(Vec2 offset);
  Vec2 OffsetMax() const;
  void SetOffsetMax(Vec2 offset);
  // Gives the rectangle this size along one axis, keeping its anchors and its pivot's place.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // The rectangle relative to its own pivot, in canvas units before any scale.
  Rect LocalRect() const;
  float Width() const { return LocalRect().width; }
  float Height() const { return LocalRect().height; }

  // The rectangle in the canvas (canvas units, origin at the canvas's lower-left corner), after
  // the local scales of this object and its interface ancestors.
  Rect CanvasRect() const;
  // The same in screen pixels (y up); without a canvas above, the canvas rectangle unscaled.
  Rect ScreenRect() const;
  // The outermost canvas this rectangle is in, or nullptr.
  Canvas* RootCanvas() const;
  // The rectangle this one is laid out in, or nullptr when that is a canvas or nothing.
  RectTransform* ParentRect() const;

  // Where this object's pivot sits in the canvas and the scale its rectangle is drawn at.
  struct CanvasPlacement {
    Vec2 pivotPoint;
    Vec2 scale{1.0f, 1.0f};
  };
  CanvasPlacement Placement() const;

 private:
  bool IsDrivenByCanvas() const;
  Vec2 ParentSize() const;
  // Where a zero anchoredPosition puts the pivot, relative to the parent's pivot.
  Vec2 AnchorReference() const;
  // Reconciles the anchored position with the Transform (see the Transform rule above).
  void Sync() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  // The anchored position and the local position last written are kept in step with the
  // Transform lazily, from const readers too.
  mutable Vec2 anchoredPosition_;
  mutable Vec2 written_;
  mutable bool hasWritten_ = false;
};

}  // namespace engine
