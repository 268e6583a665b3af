/*
 * Turns the arrow's travelled distance into a segment index every frame and looks the multiplier
 * up by it. OnCreate takes the arrow's placed position as the start end and derives the far end
 * and segment length, so it must run before OnActivate resets the arrow and Tick moves it.
 */
#include "game/screens/Rewarder.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game {

void Rewarder::OnCreate() {
  engine::SceneObject* arrow = m_arrow.Get();
  if (!arrow) {
    engine::Log::Warning("Rewarder on '" + Object().Name() + "' has no arrow; it stands still");
    return;
  }
  const engine::Vec3 p = arrow->GetTransform().LocalPosition();
  startPos = {p.x, p.y};
  endPos = startPos + engine::Vec2{m_moveDis, 0.0f};
  singleLong = m_moveDis / static_cast<float>(SEGMENTS);
}

void Rewarder::OnActivate() {
  dirX = 1;
  if (engine::SceneObject* arrow = m_arrow.Get())
    arrow->GetTransform().SetLocalPosition({startPos.x, startPos.y, 0.0f});
  isPause = false;
  ratio = ratios[0];
}

void Rewarder::Tick() {
  engine::SceneObject* arrow = m_arrow.Get();
  // singleLong stays 0 when creation found no arrow; stopping here also keeps the division below
  // from a zero length.
  if (isPause || !arrow || singleLong <= 0.0f)
    return;
  engine::Transform& transform = arrow->GetTransform();
  const engine::Vec3 p = transform.LocalPosition();
  float x = p.x + speed * static_cast<float>(dirX) * DeltaTime();
  // Clamped at the end it moves to; the frame that reaches an end turns it for the next one.
  x = dirX > 0 ? std::min(x, endPos.x) : std::max(x, startPos.x);
  transform.SetLocalPosition({x, p.y, 0.0f});
  // Exact comparison works because the clamp returns the end's own value.
  if (x == startPos.x) {
    dirX = 1;
  } else if (x == endPos.x) {
    dirX = -1;
  }
  // With a length of 700 a segment is 100 units: 250 past the start gives index 2. The far end
  // gives 7, one past the array, hence the cap at 6.
  const int i = std::min(static_cast<int>((x - startPos.x) / singleLong), SEGMENTS - 1);
  ratio = ratios[static_cast<std::size_t>(std::max(i, 0))];
}

ENGINE_FIELDS_OF(Rewarder)

}  // namespace game
