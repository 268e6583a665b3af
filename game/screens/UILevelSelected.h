#pragma once
// UILevelSelected: the level-selection panel of the title screen, holding the coin information;
// it can only be closed.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace game {

class UIInfos;

class UILevelSelected : public engine::SceneScript {
  ENGINE_COMPONENT(UILevelSelected)
  ENGINE_FIELDS
 public:
  // Button action: hides the panel.
  void Close();

  // Scene field.
  engine::Ref<UIInfos> m_infosUI;

  template <class V>
  void Fields(V& v) {
    v("m_infosUI", m_infosUI);
  }
};

}  // namespace game
