#include "game/localisation/UILangeAdapter.h"

#include "game/shell/App.h"

namespace game {

void UILangeAdapter::OnActivate() {
  const App* app = App::instance();
  GotoAndStop(app && app->Language() == App::Languages::CN ? 1 : 0);
}

}  // namespace game
