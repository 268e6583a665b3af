#pragma once
// HouseManager: the endless street behind both chase mini-games. The houses stand edge to edge
// from the view's left edge; the level scrolls them, and a house that has wholly left the view on
// one side moves to the other end of the row. The row's parent lies at the origin, unscaled, so
// local x and the drawn (world) bounds agree.

#include <optional>
#include <vector>

#include "engine/core/LogOnce.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneScript.h"

namespace game {

class HouseManager : public engine::SceneScript {
  ENGINE_COMPONENT(HouseManager)
  ENGINE_FIELDS
 public:
  // Scrolls by `speed` world units per second (positive to the right) over this frame and moves
  // at most one house that has left the view to the other end.
  void Move(float speed);

  // Scene field: the houses, each with a sprite renderer, in left-to-right order.
  std::vector<engine::Ref<engine::SceneObject>> m_houses;

  template <class V>
  void Fields(V& v) {
    v("houses", static_cast<int>(m_houses.size()));
    v("firstX", FirstX());
    v("m_houses", m_houses);
  }

 protected:
  void OnBegin() override;

 private:
  // Where the first house stands (local x), when there is one.
  std::optional<float> FirstX() const;
  // The house's drawn width; 0 (logged once) for a house without a picture.
  float WidthOf(engine::SceneObject& house);
  engine::LogOnce missingPictureLog;
};

}  // namespace game
