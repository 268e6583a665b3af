/*
 * Picks the frame once, at begin; without an App the English frame is shown.
 */
#include "game/localisation/SpriteLangeAdapter.h"

#include "game/shell/App.h"

namespace game {

void SpriteLangeAdapter::OnBegin() {
  SpriteClip::OnBegin();
  isLoop = false;
  const App* app = App::instance();
  GotoAndStop(app && app->Language() == App::Languages::CN ? 1 : 0);
}

}  // namespace game
