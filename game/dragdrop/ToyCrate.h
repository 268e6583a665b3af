#pragma once
// ToyCrate: a crate of the gallery's toy box. It is dragged as any DragDrop body is, but it keeps
// up with a quick hand: the plain drag pulls a body at its distance from the pointer per second,
// so a crate swept across the room in a fraction of a second is left far behind and a release
// drops it where it lagged. A crate instead closes the whole distance by the next physics step,
// and at the drop it keeps only a gentle part of its speed, so it falls where it was let go
// instead of flying on. Its contact shadow is a separate object kept flat on the surface under the
// crate, so the shadow neither turns with a tumbling crate nor ends up on its top edge.

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "game/dragdrop/DragDrop.h"

namespace engine {
class SceneObject;
}

namespace game {

class ToyCrate : public DragDrop {
  ENGINE_COMPONENT(ToyCrate)
  ENGINE_FIELDS
 public:
  // The fastest a dragged crate moves, world units per second: a room's width in a third of a
  // second, and a unit and a bit per physics step, so it does not pass through a crate or the
  // truck in one.
  static constexpr float MAX_DRAG_SPEED = 60.0f;
  // The fastest a crate leaves the hand at the drop, world units per second: over a fall onto the
  // truck it drifts half a unit at most.
  static constexpr float MAX_DROP_SPEED = 1.0f;
  // The shadow shrinks as the crate is lifted off the surface under it, down to this share of its
  // size once the crate is MAX_SHADOW_HEIGHT world units higher than it lies.
  static constexpr float MIN_SHADOW_SCALE = 0.4f;
  static constexpr float MAX_SHADOW_HEIGHT = 4.0f;

  void OnDrag() override;

  // Scene field: the shadow's object, outside the crate's hierarchy so that it never turns with
  // it. Its scale as set in the scene is the one it has under a crate standing on the surface.
  engine::Ref<engine::SceneObject> m_shadow;

  template <class V>
  void Fields(V& v) {
    engine::BaseFields<DragDrop>(*this, v);
    v("m_shadow", m_shadow);
  }

 protected:
  void OnDrop() override;
  void Tick() override;

 private:
  void PlaceShadow();

  engine::Vec3 shadowScale{1.0f, 1.0f, 1.0f};
  bool shadowScaleTaken = false;
};

}  // namespace game
