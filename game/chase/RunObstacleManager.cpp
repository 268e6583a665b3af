/*
 * Runs an endless street from a short row of cloned obstacles. The row is laid out once from the
 * left view edge; after that Move shifts all of it and trades an obstacle that has left one end
 * for a new clone beyond the other. obstacles_ stays sorted, leftmost in front, so Move tests only
 * the end that scrolls out and measures the new place from the opposite one.
 */
#include "game/chase/RunObstacleManager.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/chase/ChaseSupport.h"
#include "game/chase/RunObstacle.h"

namespace game {

void RunObstacleManager::OnBegin() {
  obstacles_.clear();
  float x = MainViewEdges(GetEngine()).left;
  for (int i = 0; i < FIRST_OBSTACLES; ++i) {
    // The gap is added before the first clone too: from a left edge at -10, draws of 20 and 30
    // give x = 10 and x = 40.
    x += GetRandom().Range(minW, maxW);
    CreateObstacle(x, false);
  }
}

// isInsert picks only the place in the list. To keep the list sorted, x must lie left of the front
// when it is true and right of the back when it is false.
void RunObstacleManager::CreateObstacle(float x, bool isInsert) {
  const RunObstacle* source = m_runObstacleTemplate.Get();
  if (!source) {
    engine::Log::Error("RunObstacleManager: no obstacle template");
    return;
  }
  const engine::Transform& from = source->GetTransform();
  engine::SceneObject& copy = engine::SceneObject::Clone(
      source->Object(), &Object(), {x, from.Position().y, 0.0f}, from.EulerAngles());
  // The template sits inactive in the scene; the copy picks its own type when it starts.
  copy.SetActive(true);
  engine::Ref<RunObstacle> made = copy.GetComponent<RunObstacle>();
  if (isInsert) {
    obstacles_.insert(obstacles_.begin(), made);
  } else {
    obstacles_.push_back(made);
  }
}

void RunObstacleManager::Move(float speed) {
  // Empty references go first, because the code below dereferences the rest without a check.
  std::erase_if(obstacles_, [](const engine::Ref<RunObstacle>& o) { return !o; });
  const float step = speed * DeltaTime();
  for (auto& o : obstacles_) {
    engine::Transform& t = o->GetTransform();
    const engine::Vec3 p = t.Position();
    t.SetPosition({p.x + step, p.y, p.z});
  }
  // Drawn on every call, used or not, so the sequence of gaps follows the frames.
  const float gap = GetRandom().Range(minW, maxW);
  if (obstacles_.empty())
    return;
  const engine::ViewEdges view = MainViewEdges(GetEngine());
  const auto xOf = [](const engine::Ref<RunObstacle>& o) { return o->GetTransform().Position().x; };
  if (step < 0.0f) {
    // With the left edge at -10, the front one goes once its x is -15 or less.
    if (view.left >= xOf(obstacles_.front()) + RECYCLE_MARGIN) {
      obstacles_.front()->Object().Destroy();
      obstacles_.erase(obstacles_.begin());
      const float x = obstacles_.empty() ? view.right : xOf(obstacles_.back()) + gap;
      CreateObstacle(x, false);
    }
  } else if (view.right <= xOf(obstacles_.back()) - RECYCLE_MARGIN) {
    obstacles_.back()->Object().Destroy();
    obstacles_.pop_back();
    // Measured from the new list, after the removal: a front at -20 and a gap of 18 put the clone
    // at -38.
    const float x = obstacles_.empty() ? view.left : xOf(obstacles_.front()) - gap;
    CreateObstacle(x, true);
  }
}

std::vector<float> RunObstacleManager::ObstacleX() const {
  std::vector<float> x;
  // An empty reference gives 0 instead of being skipped, so each entry keeps its index in
  // obstacles_.
  for (const auto& o : obstacles_)
    x.push_back(o ? o->GetTransform().Position().x : 0.0f);
  return x;
}

ENGINE_FIELDS_OF(RunObstacleManager)

}  // namespace game
