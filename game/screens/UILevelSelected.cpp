/*
 * Hides the level selection panel by deactivating its object, and changes nothing else.
 */
#include "game/screens/UILevelSelected.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/SceneObject.h"
#include "game/screens/UIInfos.h"

namespace game {

void UILevelSelected::Close() {
  Object().SetActive(false);
}

ENGINE_FIELDS_OF(UILevelSelected)

}  // namespace game
