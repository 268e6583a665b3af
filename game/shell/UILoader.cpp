/*
 * Shows progress by shifting the fill sideways by a share of its width.
 */
#include "game/shell/UILoader.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UILoader::OnCreate() {
  bar = m_bar ? m_bar->GetComponent<engine::RectTransform>() : nullptr;
  // Measured once, so a later resize of the bar is not followed.
  width = bar ? bar->Width() : 0.0f;
  SetProgress(0.0f);
}

void UILoader::SetProgress(float value) {
  engine::RectTransform* rect = bar.Get();
  if (!rect)
    return;
  value = std::clamp(value, 0.0f, 1.0f);
  engine::Transform& t = rect->Object().GetTransform();
  const engine::Vec3 p = t.LocalPosition();
  // With a width of 400, progress 0.25 gives x = -300.
  t.SetLocalPosition({value * width - width, p.y, 0.0f});
}

ENGINE_FIELDS_OF(UILoader)

}  // namespace game
