#pragma once
// UIButtonSound: the soft press every interface button makes, played as an effect through the audio
// manager (so the sound switch mutes it) when a press lands on a button that takes it, from the
// pointer or from a key or gamepad button pressing the focused one. It is the interface's own
// sound, apart from the game's list of named sounds.

#include <memory>

#include "engine/core/SceneScript.h"

namespace engine {
class AudioClip;
}

namespace game {

class UIButtonSound : public engine::SceneScript {
  ENGINE_UNIQUE_COMPONENT(UIButtonSound)
 public:
  // Scene field: the press.
  std::shared_ptr<const engine::AudioClip> m_pressSound;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void OnButtonDown();
};

}  // namespace game
