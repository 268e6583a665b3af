#include "game/chase/Player.h"
#include "game/audio/AudioClipList.h"
#include "game/audio/AudioManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/chase/ChaseSupport.h"
#include "game/chase/Level1.h"
#include "game/shell/Game.h"

namespace game {

const char* ToString(Player::States state) {
  switch (state) {
    case Player::States::stand:
      return "stand";
    case Player::States::move:
      return "move";
    case Player::States::run:
      return "run";
    case Player::States::jump:
      return "jump";
    case Player::States::fall:
      return "fall";
    case Player::States::hurt:
      return "hurt";
  }
  return "unknown";
}

void Player::OnBegin() {
  game = RunningGame();
  level1 = game ? game->level1.Get() : nullptr;
  stateDic = {{States::stand, {0, 0}},  {States::move, {1, 40}},  {States::run, {41, 53}},
              {States::jump, {54, 54}}, {States::fall, {55, 55}}, {States::hurt, {56, 56}}};
  SetState(m_state);

  const engine::Vec3 local = GetTransform().LocalPosition();
  const float y0 = local.y;
  // Stored directly, so the sorting order keeps its scene value until the first lane change.
  m_roadNum = 1;
  // A start height of -1 gives lanes at -2.2, -1 and 0.2; lane 1 is the scene height.
  roadYList = {y0 - LANE_SPACING, y0, y0 + LANE_SPACING};
  const engine::ViewEdges view = MainViewEdges(GetEngine());
  const bool spyOn = game && game->gameLevel == 0;
  const float x = spyOn ? 0.6f * view.right : 0.2f * view.left;
  GetTransform().SetLocalPosition({x, y0, 0.0f});
}

void Player::SetState(States value) {
  EnterState(*this, m_state, stateDic, value);
  if (value == States::fall || value == States::hurt)
    AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::manHurtSound);
}

void Player::SetRoadNum(int value) {
  if (m_state != States::run)
    return;
  m_roadNum = std::clamp(value, 0, 2);
  if (m_spriteRenderer)
    m_spriteRenderer->sortingOrder = ORDERS[m_roadNum];
  // A collider switched off and on reports what it overlaps afresh, now for the new lane.
  if (auto* collider = GetComponent<engine::BoxCollider2D>()) {
    // m_roadNum must already hold the new lane here, because OnOverlapBegin matches obstacles
    // against it.
    collider->SetEnabled(false);
    collider->SetEnabled(true);
  }
}

void Player::Jump(float y) {
  if (m_state != States::run)
    return;
  speedY = y;
  isJumping = true;
  SetState(States::jump);
  AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::jumpSound);
}

void Player::EnterFrame() {
  const auto range = stateDic.find(m_state);
  if (range == stateDic.end())
    return;
  // Loops the state within its own frames: move goes from 40 back to 1. A state with a single
  // frame, such as jump with 54, just restarts it.
  if (m_curFrame >= range->second[1])
    GotoAndPlay(range->second[0]);
}

void Player::Tick() {
  if (!game || game->IsPause())
    return;
  SpriteClip::Tick();
  if (game->gameLevel != 0) {
    Game1Update();
  } else {
    Game0Update();
  }
}

void Player::Game0Update() {
  const engine::ViewEdges view = MainViewEdges(GetEngine());
  const engine::Vec3 local = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({0.6f * view.right, local.y, 0.0f});
}

void Player::Game1Update() {
  const engine::ViewEdges view = MainViewEdges(GetEngine());
  const float dt = DeltaTime();
  engine::Vec3 local = GetTransform().LocalPosition();

  if (m_state == States::hurt) {
    GetTransform().SetLocalPosition(
        {local.x + FLY_OFF_SPEED * dt, local.y + FLY_OFF_SPEED * dt, 0.0f});
    engine::Vec3 euler = GetTransform().LocalEulerAngles();
    euler.z += FLY_OFF_SPIN * dt;
    GetTransform().SetLocalEulerAngles(euler);
    const engine::Rect bounds = m_spriteRenderer ? m_spriteRenderer->Bounds() : engine::Rect{};
    const bool gone = !m_spriteRenderer || bounds.x > view.right || bounds.y > view.top;
    if (gone) {
      Object().Destroy();
      if (Level1* level = level1.Get()) {
        level->LevelFailed();
      } else {
        // Without its level the play still ends, so nothing runs on after the catch.
        game->GameFailed();
      }
    }
    return;
  }

  // OnBegin measures the lanes before the first Tick.
  ENGINE_ASSERT(roadYList.size() == 3, "the runner ticks before it has begun");
  if (roadYList.size() != 3)
    return;
  const float laneY = roadYList[static_cast<std::size_t>(m_roadNum)];
  float y = local.y;
  if (isJumping) {
    speedY -= GRAVITY * dt;
    y += speedY * dt;
    // Only a falling runner lands: one that jumps while it still glides up into a new lane starts
    // below that lane's height and must rise past it first.
    if (speedY <= 0.0f && y <= laneY) {
      y = laneY;
      isJumping = false;
      // A character that fell during the jump lands without getting up.
      if (m_state == States::jump)
        SetState(States::run);
    }
  } else {
    y += (laneY - y) * LANE_EASE * dt;
  }
  GetTransform().SetLocalPosition({0.2f * view.left, y, 0.0f});
}

void Player::OnOverlapBegin(engine::Collider2D& other) {
  // In lane 2 this matches names that contain obstacle2.
  const std::string marker = "obstacle" + std::to_string(m_roadNum);
  if (other.Object().Name().find(marker) == std::string::npos)
    return;
  // The spy-on street has no lanes: nothing there may knock the character down.
  Level1* level = level1.Get();
  if (!level)
    return;
  SetState(States::fall);
  level->isStand = true;
  StartTask(GetUp());
}

engine::TimedTask Player::GetUp() {
  co_await engine::Wait(GET_UP_TIME);
  SetState(States::run);
  if (Level1* level = level1.Get())
    level->isStand = false;
}

ENGINE_FIELDS_OF(Player)

}  // namespace game
