#pragma once
// ToyBox: the gallery's toy box, a small 3D scene of crates the player drags onto a toy truck. It
// counts the crates that rest on the truck's load bed and shows the count in both languages. The
// moment the last crate settles on the bed the truck is loaded: a chime, a burst of sparkles over
// the truck and a line of praise in place of the hint. Taking a crate off again puts the hint back,
// so the moment comes again at the next full load.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class AudioClip;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class DragDrop;

class ToyBox : public engine::SceneScript {
  ENGINE_COMPONENT(ToyBox)
  ENGINE_FIELDS
 public:
  // How long the sparkle shows, seconds of game time, growing as it fades.
  static constexpr float SPARKLE_SECONDS = 1.4f;

  // Scene fields: the crates and the text that shows how many are on the truck; the loaded
  // moment's sound, sparkle (a world object over the truck, hidden until then), line of praise
  // and the hint it takes the place of.
  std::vector<engine::Ref<DragDrop>> m_crates;
  engine::Ref<engine::Text> m_countText;
  std::shared_ptr<const engine::AudioClip> m_loadedSound;
  engine::Ref<engine::SceneObject> m_sparkle;
  engine::Ref<engine::SceneObject> m_loadedText;
  engine::Ref<engine::SceneObject> m_hintText;

  int onCar = 0;
  bool isLoaded = false;

  template <class V>
  void Fields(V& v) {
    v("onCar", onCar);
    v("isLoaded", isLoaded);
    v("crates", static_cast<int>(m_crates.size()));
    v("m_crates", m_crates);
    v("m_countText", m_countText);
    v("m_sparkle", m_sparkle);
    v("m_loadedText", m_loadedText);
    v("m_hintText", m_hintText);
  }

 protected:
  void OnActivate() override;
  void Tick() override;

 private:
  void ShowCount();
  void ShowLoaded(bool loaded);
  void AnimateSparkle();

  float sparkleTime = 0.0f;
};

}  // namespace game
