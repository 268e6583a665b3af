#include "game/screens/UILevelSelected.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"
#include "game/screens/UIInfos.h"

namespace game {

void UILevelSelected::Close() {
  Object().SetActive(false);
}

void UILevelSelected::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_infosUI);
}

}  // namespace game
