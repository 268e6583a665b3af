#pragma once
// RunObstacleManager: the obstacles of the escape street, 15 to 35 world units apart. They scroll
// with the street; the one that leaves the view is replaced by a new one at the other end, at most
// one per frame.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace game {

class RunObstacle;

class RunObstacleManager : public engine::SceneScript {
  ENGINE_COMPONENT(RunObstacleManager)
  ENGINE_FIELDS
 public:
  static constexpr float minW = 15.0f;  // least gap between neighbours, world units
  static constexpr float maxW = 35.0f;  // greatest gap
  static constexpr int FIRST_OBSTACLES = 5;
  static constexpr float RECYCLE_MARGIN = 5.0f;

  void CreateObstacle(float x, bool isInsert);
  // Scrolls every obstacle by `speed` world units per second over this frame.
  void Move(float speed);

  // Live obstacles, left to right.
  const std::vector<engine::Ref<RunObstacle>>& obstacles() const { return obstacles_; }

  // Scene field.
  engine::Ref<RunObstacle> m_runObstacleTemplate;

  template <class V>
  void Fields(V& v) {
    v("obstacles", static_cast<int>(obstacles_.size()));
    v("obstacleX", ObstacleX());
    v("m_runObstacleTemplate", m_runObstacleTemplate);
    v("obstacles_", obstacles_);
  }

 protected:
  void OnBegin() override;

 private:
  // Where each obstacle stands (world x), for the state dump.
  std::vector<float> ObstacleX() const;

  std::vector<engine::Ref<RunObstacle>> obstacles_;
};

}  // namespace game
