/*
 * Keeps one picture slot per language and, at each activation, fills the needed slot if it is
 * empty before showing it. Without an App, English is used.
 */
#include "game/localisation/UILangeAdapter.h"

#include "game/scenekit/SceneAssets.h"
#include "game/shell/App.h"

namespace game {

namespace {
bool ShowsChinese() {
  const App* app = App::instance();
  return app && app->Language() == App::Languages::CN;
}
}  // namespace

std::string UILangeAdapter::PictureFor(const std::string& stem) {
  return stem + (ShowsChinese() ? "_cn.png" : "_en.png");
}

void UILangeAdapter::OnCreate() {
  // OnActivate indexes the slots unchecked when a stem is set, so both must exist by then.
  if (!m_pictureStem.empty())
    m_sprites.resize(2);
  Clip::OnCreate();
}

void UILangeAdapter::OnActivate() {
  const int index = ShowsChinese() ? 1 : 0;
  // A slot already filled is kept, so later activations load nothing.
  if (!m_pictureStem.empty() && !m_sprites[static_cast<std::size_t>(index)])
    m_sprites[static_cast<std::size_t>(index)] =
        SceneAssets::Of(GetEngine()).Sprite(PictureFor(m_pictureStem));
  GotoAndStop(index);
}

}  // namespace game
