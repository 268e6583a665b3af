#pragma once
// ObstacleSprite: a part of an escape obstacle that the boss smashes. When he strikes it, it hides
// and a flying copy takes its place.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class SceneObject;
}

namespace game {

class ObstacleSprite : public engine::SceneScript {
  ENGINE_COMPONENT(ObstacleSprite)
  ENGINE_FIELDS
 public:
  // Hides this part and sends m_myTemplate flying from its place, under the escape level's object.
  void AddFlyObj();

  // Scene field: the flying copy to send off (it carries an ObstacleFly).
  engine::Ref<engine::SceneObject> m_myTemplate;
  template <class V>
  void Fields(V& v) {
    v("m_myTemplate", m_myTemplate);
  }
};

}  // namespace game
