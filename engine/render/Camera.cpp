/*
 * Each view question is answered by building a fresh OrthoView from the object's position,
 * orthographicSize and the engine's screen size, so a moved camera or resized screen counts from
 * the next call. Activation adds the camera to the Renderer's list, deactivation takes it out, and
 * Main searches that same list.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/ViewMath.h"

namespace engine {
namespace {

OrthoView ViewOf(const Camera& camera) {
  return OrthoView::Make(camera.GetTransform().Position().xy(), camera.orthographicSize,
                         camera.GetEngine().ScreenSize());
}

}  // namespace

Camera* Camera::Main(Engine& engine) {
  const Renderer* renderer = engine.Find<Renderer>();
  return renderer ? renderer->MainCamera() : nullptr;
}

ViewEdges Camera::Edges() const {
  const OrthoView view = ViewOf(*this);
  const float halfWidth = view.HalfWidth();
  return {view.centre.x - halfWidth, view.centre.x + halfWidth, view.centre.y - view.halfHeight,
          view.centre.y + view.halfHeight};
}

float Camera::PixelsPerUnit() const {
  return ViewOf(*this).PixelsPerUnit();
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
  return ViewOf(*this).WorldToScreen(world.xy());
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
  return Vec3(ViewOf(*this).ScreenToWorld(screen), GetTransform().Position().z);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  return Ray{ScreenToWorld(screen), Vec3{0.0f, 0.0f, 1.0f}};
}

void Camera::OnActivate() {
  // Only warns: the field keeps its value, and one changed later is not checked here.
  if (orthographicSize <= 0.0f) {
    Log::Warning("Camera on '" + Object().Name() +
                 "' has a non-positive orthographic size; using 5 units.");
  }
  GetEngine().Get<Renderer>().AddCamera(*this);
}

void Camera::OnDeactivate() {
  // Find rather than Get, so that a deactivating camera does not create a Renderer just to leave
  // it.
  if (Renderer* renderer = GetEngine().Find<Renderer>())
    renderer->RemoveCamera(*this);
}

}  // namespace engine
