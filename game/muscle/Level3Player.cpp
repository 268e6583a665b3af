#include "game/muscle/Level3Player.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioClipList.h"
#include "game/audio/AudioManager.h"
#include "game/muscle/Dumbbell.h"
#include "game/muscle/Level3.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {
namespace {

// The level's sounds play once, under the main camera.
}  // namespace

void Level3Player::OnBegin() {
  if (App* app = App::instance())
    game = app->game();
  if (Game* g = game.Get())
    level3 = g->level3;
  if (!game)
    engine::Log::Warning("Level3Player: no game controller; the character will not play");
  if (m_standDumbbells.empty() || !m_standDumbbells.front())
    engine::Log::Warning("Level3Player: no held dumbbell; the mass stays at 1");
  // Filled before SetState, which looks up its frame here and would show none from an empty map.
  // Each state spans a single frame.
  stateDic = {{States::stand, {0, 0}}, {States::hurt, {1, 1}}};
  SetState(m_state);
  if (Game* g = game.Get())
    g->levelScore = StandMass();
}

float Level3Player::StandMass() const {
  if (!m_standDumbbells.empty()) {
    if (const Dumbbell* first = m_standDumbbells.front().Get())
      return first->mass();
  }
  return Dumbbell::MIN_MASS;
}

float Level3Player::HandAngle() const {
  if (!m_hands.empty()) {
    if (const engine::SceneObject* first = m_hands.front().Get())
      return first->GetTransform().LocalEulerAngles().z;
  }
  return TOP_ANGLE;
}

void Level3Player::SetState(States value) {
  m_state = value;
  for (const auto& hand : m_hands) {
    if (engine::SceneObject* o = hand.Get())
      o->SetActive(value == States::stand);
  }
  for (const auto& dumbbell : m_hurtDumbbells) {
    if (Dumbbell* d = dumbbell.Get())
      d->Object().SetActive(value == States::hurt);
  }
  const auto range = stateDic.find(value);
  if (range != stateDic.end()) {
    // While paused, the frame is set without starting playback.
    if (m_isPaused) {
      GotoAndStop(range->second.first);
    } else {
      GotoAndPlay(range->second.first);
    }
  }
  if (value == States::hurt) {
    if (SpriteClip* face = m_face.Get())
      face->GotoAndStop(HURT_FACE);
  }
}

void Level3Player::RotationHands(float value) {
  if (m_state != States::stand)
    return;
  const float a = std::min(std::max(HandAngle() + value, TOP_ANGLE), BOTTOM_ANGLE);
  for (const auto& hand : m_hands) {
    if (engine::SceneObject* o = hand.Get()) {
      engine::Vec3 euler = o->GetTransform().LocalEulerAngles();
      euler.z = a;
      o->GetTransform().SetLocalEulerAngles(euler);
    }
  }

  if (a <= TOP_ANGLE && dirY == -1) {
    dirY = 1;
    ShowArrows(1);
    AddStandDumbbellMass(1.0f);
    const float mass = StandMass();
    if (Game* g = game.Get())
      g->levelScore = mass;
    if (SpriteClip* face = m_face.Get())
      face->GotoAndStop(std::min(static_cast<int>(mass * 0.25f), LAST_STRAIN_FACE));
    AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::ringSound);
  } else if (a >= LOWER_MARK && dirY == 1) {
    // Checked before the bottom: arms that reach it while they were due to sink only turn the
    // direction; the failure comes at the next step that leaves them there.
    dirY = -1;
    ShowArrows(0);
    AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::ringSound);
  } else if (a >= BOTTOM_ANGLE) {
    SetState(States::hurt);
    const float mass = StandMass();
    for (const auto& dumbbell : m_hurtDumbbells) {
      if (Dumbbell* d = dumbbell.Get())
        d->SetMass(mass);
    }
    if (Level3* level = level3.Get()) {
      level->LevelFailed();
    } else if (Game* g = game.Get()) {
      // Without its level the play still ends, so nothing runs on with the arms down.
      engine::Log::Warning("Level3Player: the arms are down but there is no level to fail");
      g->GameFailed();
    }
    AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::manHurtSound);
  }
}

void Level3Player::AddStandDumbbellMass(float mass) {
  for (const auto& dumbbell : m_standDumbbells) {
    if (Dumbbell* d = dumbbell.Get())
      d->SetMass(d->mass() + mass);
  }
  // A mass of 10 gives 0.6; from 24 on, the cap holds the muscles at full size.
  const float s = std::min(MUSCLE_SCALE + MUSCLE_SCALE_PER_MASS * StandMass(), 1.0f);
  for (const auto& muscle : m_muscles) {
    // Depth keeps a unit scale so the muscles' world-to-local maps stay invertible.
    if (engine::SceneObject* o = muscle.Get())
      o->GetTransform().SetLocalScale({s, s, 1.0f});
  }
}

// Frame 1 is shown after a counted lift, frame 0 once the arms have reached the lower mark.
void Level3Player::ShowArrows(int frame) {
  for (const auto& arrow : m_arrows) {
    if (SpriteClip* clip = arrow.Get())
      clip->GotoAndStop(frame);
  }
}

void Level3Player::FixedTick() {
  const Game* g = game.Get();
  if (!g || g->IsPause())
    return;
  // A mass of 1 sinks 0.25 degrees per step, about 120 steps from the top to the lower mark; a
  // mass of 10 sinks 0.7.
  RotationHands(StandMass() * SINK_PER_MASS + SINK_BASE);
}

// A pause stops the frames here and the sinking in FixedTick, but not RotationHands itself, so a
// press still lifts the arms.
void Level3Player::Tick() {
  const Game* g = game.Get();
  if (!g || g->IsPause())
    return;
  SpriteClip::Tick();
}

void Level3Player::EnterFrame() {
  const auto range = stateDic.find(m_state);
  // At or past the state's last frame, playback returns to its first, so the clip does not run on
  // into the other state's frame.
  if (range != stateDic.end() && m_curFrame >= range->second.second)
    GotoAndPlay(range->second.first);
}

ENGINE_FIELDS_OF(Level3Player)

}  // namespace game
