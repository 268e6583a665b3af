#include "game/muscle/Dumbbell.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateWriter.h"

namespace game {

void Dumbbell::OnBegin() {
  m_mass = std::max(m_mass, MIN_MASS);
  ChangeIronSheets();
}

void Dumbbell::SetMass(float value) {
  m_mass = std::max(value, MIN_MASS);
  ChangeIronSheets();
}

void Dumbbell::ChangeIronSheets() {
  const float s = SCALE + SCALE_PER_MASS * m_mass;
  for (const auto& sheet : m_ironSheets) {
    // Depth keeps a unit scale so the discs' world-to-local maps stay invertible.
    if (engine::SceneObject* o = sheet.Get())
      o->GetTransform().SetLocalScale({s, s, 1.0f});
  }
}

void Dumbbell::RemapReferences(const engine::CloneMap& map) {
  for (auto& sheet : m_ironSheets)
    map.Remap(sheet);
}

void Dumbbell::PublishFields(engine::StateWriter& out) const {
  out.Field("mass", m_mass);
}

}  // namespace game
