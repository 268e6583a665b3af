#include "game/screens/UISettings.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/anim/Clip.h"
#include "game/audio/AudioManager.h"
#include "game/screens/ScreenServices.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {
namespace {
// These frame numbers double as the switch state, since the mute methods compare the current frame
// with MUTED_FRAME; the order of the clips' frames must match them.
constexpr int SOUND_ON_FRAME = 0;
constexpr int MUTED_FRAME = 1;

// Gives null when either the App or its manager is missing, so callers test one result.
AudioManager* Audio() {
  return App::instance() ? App::instance()->audioManager() : nullptr;
}
}  // namespace

void UISettings::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
  if (!game)
    engine::Log::Warning("UISettings: no game controller; the panel will not pause the game");
}

void UISettings::OnBegin() {
  if (auto* services = GetEngine().Find<ScreenServices>()) {
    services->SetPrivacyButton(m_privacyButton.Get());
  } else {
    engine::Log::Info("UISettings: no ad service; the privacy button stays as built");
  }
}

void UISettings::OnRemove() {
  // The ad service must not keep a button of an unloaded scene.
  if (auto* services = GetEngine().Find<ScreenServices>())
    services->SetPrivacyButton(nullptr);
}

void UISettings::OnActivate() {
  if (Game* g = game.Get())
    g->SetIsPause(true);
  const AudioManager* audio = Audio();
  // With no audio manager both pictures fall back to the sound-on frame.
  if (Clip* sound = m_buttonSound.Get())
    sound->GotoAndStop(audio && audio->effectsMute() ? MUTED_FRAME : SOUND_ON_FRAME);
  if (Clip* music = m_buttonMusic.Get())
    music->GotoAndStop(audio && audio->musicMute() ? MUTED_FRAME : SOUND_ON_FRAME);
}

void UISettings::OnDeactivate() {
  // Also covers a panel hidden by something other than Close; after Close it merely clears the
  // pause again.
  if (Game* g = game.Get())
    g->SetIsPause(false);
}

void UISettings::SetMute() {
  Clip* sound = m_buttonSound.Get();
  if (!sound) {
    engine::Log::Warning("UISettings: no sound button picture; the switch is left alone");
    return;
  }
  // The picture moves first and the switch follows it: a step from frame 0 to 1 mutes, and a step
  // that leaves frame 1 unmutes. Without an audio manager the picture still changes.
  sound->NextFrame();
  if (AudioManager* audio = Audio()) {
    audio->SetEffectsMute(sound->CurFrame() == MUTED_FRAME);
  } else {
    engine::Log::Warning("UISettings: no audio manager; the sound switch is not stored");
  }
}

void UISettings::SetMusicMute() {
  Clip* music = m_buttonMusic.Get();
  if (!music) {
    engine::Log::Warning("UISettings: no music button picture; the switch is left alone");
    return;
  }
  music->NextFrame();
  if (AudioManager* audio = Audio()) {
    audio->SetMusicMute(music->CurFrame() == MUTED_FRAME);
  } else {
    engine::Log::Warning("UISettings: no audio manager; the music switch is not stored");
  }
}

void UISettings::ShowPrivacyOptions() {
  if (auto* services = GetEngine().Find<ScreenServices>()) {
    services->ShowPrivacyOptionsForm();
  } else {
    engine::Log::Info("UISettings: no ad service; the privacy options cannot be shown");
  }
}

void UISettings::Close() {
  Object().SetActive(false);
  if (Game* g = game.Get())
    g->SetIsPause(false);
}

void UISettings::BackTitle() {
  // Closing first means the panel is hidden and its pause cleared before the offers' handlers run.
  Close();
  if (Game* g = game.Get())
    g->msgManager.Send(GameMsg(GameMsg::BACK_TITLE_UI));
}

void UISettings::Quit() {
  engine::Log::Info("Settings: Quit");
  GetEngine().RequestQuit();
}

ENGINE_FIELDS_OF(UISettings)

}  // namespace game
