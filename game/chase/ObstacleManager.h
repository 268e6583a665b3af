#pragma once
// ObstacleManager: the pairs of hiding places of the spy-on street. Each pair is an upper and a
// lower obstacle at one x, exactly one of them a good hiding place. Pairs scroll with the street;
// the pair that leaves the view is replaced by a new one at the other end, at most one per frame.

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace game {

class Obstacle;

class ObstacleManager : public engine::SceneScript {
  ENGINE_COMPONENT(ObstacleManager)
  ENGINE_FIELDS
 public:
  static constexpr float offsetW = 7.0f;  // world units between neighbouring pairs
  static constexpr int FIRST_PAIRS = 5;
  // How far (world units) past the view's edge a pair goes before it is replaced.
  static constexpr float RECYCLE_MARGIN = 5.0f;

  void Init();
  void CreateTwoObstacle(float x, bool isInsert, bool showTips);
  // Scrolls every pair by `speed` world units per second over this frame.
  void Move(float speed);

  const std::vector<engine::Ref<Obstacle>>& UpObstacles() const { return upObstacles; }
  const std::vector<engine::Ref<Obstacle>>& DownObstacles() const { return downObstacles; }

  // Scene field: templates 0 to 2 are the upper looks, 3 to 5 the lower ones.
  std::array<engine::Ref<Obstacle>, 6> m_obstacleTemplates;

  template <class V>
  void Fields(V& v) {
    v("pairs", static_cast<int>(upObstacles.size()));
    v("pairX", PairX());
    v("m_obstacleTemplates", m_obstacleTemplates);
    v("upObstacles", upObstacles);
    v("downObstacles", downObstacles);
  }

 protected:
  void OnBegin() override;

 private:
  engine::Ref<Obstacle> CloneTemplate(int index, float x);
  void DestroyPair(std::size_t index);
  // Where each upper obstacle stands (local x), for the state dump.
  std::vector<float> PairX() const;

  std::vector<engine::Ref<Obstacle>> upObstacles;
  std::vector<engine::Ref<Obstacle>> downObstacles;
};

}  // namespace game
