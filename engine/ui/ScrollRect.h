#pragma once
// ScrollRect: a horizontal scroll view. `content` (usually a child of `viewport`) slides along x
// inside `viewport` (null: this object's own rectangle); whatever of the content lies outside the
// viewport is clipped, drawn and hit alike. The viewport's area takes presses like a graphic
// would, so a drag that starts on empty content still scrolls.
//
// Units: positions and velocities are in canvas units (reference pixels) of the content's parent,
// velocities per second. normalizedPosition reads 0 with the content's left end at the viewport's
// left edge and 1 with its right end at the viewport's right edge; it reads clamped to [0, 1], also
// while an end is stretched. A content no wider than the viewport rests at its left edge and
// reads 0.
//
// Motion, every frame: while dragged the content follows the pointer (past an end it moves less
// and less, like rubber); once let go it keeps its velocity, which decays to `decelerationRate`
// of itself per second, and an end pulled or thrown past its place springs back over about
// `elasticity` seconds. A press that moves 10 screen pixels starts a drag and cancels the click
// of the button it began on. Registers with the UiSystem while active.

#include "engine/core/Component.h"
#include "engine/core/LogOnce.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"

namespace engine {

class RectTransform;

enum class Inertia { On, Off };

class ScrollRect final : public Component {
  ENGINE_COMPONENT(ScrollRect)
  ENGINE_FIELDS

 public:
  static constexpr float DRAG_THRESHOLD = 10.0f;  // screen pixels

  ScrollRect() = default;
  ScrollRect(const ScrollRect& other) = default;

  Ref<RectTransform> viewport;
  Ref<RectTransform> content;
  Inertia inertia = Inertia::On;
  // Fraction of the velocity left after one second of free motion.
  float decelerationRate = 0.135f;
  // About how long, in seconds, an end stretched past its place takes to spring back.
  float elasticity = 0.1f;

  float NormalizedPosition() const;
  // Places the content; values outside [0, 1] are clamped, a value that is not a number is
  // logged and ignored. The velocity is kept.
  void SetNormalizedPosition(float value);
  Vec2 Velocity() const { return velocity_; }
  // Only x is used: the view scrolls horizontally.
  void SetVelocity(Vec2 velocity) { velocity_ = {velocity.x, 0.0f}; }
  bool IsDragging() const { return dragging_; }

  // The viewport in use: `viewport`, else this object's own rectangle (nullptr without either).
  RectTransform* ViewportRect() const;

  // Driven by the UiSystem: pointer positions in screen pixels, time in seconds.
  void BeginDrag(Vec2 screen);
  void DragTo(Vec2 screen);
  void EndDrag();
  void Advance(float seconds);

  template <class V>
  void Fields(V& v) {
    v("viewport", viewport);
    v("content", content);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  // Content units per screen pixel along x.
  float ContentUnitsPerPixel() const;
  // How far (content units) the content at anchored x must move to rest within its ends.
  float EndOffset(float anchoredX) const;
  float ViewWidth() const;

  Vec2 velocity_;
  bool dragging_ = false;
  float dragStartPointer_ = 0.0f;  // screen x
  float dragStartContent_ = 0.0f;  // anchored x
  float dragPointer_ = 0.0f;       // screen x
  LogOnce badValueLog_;
};

}  // namespace engine
