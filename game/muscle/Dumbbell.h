#pragma once
// Dumbbell: one dumbbell picture of the muscle level: its mass (the score of the level for the
// first held one) and its weight discs, which grow with the mass.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class SceneObject;
}

namespace game {

class Dumbbell : public engine::SceneScript {
  ENGINE_COMPONENT(Dumbbell)
  ENGINE_FIELDS
 public:
  // Disc scale at no mass; every unit of mass adds 0.03, without a cap.
  static constexpr float SCALE = 0.3f;
  static constexpr float SCALE_PER_MASS = 0.03f;
  static constexpr float MIN_MASS = 1.0f;

  float mass() const { return m_mass; }
  // Stores at least MIN_MASS and resizes the discs.
  void SetMass(float value);

  // Scene fields.
  std::vector<engine::Ref<engine::SceneObject>> m_ironSheets;
  float m_mass = MIN_MASS;

  template <class V>
  void Fields(V& v) {
    v("mass", m_mass);
    v("m_ironSheets", m_ironSheets);
  }

 protected:
  void OnBegin() override;

 private:
  void ChangeIronSheets();
};

}  // namespace game
