#pragma once
// RunObstacle: one obstacle of the escape street. Its type blocks the upper side, the lower side or
// the centre; it shows the parts of that type and one variant of the matching set, chosen at
// random when it starts.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class SceneObject;
}

namespace game {

class RunObstacle : public engine::SceneScript {
  ENGINE_COMPONENT(RunObstacle)
  ENGINE_FIELDS
 public:
  enum class Types : std::int32_t { up = 0, down = 1, center = 2 };

  void RanType();
  Types type() const { return m_type; }
  void SetType(Types value);
  // Shows member `index` of `objects` and hides the others; -1 hides them all.
  static void SetGoActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, int index);
  // The index of the variant shown.
  int Num() const { return num; }

  // Scene fields.
  engine::Ref<engine::SceneObject> m_upObstacle;
  engine::Ref<engine::SceneObject> m_downObstacle;
  std::vector<engine::Ref<engine::SceneObject>> m_upDownObstacles;
  std::vector<engine::Ref<engine::SceneObject>> m_jumpObstacles;
  Types m_type = Types::up;

  template <class V>
  void Fields(V& v);

 protected:
  void OnBegin() override;

 private:
  int num = 0;
};

const char* ToString(RunObstacle::Types type);

template <class V>
void RunObstacle::Fields(V& v) {
  v("type", ToString(m_type));
  v("num", num);
  v("m_upObstacle", m_upObstacle);
  v("m_downObstacle", m_downObstacle);
  v("m_upDownObstacles", m_upDownObstacles);
  v("m_jumpObstacles", m_jumpObstacles);
}

}  // namespace game
