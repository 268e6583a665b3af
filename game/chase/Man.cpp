#include "game/chase/Man.h"
#include "game/audio/AudioClipList.h"
#include "game/audio/AudioManager.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/Collider2D.h"
#include "game/chase/ChaseSupport.h"
#include "game/chase/Level.h"
#include "game/chase/Level1.h"
#include "game/chase/ObstacleSprite.h"
#include "game/shell/Game.h"

namespace game {

const char* ToString(Man::States state) {
  switch (state) {
    case Man::States::stand:
      return "stand";
    case Man::States::standBack:
      return "standBack";
    case Man::States::standBackAnger:
      return "standBackAnger";
    case Man::States::move:
      return "move";
    case Man::States::standAnger:
      return "standAnger";
    case Man::States::run:
      return "run";
    case Man::States::attack:
      return "attack";
  }
  return "unknown";
}

void Man::OnBegin() {
  game = RunningGame();
  level = game ? game->level.Get() : nullptr;
  level1 = game ? game->level1.Get() : nullptr;
  // First and last frame of each state, both inclusive. This must be filled before SetState below,
  // which falls back to frame 0 for a state without an entry.
  stateDic = {{States::stand, {0, 0}},          {States::standBack, {1, 1}},
              {States::standBackAnger, {2, 2}}, {States::move, {3, 42}},
              {States::standAnger, {43, 43}},   {States::run, {44, 56}},
              {States::attack, {57, 62}}};
  SetState(m_state);
  SetRanTime();
  const engine::ViewEdges view = MainViewEdges(GetEngine());
  const engine::Vec3 local = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({0.8f * view.left, local.y, local.z});
}

void Man::SetState(States value) {
  EnterState(*this, m_state, stateDic, value);
  SetRanTime();
  if (value == States::attack)
    AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::attackSound);
  if (value == States::standBackAnger)
    AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::manAngerSound);
}

// Only the three states of the cycle have a time. The others leave the old value, which
// Game0Update does not count down for them.
void Man::SetRanTime() {
  switch (m_state) {
    case States::stand:
      time = STAND_TIME * m_standBackTimeRate;
      break;
    case States::standBack:
      time = STAND_BACK_TIME;
      break;
    case States::move:
      time = GetRandom().Range(MIN_MOVE_TIME, MAX_MOVE_TIME);
      break;
    default:
      break;
  }
}

void Man::SetStandBackTimeRate(float value) {
  // The lower bound keeps the warning stand from shrinking to nothing, however often Level takes
  // off another step.
  m_standBackTimeRate = std::max(value, MIN_STAND_BACK_TIME_RATE);
}

void Man::Move(float speed) {
  const engine::Vec3 local = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({local.x + speed * DeltaTime(), local.y, 0.0f});
}

void Man::Tick() {
  if (!game || game->IsPause())
    return;
  const auto range = stateDic.find(m_state);
  // Tested before the base Tick advances the clip. A finished attack first changes state, to
  // standAnger once the escape is lost and to run otherwise, so the restart below already uses the
  // new state's first frame.
  if (range != stateDic.end() && m_curFrame >= range->second[1]) {
    if (m_state == States::attack) {
      const Level1* escape = level1.Get();
      SetState(escape && escape->isGameOver() ? States::standAnger : States::run);
    }
    GotoAndPlay(stateDic[m_state][0]);
  }
  SpriteClip::Tick();
  // In escape the level moves the boss; only the spy-on cycle is his own.
  if (game->gameLevel == 0)
    Game0Update();
}

// The boss's state is changed before Level hears of it, because ManState and the press handling
// rely on the state he is in now.
void Man::Game0Update() {
  const float dt = DeltaTime();
  Level* spyOn = level.Get();
  switch (m_state) {
    case States::move:
      time -= dt;
      if (time <= 0.0f) {
        SetState(States::stand);
        if (spyOn)
          spyOn->ManState(States::stand);
        AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::warnSound);
      }
      break;
    case States::stand:
      time -= dt;
      if (time <= 0.0f) {
        SetState(States::standBack);
        if (spyOn)
          spyOn->ManState(States::standBack);
      }
      break;
    case States::standBack:
      time -= dt;
      if (time <= 0.0f) {
        SetState(States::move);
        if (spyOn)
          spyOn->ManState(States::move);
      } else if (time <= CHECK_TIME && spyOn) {
        // Called on each frame of the last CHECK_TIME seconds of the look back, until the runner
        // is found and the state changes to standBackAnger, or the time runs out.
        spyOn->CheckManFoudPlayer();
      }
      break;
    default:
      break;
  }
  // Places him at 60 percent of the view's left edge on every frame and in every state, so he
  // follows a change of the view's shape. With an edge at -8.89 he stands at about -5.33,
  // replacing the 80 percent set in OnBegin.
  const engine::ViewEdges view = MainViewEdges(GetEngine());
  const engine::Vec3 local = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({0.6f * view.left, local.y, local.z});
}

void Man::OnOverlapBegin(engine::Collider2D& other) {
  const std::string& name = other.Object().Name();
  // Obstacle parts are known by name alone, so anything without this text in its name is passed
  // by.
  if (name.find("obstacle1hit") == std::string::npos)
    return;
  SetState(States::attack);
  if (auto* part = other.Object().GetComponent<ObstacleSprite>())
    part->AddFlyObj();
  // A 3 anywhere in the name adds this sound to the attack sound that SetState has already
  // started.
  if (name.find('3') != std::string::npos)
    AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::dogHurtSound, DOG_HURT_VOLUME);
}

ENGINE_FIELDS_OF(Man)

}  // namespace game
