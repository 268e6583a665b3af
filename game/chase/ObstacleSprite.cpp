/*
 * Hides the struck part, then clones its flying copy at the part's position with the template's
 * own rotation. The copy hangs under the level and not under this part, which is inactive by then.
 */
#include "game/chase/ObstacleSprite.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/chase/ChaseSupport.h"
#include "game/chase/Level1.h"
#include "game/shell/Game.h"

namespace game {

void ObstacleSprite::AddFlyObj() {
  // Done before the checks, so the part vanishes even when no copy can be made.
  Object().SetActive(false);
  const engine::SceneObject* source = m_myTemplate.Get();
  Game* running = RunningGame();
  Level1* level = running ? running->level1.Get() : nullptr;
  if (!source || !level) {
    engine::Log::Warning("ObstacleSprite: '" + Object().Name() +
                         "' has no flying copy or no escape level; it only hides");
    return;
  }
  engine::SceneObject& copy = engine::SceneObject::Clone(
      *source, &level->Object(), GetTransform().Position(), source->GetTransform().EulerAngles());
  copy.SetActive(true);
}

ENGINE_FIELDS_OF(ObstacleSprite)

}  // namespace game
