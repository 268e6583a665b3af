/*
 * Keeps two parallel lists of cloned obstacles, where the same index in both means one pair, and
 * scrolls them as an endless street. Init lays out the first pairs; Move shifts them and swaps a
 * pair that has gone past one end for a random one at the other. The lists stay ordered from left
 * to right, so Move needs to test just the first or last entry. Entries are added and erased by
 * whole pairs, which keeps the indices matching.
 */
#include "game/chase/ObstacleManager.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/chase/ChaseSupport.h"
#include "game/chase/Obstacle.h"

namespace game {

void ObstacleManager::OnBegin() {
  Init();
}

void ObstacleManager::Init() {
  upObstacles.clear();
  downObstacles.clear();
  const float left = MainViewEdges(GetEngine()).left;
  // With a left edge of -10 the five pairs stand at -3, 4, 11, 18 and 25.
  for (int i = 1; i <= FIRST_PAIRS; ++i)
    CreateTwoObstacle(left + offsetW * static_cast<float>(i), false, true);
}

engine::Ref<Obstacle> ObstacleManager::CloneTemplate(int index, float x) {
  const Obstacle* source = m_obstacleTemplates[static_cast<std::size_t>(index)].Get();
  if (!source) {
    engine::Log::Error("ObstacleManager: obstacle template " + std::to_string(index) +
                       " is missing");
    return nullptr;
  }
  const engine::SceneObject& from = source->Object();
  const engine::Vec3 local = from.GetTransform().LocalPosition();
  engine::SceneObject& copy = engine::SceneObject::Clone(from, &Object(), {0.0f, 0.0f, 0.0f},
                                                         from.GetTransform().EulerAngles());
  // Templates sit inactive in the scene; the copy takes the template's height on the street.
  copy.GetTransform().SetLocalPosition({x, local.y, 0.0f});
  copy.SetActive(true);
  return copy.GetComponent<Obstacle>();
}

void ObstacleManager::CreateTwoObstacle(float x, bool isInsert, bool showTips) {
  const int a = GetRandom().Range(0, 3);
  const int b = GetRandom().Range(0, 3);
  engine::Ref<Obstacle> up = CloneTemplate(a, x);
  // b runs from 0 to 2, so this picks one of the lower templates 3 to 5.
  engine::Ref<Obstacle> down = CloneTemplate(3 + b, x);
  if (!up || !down) {
    // A pair needs both members; half a pair would break the lists' step.
    if (up)
      up->Object().Destroy();
    if (down)
      down->Object().Destroy();
    return;
  }
  // One draw settles both types, so a pair cannot come out with two right or two wrong members.
  const bool upIsRight = GetRandom().Range(0, 2) == 0;
  up->SetType(upIsRight ? Obstacle::Types::right : Obstacle::Types::wrong);
  down->SetType(upIsRight ? Obstacle::Types::wrong : Obstacle::Types::right);
  up->SetTipsActive(showTips && up->type() == Obstacle::Types::right);
  down->SetTipsActive(showTips && down->type() == Obstacle::Types::right);
  // An inserted pair is the new leftmost one, so it goes to the front to keep the order by x.
  if (isInsert) {
    upObstacles.insert(upObstacles.begin(), up);
    downObstacles.insert(downObstacles.begin(), down);
  } else {
    upObstacles.push_back(up);
    downObstacles.push_back(down);
  }
}

// index must be below the size of the lists. An entry whose object is gone is still erased.
void ObstacleManager::DestroyPair(std::size_t index) {
  if (upObstacles[index])
    upObstacles[index]->Object().Destroy();
  if (downObstacles[index])
    downObstacles[index]->Object().Destroy();
  upObstacles.erase(upObstacles.begin() + static_cast<std::ptrdiff_t>(index));
  downObstacles.erase(downObstacles.begin() + static_cast<std::ptrdiff_t>(index));
}

void ObstacleManager::Move(float speed) {
  if (upObstacles.empty())
    return;
  const float step = speed * DeltaTime();
  for (std::size_t i = 0; i < upObstacles.size(); ++i) {
    Obstacle* up = upObstacles[i].Get();
    Obstacle* down = downObstacles[i].Get();
    if (!up || !down)
      continue;
    engine::Transform& ut = up->GetTransform();
    const engine::Vec3 p = ut.LocalPosition();
    ut.SetLocalPosition({p.x + step, p.y, p.z});
    engine::Transform& dt = down->GetTransform();
    // The lower obstacle takes the upper one's x instead of adding the step to its own, so the two
    // cannot drift apart.
    dt.SetLocalPosition({p.x + step, dt.LocalPosition().y, dt.LocalPosition().z});
  }
  const engine::ViewEdges view = MainViewEdges(GetEngine());
  const auto xOf = [](const engine::Ref<Obstacle>& o) {
    return o ? o->GetTransform().LocalPosition().x : 0.0f;
  };
  if (step < 0.0f) {
    // With a left edge of -10 the first pair goes once its x is -15 or less. The new one stands
    // offsetW past the last, so the spacing holds: a last pair at 13 puts it at 20.
    if (xOf(upObstacles.front()) + RECYCLE_MARGIN <= view.left) {
      DestroyPair(0);
      const float x = upObstacles.empty() ? view.right : xOf(upObstacles.back()) + offsetW;
      CreateTwoObstacle(x, false, false);
    }
  } else if (xOf(upObstacles.back()) - RECYCLE_MARGIN >= view.right) {
    DestroyPair(upObstacles.size() - 1);
    const float x = upObstacles.empty() ? view.left : xOf(upObstacles.front()) - offsetW;
    CreateTwoObstacle(x, true, false);
  }
}

std::vector<float> ObstacleManager::PairX() const {
  std::vector<float> x;
  for (const auto& up : upObstacles)
    x.push_back(up ? up->GetTransform().LocalPosition().x : 0.0f);
  return x;
}

ENGINE_FIELDS_OF(ObstacleManager)

}  // namespace game
