#include "game/dragdrop/ToyBox.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/dragdrop/DragDrop.h"
#include "game/shell/App.h"

namespace game {

void ToyBox::OnActivate() {
  ShowCount();
  ShowLoaded(isLoaded);
}

void ToyBox::Tick() {
  int count = 0;
  for (const auto& crate : m_crates) {
    if (const DragDrop* drag = crate.Get(); drag && drag->isOnCar())
      ++count;
  }
  if (count != onCar) {
    onCar = count;
    ShowCount();
    const bool full = !m_crates.empty() && onCar == static_cast<int>(m_crates.size());
    if (full && !isLoaded) {
      AudioManager::PlayEffectAtCamera(GetEngine(), m_loadedSound);
      sparkleTime = 0.0f;
      if (engine::SceneObject* sparkle = m_sparkle.Get())
        sparkle->SetActive(true);
    }
    if (full != isLoaded)
      ShowLoaded(full);
  }
  AnimateSparkle();
}

void ToyBox::ShowCount() {
  if (engine::Text* text = m_countText.Get()) {
    // The total is the list's size, empty references included.
    const std::string n = std::to_string(onCar) + " / " + std::to_string(m_crates.size());
    text->text = App::GetStrWithLange("车上：" + n, "On the truck: " + n);
  }
}

void ToyBox::ShowLoaded(bool loaded) {
  isLoaded = loaded;
  if (engine::SceneObject* line = m_loadedText.Get())
    line->SetActive(loaded);
  if (engine::SceneObject* hint = m_hintText.Get())
    hint->SetActive(!loaded);
}

void ToyBox::AnimateSparkle() {
  engine::SceneObject* sparkle = m_sparkle.Get();
  if (!sparkle || !sparkle->ActiveSelf())
    return;
  sparkleTime += static_cast<float>(GetEngine().GetTime().DeltaTime());
  const float t = std::min(1.0f, sparkleTime / SPARKLE_SECONDS);
  if (t >= 1.0f) {
    sparkle->SetActive(false);
    return;
  }
  // A quick swell, then a slow fade as it keeps growing a little.
  const float scale = t < 0.2f ? 0.5f + 2.5f * t : 1.0f + 0.25f * (t - 0.2f);
  sparkle->GetTransform().SetLocalScale({scale, scale, 1.0f});
  if (auto* picture = sparkle->GetComponent<engine::SpriteRenderer>())
    picture->color.a = t < 0.4f ? 1.0f : 1.0f - (t - 0.4f) / 0.6f;
}

ENGINE_FIELDS_OF(ToyBox)

}  // namespace game
