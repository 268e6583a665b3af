#pragma once
// UIInfos: the coin information panel. It listens for "updateInfoText" while shown; the coin count
// keeps the text it was built with, since no coins are earned or stored.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class Text;
}

namespace game {

class Game;
class GameMsg;

class UIInfos : public engine::SceneScript {
  ENGINE_COMPONENT(UIInfos)
  ENGINE_FIELDS
 public:
  // Scene field.
  engine::Ref<engine::Text> m_coinText;

  template <class V>
  void Fields(V& v) {
    v("m_coinText", m_coinText);
    v("game", game);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void OnUpdateInfoText(const GameMsg& msg);

  engine::Ref<Game> game;
};

}  // namespace game
