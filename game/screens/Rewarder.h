#pragma once
// Rewarder: the arrow of the level-end screen's multiplier bar. It sweeps back and forth across
// the bar's seven equal segments at a fixed speed, clamped at both ends, and reads the multiplier
// of the segment under it; the reward button freezes it.

#include <array>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/core/Vec.h"

namespace engine {
class SceneObject;
}

namespace game {

class Rewarder : public engine::SceneScript {
  ENGINE_COMPONENT(Rewarder)
  ENGINE_FIELDS
 public:
  static constexpr int SEGMENTS = 7;

  bool IsPause() const { return isPause; }
  void SetIsPause(bool value) { isPause = value; }
  float Ratio() const { return ratio; }

  // Scene fields: the arrow (its local position moves) and the bar's length in the arrow's
  // parent units (positive).
  engine::Ref<engine::SceneObject> m_arrow;
  float m_moveDis = 700.0f;

  // The multiplier of each segment, from the start end to the far end.
  std::array<float, SEGMENTS> ratios{1.5f, 2.0f, 2.5f, 3.0f, 2.5f, 2.0f, 1.5f};
  engine::Vec2 startPos;
  engine::Vec2 endPos;
  // Parent units per second.
  float speed = 600.0f;
  // +1 towards endPos, -1 towards startPos.
  int dirX = 1;
  float singleLong = 0.0f;
  float ratio = 1.5f;
  bool isPause = false;

  template <class V>
  void Fields(V& v) {
    v("ratio", ratio);
    v("isPause", isPause);
    v("dirX", dirX);
    v("m_arrow", m_arrow);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void Tick() override;
};

}  // namespace game
