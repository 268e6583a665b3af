#include "game/muscle/Dumbbell.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/SceneObject.h"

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

ENGINE_FIELDS_OF(Dumbbell)

}  // namespace game
