#pragma once
// UILangeAdapter: an interface picture in two languages (picture 0 English, picture 1 Chinese),
// showing the current language's each time it becomes active. Given m_pictureStem instead of both
// pictures, it takes the language's picture (stem + "_en.png" or "_cn.png") from the scene assets
// when it is first shown, so a run decodes only the language it shows, and nothing for pictures
// never shown.

#include <string>

#include "game/anim/Clip.h"

namespace game {

class UILangeAdapter : public Clip {
  ENGINE_COMPONENT(UILangeAdapter)
 public:
  // The picture file of `stem` in the language shown now.
  static std::string PictureFor(const std::string& stem);

  // Scene field.
  std::string m_pictureStem;

 protected:
  void OnCreate() override;
  void OnActivate() override;
};

}  // namespace game
