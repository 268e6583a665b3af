#pragma once
// Level3Player: the character of the muscle level, seated with a dumbbell in each hand. The arms
// sink every physics step, faster the heavier the dumbbells; a lift to the top counts a
// repetition (one more unit of mass, bigger muscles, a more strained face); after it the arms must
// sink to the lower mark before the next can count; arms at the bottom hurt the character and fail
// the level.

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/anim/SpriteClip.h"

namespace engine {
class SceneObject;
}

namespace game {

class Dumbbell;
class Game;
class Level3;

class Level3Player : public SpriteClip {
  ENGINE_COMPONENT(Level3Player)
  ENGINE_FIELDS
 public:
  enum class States { stand = 0, hurt = 1 };

  // Arm angles in degrees: the top, the lower mark and the bottom limit.
  static constexpr float TOP_ANGLE = 7.0f;
  static constexpr float LOWER_MARK = 37.0f;
  static constexpr float BOTTOM_ANGLE = 60.0f;
  // Muscle scale at no mass; every unit of mass adds 0.03 up to full size.
  static constexpr float MUSCLE_SCALE = 0.3f;
  static constexpr float MUSCLE_SCALE_PER_MASS = 0.03f;
  // Sinking per physics step: base plus this much per unit of mass, in degrees.
  static constexpr float SINK_BASE = 0.2f;
  static constexpr float SINK_PER_MASS = 0.05f;
  static constexpr int HURT_FACE = 4;
  static constexpr int LAST_STRAIN_FACE = 3;

  States state() const { return m_state; }
  // Stores the state, shows the arms or the fallen dumbbells, and starts its frame.
  void SetState(States value);

  // Turns the arms by `value` degrees (clamped to [TOP_ANGLE, BOTTOM_ANGLE]) and applies the
  // repetition, lower-mark and failure rules. Only while standing.
  void RotationHands(float value);
  // Adds to every held dumbbell's mass and rescales the muscles for the first one's.
  void AddStandDumbbellMass(float mass);
  // The arms' shared angle: the first arm's rotation about the depth axis.
  float HandAngle() const;
  // The mass that counts: the first held dumbbell's (1 without one).
  float StandMass() const;

  // Scene fields.
  States m_state = States::stand;
  engine::Ref<SpriteClip> m_face;
  std::vector<engine::Ref<engine::SceneObject>> m_hands;
  std::vector<engine::Ref<engine::SceneObject>> m_muscles;
  std::vector<engine::Ref<Dumbbell>> m_standDumbbells;
  std::vector<engine::Ref<Dumbbell>> m_hurtDumbbells;
  std::vector<engine::Ref<SpriteClip>> m_arrows;

  // First and last frame of each state, filled when the character begins.
  std::map<States, std::pair<int, int>> stateDic;
  // -1: a lift to the top is awaited; +1: the arms must first sink to the lower mark.
  int dirY = -1;

  template <class V>
  void Fields(V& v) {
    engine::BaseFields<SpriteClip>(*this, v);
    v("state", m_state == States::stand ? "stand" : "hurt");
    v("dirY", dirY);
    v("handAngle", HandAngle());
    v("mass", StandMass());
    v("m_face", m_face);
    v("m_hands", m_hands);
    v("m_muscles", m_muscles);
    v("m_standDumbbells", m_standDumbbells);
    v("m_hurtDumbbells", m_hurtDumbbells);
    v("m_arrows", m_arrows);
    v("game", game);
    v("level3", level3);
  }

 protected:
  void OnBegin() override;
  void EnterFrame() override;
  void Tick() override;
  void FixedTick() override;

 private:
  void ShowArrows(int frame);

  engine::Ref<Game> game;
  engine::Ref<Level3> level3;
};

}  // namespace game
