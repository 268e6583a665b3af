#pragma once
// ToyBox: the gallery's toy box, a small 3D scene of crates the player drags onto a toy truck. It
// counts the crates that rest on the truck's load bed and shows the count in both languages.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class Text;
}

namespace game {

class DragDrop;

class ToyBox : public engine::SceneScript {
  ENGINE_COMPONENT(ToyBox)
  ENGINE_FIELDS
 public:
  // Scene fields: the crates and the text that shows how many are on the truck.
  std::vector<engine::Ref<DragDrop>> m_crates;
  engine::Ref<engine::Text> m_countText;

  int onCar = 0;

  template <class V>
  void Fields(V& v) {
    v("onCar", onCar);
    v("crates", static_cast<int>(m_crates.size()));
    v("m_crates", m_crates);
    v("m_countText", m_countText);
  }

 protected:
  void OnActivate() override;
  void Tick() override;

 private:
  void ShowCount();
};

}  // namespace game
