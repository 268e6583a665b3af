#pragma once
// UILoader: the loading overlay's progress bar. The fill slides in from the left: progress 0 puts
// it one full width to the left of its place, progress 1 in place.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class RectTransform;
}

namespace game {

class UILoader : public engine::SceneScript {
  ENGINE_COMPONENT(UILoader)
  ENGINE_FIELDS
 public:
  // Places the fill for a progress, clamped to 0..1; does nothing before the bar is known.
  void SetProgress(float value);

  // Scene field: the moving fill.
  engine::Ref<engine::SceneObject> m_bar;

  float Width() const { return width; }
  template <class V>
  void Fields(V& v) {
    v("m_bar", m_bar);
    v("bar", bar);
  }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::RectTransform> bar;
  float width = 0.0f;
};

}  // namespace game
