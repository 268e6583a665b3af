/*
 * Picks a random type and variant in OnBegin and shows the matching scene parts. RanType draws the
 * type, SetType switches the parts and draws the variant, and SetGoActive leaves one entry of a
 * list visible.
 */
#include "game/chase/RunObstacle.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace game {

const char* ToString(RunObstacle::Types type) {
  switch (type) {
    case RunObstacle::Types::up:
      return "up";
    case RunObstacle::Types::down:
      return "down";
    case RunObstacle::Types::center:
      return "center";
  }
  return "unknown";
}

ENGINE_FIELDS_OF(RunObstacle)

void RunObstacle::OnBegin() {
  RanType();
}

void RunObstacle::RanType() {
  // The upper bound is excluded, so the draw gives 0, 1 or 2, the values of Types.
  SetType(static_cast<Types>(GetRandom().Range(0, 3)));
}

// Draws a variant on each call, even for an unchanged type. Center shows both side parts.
void RunObstacle::SetType(Types value) {
  m_type = value;
  if (m_upObstacle)
    m_upObstacle->SetActive(value == Types::up || value == Types::center);
  if (m_downObstacle)
    m_downObstacle->SetActive(value == Types::down || value == Types::center);
  if (value == Types::center) {
    num = GetRandom().Range(0, static_cast<int>(m_jumpObstacles.size()));
    SetGoActive(m_jumpObstacles, num);
    // Hides the other set, which an earlier type may have left showing.
    SetGoActive(m_upDownObstacles, -1);
  } else {
    num = GetRandom().Range(0, static_cast<int>(m_upDownObstacles.size()));
    SetGoActive(m_upDownObstacles, num);
    SetGoActive(m_jumpObstacles, -1);
  }
}

void RunObstacle::SetGoActive(const std::vector<engine::Ref<engine::SceneObject>>& objects,
                              int index) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i])
      objects[i]->SetActive(static_cast<int>(i) == index);
  }
}

}  // namespace game
