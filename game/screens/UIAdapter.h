#pragma once
// UIAdapter: keeps chosen edges of an interface rectangle inside the screen's safe area (clear of
// notches, rounded corners and system bars). It acts once, when it begins: later changes of the
// screen's size or orientation are not followed, and the safe area and orientation are those the
// first adapter of the process saw.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/core/Vec.h"
#include "engine/device/Device.h"

namespace engine {
class RectTransform;
}

namespace game {

class UIAdapter : public engine::SceneScript {
  ENGINE_COMPONENT(UIAdapter)
  ENGINE_FIELDS
 public:
  // Which edges follow the safe area. Left and right follow it in landscape only, since a
  // portrait phone's notch and bars sit at the top and bottom.
  enum class AdapterMode {
    all = 0,
    leftRight = 1,
    upDown = 2,
    left = 3,
    right = 4,
    up = 5,
    down = 6,
  };

  // The corner offsets a rectangle gets, in canvas units: lowerLeft is 0 or positive, upperRight
  // 0 or negative, so on a rectangle stretched over its parent they are the edges' insets.
  struct Offsets {
    engine::Vec2 lowerLeft;
    engine::Vec2 upperRight;
    constexpr bool operator==(const Offsets&) const = default;
  };

  // The insets of `mode` for a safe area in screen pixels (from the lower left) on a screen of
  // `screen` pixels, scaled to a canvas of `canvasSize` units. The screen must have a size.
  static Offsets ComputeOffsets(AdapterMode mode, engine::Rect safeArea,
                                engine::Orientation orientation, engine::Vec2 screen,
                                engine::Vec2 canvasSize);

  // Shared by every adapter: taken by the first one that begins, for the life of the process.
  static inline bool isInit = false;
  static inline engine::Rect safeArea;
  static inline engine::Orientation orientation = engine::Orientation::LandscapeLeft;

  // Scene field.
  AdapterMode m_mode = AdapterMode::all;

  template <class V>
  void Fields(V& v) {
    v("rectTransform", rectTransform);
  }

 protected:
  void OnBegin() override;

 private:
  engine::Ref<engine::RectTransform> rectTransform;
};

}  // namespace game
