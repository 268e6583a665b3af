#pragma once
// UILangeAdapter: an interface picture in two languages (picture 0 English, picture 1 Chinese),
// showing the current language's each time it becomes active.

#include "game/anim/Clip.h"

namespace game {

class UILangeAdapter : public Clip {
  ENGINE_COMPONENT(UILangeAdapter)
 protected:
  void OnActivate() override;
};

}  // namespace game
