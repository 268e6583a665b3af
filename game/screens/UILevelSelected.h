#pragma once
// UILevelSelected: the level-selection panel of the title screen, holding the coin information;
// it can only be closed.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace game {

class UIInfos;

class UILevelSelected : public engine::SceneScript {
  ENGINE_COMPONENT(UILevelSelected)
 public:
  // Button action: hides the panel.
  void Close();

  // Scene field.
  engine::Ref<UIInfos> m_infosUI;

  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
