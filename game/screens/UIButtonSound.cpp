#include "game/screens/UIButtonSound.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"

namespace game {

void UIButtonSound::OnActivate() {
  GetEngine().Get<engine::UiSystem>().onButtonDown.Add(
      engine::Callback<void()>::Bind<&UIButtonSound::OnButtonDown>(this));
}

void UIButtonSound::OnDeactivate() {
  GetEngine().Get<engine::UiSystem>().onButtonDown.Remove(
      engine::Callback<void()>::Bind<&UIButtonSound::OnButtonDown>(this));
}

void UIButtonSound::OnButtonDown() {
  AudioManager::PlayEffectAtCamera(GetEngine(), m_pressSound);
}

}  // namespace game
