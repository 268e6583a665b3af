#pragma once
// Camera: an orthographic view of the world, centred on its object's position (its rotation is
// ignored: the game is flat). `orthographicSize` is the distance in world units from the centre to
// the top edge; the width follows the engine's screen aspect. The main camera is the first active,
// enabled camera marked main; the Renderer draws the world through it.

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/render/Ray.h"

namespace engine {

// The view's edges in world units.
struct ViewEdges {
  float left = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float top = 0.0f;
};

enum class CameraRole { Main, Secondary };

class Camera : public Component {
  ENGINE_COMPONENT(Camera)

 public:
  Camera() = default;
  Camera(const Camera& other) = default;

  // World units from the view's centre to its top edge; values at or below zero are taken as 5.
  float orthographicSize = 5.0f;
  CameraRole role = CameraRole::Main;
  // What the frame is cleared to when this camera is the main one.
  Color backgroundColor = Color::Hex(0xBFE6FF);

  // The main camera of `engine`, or nullptr when none is active.
  static Camera* Main(Engine& engine);

  ViewEdges Edges() const;
  // Screen pixels (y up, the engine's screen size) per world unit.
  float PixelsPerUnit() const;
  // A world point's place on screen, in pixels with y up; z is ignored.
  Vec2 WorldToScreen(Vec3 world) const;
  // A screen point's place in the world, on the camera's plane (its z).
  Vec3 ScreenToWorld(Vec2 screen) const;
  // The ray through a screen point: from the camera's plane, looking along +z.
  Ray ScreenPointToRay(Vec2 screen) const;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace engine
