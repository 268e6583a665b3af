#pragma once
// UITips: the how-to-play panel. Active when a game scene loads, it holds the level paused with the
// game's first tip until the first press anywhere; the basketball level opens it again with its
// second tip.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/input/GestureRecognizer.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class Game;

class UITips : public engine::SceneScript {
  ENGINE_COMPONENT(UITips)
  ENGINE_FIELDS
 public:
  // Shows tip tipValues[lv][step] and hides the others; a negative lv or step, or a step the game
  // has no tip for, hides them all.
  void ChangeTip(int lv, int step);

  // Scene field: the tip pictures, by tip index (0 to 4).
  std::vector<engine::Ref<engine::SceneObject>> m_tips;
  // Tip index by game and step, filled at creation.
  std::vector<std::vector<int>> tipValues;
  // Scene field: a line under the tip naming the keys and gamepad buttons of the tip's gesture;
  // it shows only on a computer (the desktop device profile), where there are keys to name.
  engine::Ref<engine::Text> m_keysText;
  // Scene field: the dark band behind the keys line, shown only while the line has words.
  engine::Ref<engine::SceneObject> m_keysBand;
  // The keys line of tip `k` in English or Chinese ("" for no tip).
  static std::string KeysLine(int k, bool chinese);

  // The tip shown now, or -1.
  int ShownTip() const { return shownTip; }

  template <class V>
  void Fields(V& v) {
    v("shownTip", shownTip);
    v("m_keysText", m_keysText);
    v("m_keysBand", m_keysBand);
    v("m_tips", m_tips);
    v("game", game);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnBegin() override;
  void Tick() override;

 private:
  engine::Ref<Game> game;
  engine::GestureRecognizer gestures_;
  int shownTip = -1;
};

}  // namespace game
