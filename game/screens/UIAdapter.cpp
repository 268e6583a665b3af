/*
 * Converts the gaps between the safe area and the screen's edges from pixels to canvas units and
 * writes them as the rectangle's corner offsets. OnBegin gathers the device, canvas and rectangle,
 * and ComputeOffsets does the arithmetic without touching any state. The safe area and orientation
 * come from statics that the first adapter to find a device fills for the others.
 */
#include "game/screens/UIAdapter.h"

#include <string>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

bool IsLandscape(engine::Orientation orientation) {
  return orientation == engine::Orientation::LandscapeLeft ||
         orientation == engine::Orientation::LandscapeRight;
}

}  // namespace

UIAdapter::Offsets UIAdapter::ComputeOffsets(AdapterMode mode, engine::Rect safeArea,
                                             engine::Orientation orientation, engine::Vec2 screen,
                                             engine::Vec2 canvasSize) {
  float minX = 0.0f;
  float minY = 0.0f;
  float maxX = 0.0f;
  float maxY = 0.0f;
  // The right and top insets are where the safe area ends short of the screen's edge.
  const float rightEdge = safeArea.x + safeArea.width - screen.x;
  // Zero or negative for a safe area inside the screen, which is the sign an upper right offset
  // needs to move inwards.
  const float topEdge = safeArea.y + safeArea.height - screen.y;
  if (IsLandscape(orientation)) {
    if (mode == AdapterMode::all || mode == AdapterMode::leftRight) {
      minX = safeArea.x;
      maxX = rightEdge;
    } else if (mode == AdapterMode::left) {
      minX = safeArea.x;
    } else if (mode == AdapterMode::right) {
      maxX = rightEdge;
    }
  }
  if (mode == AdapterMode::all || mode == AdapterMode::upDown) {
    minY = safeArea.y;
    maxY = topEdge;
  } else if (mode == AdapterMode::up) {
    maxY = topEdge;
  } else if (mode == AdapterMode::down) {
    minY = safeArea.y;
  }
  // Each inset is taken as a fraction of the screen and applied to the canvas. In landscape, a
  // 2400 pixel wide screen with a safe area from 100 to 2300 gives minX 100 and maxX -100; on a
  // canvas 1200 units wide these become 50 and -50.
  return {{canvasSize.x * (minX / screen.x), canvasSize.y * (minY / screen.y)},
          {canvasSize.x * (maxX / screen.x), canvasSize.y * (maxY / screen.y)}};
}

void UIAdapter::OnBegin() {
  const auto* device = GetEngine().Find<engine::Device>();
  if (!device) {
    engine::Log::Warning("UIAdapter on '" + Object().Name() +
                         "': no device profile; the rectangle stays as it is");
    return;
  }
  // Taken after the device check, so an adapter that begins without a device leaves the statics
  // for a later one to fill.
  if (!isInit) {
    isInit = true;
    safeArea = device->SafeArea();
    orientation = device->GetOrientation();
  }
  const engine::Canvas* canvas = Object().GetComponentInParent<engine::Canvas>();
  rectTransform = GetComponent<engine::RectTransform>();
  const engine::ScreenSize screen = device->Screen();
  // The size test guards the divisions by the screen's width and height in ComputeOffsets.
  if (!canvas || !rectTransform || screen.width <= 0 || screen.height <= 0) {
    engine::Log::Warning("UIAdapter on '" + Object().Name() +
                         "' needs a rectangle in a canvas and a screen with a size (screen " +
                         std::to_string(screen.width) + " x " + std::to_string(screen.height) +
                         "); the rectangle stays as it is");
    return;
  }
  const Offsets offsets = ComputeOffsets(
      m_mode, safeArea, orientation,
      {static_cast<float>(screen.width), static_cast<float>(screen.height)}, canvas->Size());
  // Both corners are written whatever the mode, so a side the mode leaves out gets offset 0 in
  // place of the one it had.
  rectTransform->SetOffsetMin(offsets.lowerLeft);
  rectTransform->SetOffsetMax(offsets.upperRight);
}

ENGINE_FIELDS_OF(UIAdapter)

}  // namespace game
