#include "game/basketball/Level2Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Contact2D.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioClipList.h"
#include "game/audio/AudioManager.h"
#include "game/basketball/Basketball.h"
#include "game/basketball/Level2.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {
namespace {

// The level's sounds play once, under the main camera.
bool IsBall(const engine::SceneObject& object) {
  // Balls are known by name alone: "Ball" may stand anywhere in it, and case counts. A ball object
  // renamed without it would pass through both callbacks unnoticed.
  return object.Name().find("Ball") != std::string::npos;
}

// Switches off only the circle collider. The object stays active and keeps moving, but its circle
// can meet no further area.
void DisableCircle(engine::SceneObject& object) {
  if (auto* circle = object.GetComponent<engine::CircleCollider2D>())
    circle->SetEnabled(false);
}

}  // namespace

const char* Level2Player::StateName(States s) {
  switch (s) {
    case States::stand0:
      return "stand0";
    case States::attack:
      return "attack";
    case States::dance:
      return "dance";
    case States::stand1:
      return "stand1";
    case States::hurt0:
      return "hurt0";
    case States::hurt1:
      return "hurt1";
  }
  return "unknown";
}

void Level2Player::OnBegin() {
  if (App* app = App::instance())
    game = app->game();
  if (Game* g = game.Get())
    level2 = g->level2;
  if (!game)
    engine::Log::Warning("Level2Player: no game controller; the character will not play");
  // Both frame numbers are inclusive: dance plays frames 4 to 7, while stand0 holds the single
  // frame 0.
  stateDic = {
      {States::stand0, {0, 0}}, {States::attack, {1, 3}}, {States::dance, {4, 7}},
      {States::stand1, {8, 8}}, {States::hurt0, {9, 9}},  {States::hurt1, {10, 10}},
  };
  // Must come after stateDic is filled, because without an entry SetState switches the areas but
  // starts no animation.
  SetState(m_state);
}

void Level2Player::SetState(States value) {
  m_state = value;
  const auto show = [](const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get())
      o->SetActive(active);
  };
  // Dance and the two hurt states match none of these tests, so they leave every area and the arm
  // switched off.
  show(attackCollider, value == States::attack);
  show(stand0Collider, value == States::stand0);
  show(stand1Collider, value == States::stand1);
  show(m_hand, value == States::stand1);
  const auto range = stateDic.find(value);
  if (range == stateDic.end())
    return;  // Not begun yet: OnBegin applies the state.
  if (m_isPaused) {
    GotoAndStop(range->second.first);
  } else {
    GotoAndPlay(range->second.first);
  }
}

int Level2Player::scaleX() const {
  return GetTransform().LocalScale().x < 0.0f ? -1 : 1;
}

// Taking the absolute value first makes repeated calls harmless: a scale of -2 becomes 2 for value
// 1 and stays -2 for value -1. Pass only 1 or -1, since another value would also resize the
// character.
void Level2Player::SetScaleX(int value) {
  const engine::Vec3 s = GetTransform().LocalScale();
  // Depth keeps its scale: a flat scale would make the children's world-to-local maps singular.
  GetTransform().SetLocalScale({std::abs(s.x) * static_cast<float>(value), s.y, s.z});
}

// The angle is measured from straight down and then lowered by 90, so a target level with the hand
// gives 90 - 90 = 0. One straight above gives 180 - 90 = 90, which is cut to 50. Left and right
// targets at the same height and distance give the same angle.
void Level2Player::RotationHand(engine::Vec2 mousePos) {
  engine::SceneObject* hand = m_hand.Get();
  if (!hand)
    return;
  engine::Vec2 d = mousePos - hand->GetTransform().Position().xy();
  const float length = d.Length();
  d = length > 0.00001f ? d / length : engine::Vec2{};
  // The unsigned angle between d and straight down; zero for a zero direction.
  const engine::Vec2 down{0.0f, -1.0f};
  const float norms = std::sqrt((d.x * d.x + d.y * d.y) * (down.x * down.x + down.y * down.y));
  float a = 0.0f;
  if (norms >= 1e-15f) {
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    const float cosine = std::clamp((d.x * down.x + d.y * down.y) / norms, -1.0f, 1.0f);
    a = std::acos(cosine) * 180.0f / static_cast<float>(M_PI);
  }
  a -= 90.0f;
  engine::Vec3 euler = hand->GetTransform().LocalEulerAngles();
  euler.z = std::min(a, HAND_MAX_ANGLE);
  hand->GetTransform().SetLocalEulerAngles(euler);
}

void Level2Player::Tick() {
  // Leaving before the base Tick freezes the animation and the hurt countdown together while the
  // game is paused.
  const Game* g = game.Get();
  if (!g || g->IsPause())
    return;
  SpriteClip::Tick();
  if (time != 0.0f) {
    time -= DeltaTime();
    if (time <= 0.0f) {
      time = 0.0f;
      // With no lives left the hurt pose stays. OnOverlapBegin takes no life in that pose, so the
      // end of the play is not announced twice.
      if (m_life > 0) {
        if (m_state == States::hurt1) {
          SetState(States::stand1);
        } else if (m_state == States::hurt0) {
          SetState(States::stand0);
        }
      }
    }
  }
}

// Dance leads into stand1 and attack falls back to stand0. Other states loop over their own range,
// which for the hurt poses means holding one frame until Tick ends them.
void Level2Player::EnterFrame() {
  const auto range = stateDic.find(m_state);
  if (range == stateDic.end() || m_curFrame < range->second.second)
    return;
  if (m_state == States::dance) {
    SetState(States::stand1);
  } else if (m_state == States::attack) {
    SetState(States::stand0);
  } else {
    GotoAndPlay(range->second.first);
  }
}

void Level2Player::OnOverlapBegin(engine::Collider2D& other) {
  engine::SceneObject& met = other.Object();
  // In these poses whatever is met loses its circle, ball or not, and costs no life.
  if (m_state == States::dance || m_state == States::hurt0 || m_state == States::hurt1) {
    DisableCircle(met);
    return;
  }
  if (!IsBall(met))
    return;
  DisableCircle(met);
  const float dx = met.GetTransform().Position().x - GetTransform().Position().x;
  const int facing = scaleX();
  // The strike counts only toward the side faced. Facing left (-1), a ball at dx -0.5 is hit away,
  // while one at 0.5, or exactly at 0, hurts.
  if (m_state == States::attack && ((dx < 0.0f && facing < 0) || (dx > 0.0f && facing > 0))) {
    HitBallAway(met, facing);
    return;
  }
  Hurt(dx);
}

// The palm's meeting never costs a life: a ball in front is hit away, measured from the palm or,
// without one, from the character itself.
void Level2Player::OnContactBegin(const engine::Contact2D& contact) {
  if (!contact.otherCollider)
    return;
  engine::SceneObject& met = contact.otherCollider->Object();
  if (!IsBall(met))
    return;
  DisableCircle(met);
  const engine::SceneObject* palm = m_palm.Get();
  const float palmX = palm ? palm->GetTransform().Position().x : GetTransform().Position().x;
  const float dx = met.GetTransform().Position().x - palmX;
  const int facing = scaleX();
  if ((dx < 0.0f && facing < 0) || (dx > 0.0f && facing > 0))
    HitBallAway(met, facing);
  // From behind the ball flies on along its curve, touching nothing more.
}

void Level2Player::HitBallAway(engine::SceneObject& ball, int side) {
  if (auto* basketball = ball.GetComponent<Basketball>()) {
    basketball->HitFly({HIT_FORCE.x * static_cast<float>(side), HIT_FORCE.y});
  } else {
    engine::Log::Warning("Level2Player: '" + ball.Name() + "' has no Basketball to swat");
  }
  if (Level2* level = level2.Get())
    level->HitBall();
}

// Turns the character toward the ball and picks the hurt pose that belongs to the present stance,
// so that Tick can find the way back. The life is taken after the pose and countdown are set.
void Level2Player::Hurt(float dirX) {
  if (m_state == States::stand0 || m_state == States::attack) {
    SetScaleX(dirX < 0.0f ? -1 : 1);
    SetState(States::hurt0);
  } else if (m_state == States::stand1) {
    SetScaleX(dirX < 0.0f ? -1 : 1);
    SetState(States::hurt1);
  }
  time = HURT_TIME;
  SetLife(m_life - 1);
  AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::manHurtSound);
}

void Level2Player::SetLife(int value) {
  m_life = value;
  if (value > 0)
    return;
  if (Level2* level = level2.Get()) {
    level->LevelFailed();
  } else if (Game* g = game.Get()) {
    // Without its level the play still ends, so nothing runs on with the lives gone.
    engine::Log::Warning("Level2Player: lives are gone but there is no level to fail");
    g->GameFailed();
  }
}

ENGINE_FIELDS_OF(Level2Player)

}  // namespace game
