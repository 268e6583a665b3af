/*
 * Converts between window pixels and reference units by matching heights alone. ScaleFactor
 * supplies the ratio and Size divides the window's width by it, so a 1600 x 900 window with a 720
 * reference height gives scale 1.25 and a 1280 x 720 canvas.
 */
#include "engine/ui/Canvas.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFactor() const {
  const float screenHeight = GetEngine().ScreenSize().y;
  if (screenHeight > 0.0f && referenceResolution.y > 0.0f)
    return screenHeight / referenceResolution.y;
  badSizeLog_.Warning("Canvas '" + Object().Name() + "': screen height " +
                      std::to_string(screenHeight) + " or reference height " +
                      std::to_string(referenceResolution.y) +
                      " is not positive; drawing at scale 1");
  return 1.0f;
}

Vec2 Canvas::Size() const {
  const float scale = ScaleFactor();
  const Vec2 screen = GetEngine().ScreenSize();
  // Without a usable reference height the scale is 1, so the screen height already is in canvas
  // units.
  const float height = referenceResolution.y > 0.0f ? referenceResolution.y : screen.y;
  return {screen.x > 0.0f ? screen.x / scale : 0.0f, height};
}

bool Canvas::IsRootCanvas() const {
  // Starts at the parent, so the canvas on this object does not count against itself.
  for (const SceneObject* o = Object().Parent(); o; o = o->Parent()) {
    if (o->GetComponent<Canvas>())
      return false;
  }
  return true;
}

void Canvas::OnActivate() {
  GetEngine().Get<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDeactivate() {
  if (auto* ui = GetEngine().Find<UiSystem>())
    ui->RemoveCanvas(*this);
}

}  // namespace engine
