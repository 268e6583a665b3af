#pragma once
// UISettings: the settings panel of the title screen. It holds the game paused while open and
// offers the sound switch, the privacy options of the ad consent, close and back to the title.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class Button;
}

namespace game {

class Clip;
class Game;

class UISettings : public engine::SceneScript {
  ENGINE_COMPONENT(UISettings)
  ENGINE_FIELDS
 public:
  // Button actions.
  // Flips the sound effects (music is left alone); the switch is stored.
  void SetMute();
  // Flips the music (effects are left alone); the switch is stored.
  void SetMusicMute();
  void ShowPrivacyOptions();
  void Close();
  // Closes the panel and tells the reward offers to close ("backTitleUI").
  void BackTitle();
  // Ends the program (the desktop profile's Quit button): every setting is already stored.
  void Quit();

  // Scene fields: the sound button's picture (frame 0 sound on, frame 1 muted) and the privacy
  // button.
  engine::Ref<Clip> m_buttonSound;
  engine::Ref<engine::Button> m_privacyButton;
  // The music button's picture: frame 0 music on, frame 1 muted.
  engine::Ref<Clip> m_buttonMusic;

  template <class V>
  void Fields(V& v) {
    v("m_buttonSound", m_buttonSound);
    v("m_privacyButton", m_privacyButton);
    v("m_buttonMusic", m_buttonMusic);
    v("game", game);
  }

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnRemove() override;

 private:
  engine::Ref<Game> game;
};

}  // namespace game
