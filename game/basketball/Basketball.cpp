/*
 * Moves the ball in two phases split by hitFly: first Tick places it on the curve and holds the
 * body's velocity at zero, then HitFly leaves the motion to the body. Spin and the removal check
 * run in both phases. Place the ball before calling SetTargetPos, which reads the current position
 * as the start.
 */
#include "game/basketball/Basketball.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/shell/FuncUtils.h"

namespace game {

void Basketball::OnCreate() {
  body = GetComponent<engine::Rigidbody2D>();
  if (!body)
    engine::Log::Warning("Basketball '" + Object().Name() +
                         "' has no 2D body; it cannot be swatted");
}

void Basketball::SetSpeed(float value) {
  m_speed = std::min(value, MAX_SPEED);
}

void Basketball::SetTargetPos(engine::Vec2 targetPos) {
  end = targetPos;
  start = GetTransform().Position().xy();
  // Half the signed distance: from (8, -4) to (0, 1) h is -4, so dirX is -1 and the control point
  // is (4, 6). step is not reset, so a second call in flight would go on partway along the new
  // curve.
  const float h = (end.x - start.x) * 0.5f;
  dirX = h < 0.0f ? -1 : 1;
  center = {start.x + h, std::max(targetPos.y, start.y) + CURVE_HEIGHT};
}

void Basketball::HitFly(engine::Vec2 force) {
  // Must be set, or the next Tick would zero the velocity and wipe out the impulse.
  hitFly = true;
  if (engine::Rigidbody2D* b = body.Get()) {
    b->AddForce(force, engine::ForceMode2D::Impulse);
  } else {
    engine::Log::Warning("Basketball '" + Object().Name() + "' swatted without a body");
  }
  dirX = force.x < 0.0f ? -1 : 1;
}

void Basketball::Tick() {
  engine::Transform& t = GetTransform();
  const float dt = DeltaTime();
  engine::Vec3 euler = t.LocalEulerAngles();
  // Positive z turns counter-clockwise, hence the minus sign for travel to the right.
  euler.z += dt * static_cast<float>(dirX) * -SPIN;
  t.SetLocalEulerAngles(euler);

  if (!hitFly) {
    step += m_speed * dt * 100.0f;
    t.SetPosition(engine::Vec3(FuncUtils::GetBezierPoint(step, start, center, end), 0.0f));
    // The curve alone moves the ball until it is hit: whatever gravity or a touch gave the body
    // meanwhile must not add to the swat's impulse or drift the ball off its curve.
    if (engine::Rigidbody2D* b = body.Get()) {
      b->SetVelocity({0.0f, 0.0f});
      b->SetAngularVelocity(0.0f);
    }
  }

  // Used as the view's edges when there is no main camera.
  float left = -8.9f;
  float right = 8.9f;
  if (const engine::Camera* camera = engine::Camera::Main(GetEngine())) {
    const engine::ViewEdges edges = camera->Edges();
    left = edges.left;
    right = edges.right;
  }
  const engine::Vec3 p = t.Position();
  // Height above the view is not checked, since a high ball comes down again.
  if (p.y < -OFF_VIEW_MARGIN || p.x < left - OFF_VIEW_MARGIN || p.x > right + OFF_VIEW_MARGIN)
    Object().Destroy();
}

ENGINE_FIELDS_OF(Basketball)

}  // namespace game
