/*
 * Lays houses side by side and reuses them to make an endless row. OnBegin packs them from the
 * view's left edge; Move shifts them all and then carries at most one house from the end that left
 * the view to the other end. The order in m_houses must match the order on screen, because its
 * front and back are taken as the row's two ends.
 */
#include "game/chase/HouseManager.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/chase/ChaseSupport.h"

namespace game {

// The front reference is tested as well, since a house may be gone before the next Move clears it
// out.
std::optional<float> HouseManager::FirstX() const {
  if (!m_houses.empty() && m_houses.front())
    return m_houses.front()->GetTransform().LocalPosition().x;
  return std::nullopt;
}

ENGINE_FIELDS_OF(HouseManager)

float HouseManager::WidthOf(engine::SceneObject& house) {
  const auto* renderer = house.GetComponent<engine::SpriteRenderer>();
  if (renderer && renderer->HasPicture())
    return renderer->Bounds().width;
  missingPictureLog.Warning("HouseManager: house '" + house.Name() + "' has no picture; width 0");
  return 0.0f;
}

void HouseManager::OnBegin() {
  // Houses that are gone (or never set) take no place in the row.
  std::erase_if(m_houses, [](const engine::Ref<engine::SceneObject>& h) { return !h; });
  float edge = MainViewEdges(GetEngine()).left;
  for (auto& house : m_houses) {
    const float w = WidthOf(*house);
    engine::Transform& t = house->GetTransform();
    // The position is the house's centre: with the edge at -8 and a width of 4 it stands at -6,
    // and the next house starts at -4.
    t.SetLocalPosition({edge + w / 2.0f, t.LocalPosition().y, 0.0f});
    edge += w;
  }
}

void HouseManager::Move(float speed) {
  // Gone houses are dropped first because the loops below dereference each entry unchecked.
  std::erase_if(m_houses, [](const engine::Ref<engine::SceneObject>& h) { return !h; });
  if (m_houses.empty())
    return;
  const float step = speed * DeltaTime();
  for (auto& house : m_houses) {
    engine::Transform& t = house->GetTransform();
    const engine::Vec3 p = t.LocalPosition();
    t.SetLocalPosition({p.x + step, p.y, p.z});
  }
  const engine::ViewEdges view = MainViewEdges(GetEngine());
  if (step < 0.0f) {
    engine::SceneObject& first = *m_houses.front();
    const float w = WidthOf(first);
    engine::Transform& t = first.GetTransform();
    if (t.LocalPosition().x + w / 2.0f > view.left)
      return;
    engine::Ref<engine::SceneObject> moved = m_houses.front();
    m_houses.erase(m_houses.begin());
    const auto* last =
        m_houses.empty() ? nullptr : m_houses.back()->GetComponent<engine::SpriteRenderer>();
    // Read after the shift, so this frame's step is already included. With the last right edge at
    // 12, a house 4 wide goes to 14. A lone house has no neighbour and uses the view's edge.
    const float lastRight = last ? last->Bounds().x + last->Bounds().width : view.left;
    t.SetLocalPosition({lastRight + w / 2.0f, t.LocalPosition().y, t.LocalPosition().z});
    m_houses.push_back(moved);
  } else {
    // The mirrored case for scrolling to the right: once the last house's left edge reaches the
    // view's right edge, it goes before the first.
    engine::SceneObject& lastHouse = *m_houses.back();
    const float w = WidthOf(lastHouse);
    engine::Transform& t = lastHouse.GetTransform();
    if (t.LocalPosition().x - w / 2.0f < view.right)
      return;
    engine::Ref<engine::SceneObject> moved = m_houses.back();
    m_houses.pop_back();
    const auto* first =
        m_houses.empty() ? nullptr : m_houses.front()->GetComponent<engine::SpriteRenderer>();
    const float firstLeft = first ? first->Bounds().x : view.right;
    t.SetLocalPosition({firstLeft - w / 2.0f, t.LocalPosition().y, t.LocalPosition().z});
    m_houses.insert(m_houses.begin(), moved);
  }
}

}  // namespace game
