#include "game/chase/Level.h"
#include "game/audio/AudioClipList.h"
#include "game/audio/AudioManager.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/chase/ChaseSupport.h"
#include "game/chase/HouseManager.h"
#include "game/chase/Obstacle.h"
#include "game/chase/ObstacleManager.h"
#include "game/chase/Player.h"
#include "game/chase/PlayerFly.h"
#include "game/screens/UILevelFailed.h"
#include "game/shell/Game.h"

namespace game {

ENGINE_FIELDS_OF(Level)

bool Level::WarningShown() const {
  return m_warnTips && m_warnTips->ActiveSelf();
}

void Level::OnCreate() {
  game = RunningGame();
  // Man reads this pointer from the game in its OnBegin, so the level has to be registered by
  // then.
  if (game)
    game->level = this;
  house = GetComponent<HouseManager>();
  obstacle = GetComponent<ObstacleManager>();
  if (m_warnTips)
    m_warnTips->SetActive(false);
}

void Level::OnActivate() {
  if (game)
    game->levelScore = 0.0f;
}

void Level::Tick() {
  if (!game || game->IsPause())
    return;
  const float dt = DeltaTime();
  if (!isStand) {
    if (house)
      house->Move(speedRate);
    if (obstacle)
      obstacle->Move(speedRate);
    scoreStepTime += dt;
    if (scoreStepTime >= SCORE_STEP_TIME) {
      scoreStepTime = 0.0f;
      // At speedRate 1 each step adds 0.05, at speedRate 2 it adds 0.1. The street and the score
      // thus speed up together.
      game->levelScore += speedRate * SCORE_PER_STEP;
    }
    changeSpeedTime += dt;
  }
  // One step at the first stop after every SPEED_STEP_TIME seconds of walking.
  if (isStand && changeSpeedTime >= SPEED_STEP_TIME) {
    // The time grows only while walking and is spent only while standing, so the speed never
    // changes in mid-walk. Twelve seconds without a stop still give a single step.
    changeSpeedTime = 0.0f;
    speedRate += SPEED_STEP;
    if (m_player)
      m_player->SetFps(m_player->fps() + FPS_STEP);
    if (m_man) {
      m_man->SetFps(m_man->fps() + FPS_STEP);
      m_man->SetStandBackTimeRate(m_man->standBackTimeRate() - RATE_STEP);
    }
  }
}

// Adapts the level to a state the boss has already taken; it does not set the boss's state itself,
// so callers do that first.
void Level::ManState(Man::States state) {
  switch (state) {
    case Man::States::move:
      isStand = false;
      if (m_player)
        m_player->SetState(Player::States::move);
      if (m_warnTips)
        m_warnTips->SetActive(false);
      // The boss walks on, so the hiding place is reset and released and the runner, switched off
      // for the leap, is shown again.
      if (Obstacle* hiding = curObstacle.Get()) {
        hiding->SetState(Obstacle::States::init);
        curObstacle = nullptr;
        if (m_player)
          m_player->Object().SetActive(true);
      }
      break;
    case Man::States::stand:
      isStand = true;
      if (m_player)
        m_player->SetState(Player::States::stand);
      if (m_warnTips && m_man) {
        engine::Transform& t = m_warnTips->GetTransform();
        const engine::Vec3 p = t.LocalPosition();
        t.SetLocalPosition({m_man->GetTransform().LocalPosition().x, p.y, p.z});
        m_warnTips->SetActive(true);
      }
      break;
    case Man::States::standBack:
      isStand = true;
      if (m_warnTips)
        m_warnTips->SetActive(false);
      break;
    default:
      break;
  }
}

// Any current hiding spares the runner here, as DelayChangeState judges it instead. Otherwise the
// angry state takes the boss out of his timed cycle, which stops these calls and lets Fail run
// once.
void Level::CheckManFoudPlayer() {
  if (curObstacle)
    return;
  if (m_man)
    m_man->SetState(Man::States::standBackAnger);
  Fail();
}

void Level::CreatePlayerFly(Obstacle& pressed) {
  if (curObstacle || !game || game->IsPause())
    return;
  if (m_man && m_man->state() == Man::States::standBack)
    return;
  // Set before the leap starts, so the runner counts as hiding while still in the air and a second
  // press is ignored.
  curObstacle = &pressed;
  if (!m_player)
    return;
  engine::SceneObject& runner = m_player->Object();
  runner.SetActive(false);
  const PlayerFly* source = m_playerFlyTemplate.Get();
  if (!source) {
    engine::Log::Error("Level: no leap template; the hiding is judged at once");
    PlayerFlyOver();
    return;
  }
  const engine::Vec3 from = runner.GetTransform().Position();
  engine::SceneObject& leap =
      engine::SceneObject::Clone(source->Object(), &Object(), {from.x, from.y, 0.0f},
                                 source->Object().GetTransform().EulerAngles());
  // The leap is mirrored when the obstacle lies to the left of the runner.
  if (auto* renderer = leap.GetComponent<engine::SpriteRenderer>())
    renderer->flipX = from.x > pressed.GetTransform().Position().x;
  // Bound before the copy is activated, so the callback is in place when the leap plays. Without
  // it the hiding would not be judged.
  if (auto* clip = leap.GetComponent<PlayerFly>())
    clip->animOverCallback = engine::Callback<void()>::Bind<&Level::PlayerFlyOver>(this);
  leap.SetActive(true);
  AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::flySound);
}

void Level::PlayerFlyOver() {
  // The boss may have walked on and released the hiding place before the leap ended; the stop
  // and the judgement then belong to no hiding place and are left out.
  if (!curObstacle)
    return;
  // Setting the state also restarts the boss's standing time, even if he was standing already.
  if (m_man)
    m_man->SetState(Man::States::stand);
  isStand = true;
  StartTask(DelayChangeState());
}

const Obstacle* Level::NextHidingPlace(bool upper) const {
  // Ahead of the boss: a place he has already passed is no hiding place.
  const engine::SceneObject* boss = m_man ? &m_man->Object() : nullptr;
  if (!boss && m_player)
    boss = &m_player->Object();
  if (!obstacle || !boss)
    return nullptr;
  const float bossX = boss->GetTransform().Position().x;
  const auto& row = upper ? obstacle->UpObstacles() : obstacle->DownObstacles();
  const Obstacle* nearest = nullptr;
  float nearestX = 0.0f;
  for (const auto& ref : row) {
    const Obstacle* o = ref.Get();
    if (!o || !o->Object().ActiveInHierarchy())
      continue;
    const float x = o->GetTransform().Position().x;
    if (x >= bossX && (!nearest || x < nearestX)) {
      nearest = o;
      nearestX = x;
    }
  }
  return nearest;
}

engine::TimedTask Level::DelayChangeState() {
  co_await engine::Wait(JUDGE_DELAY);
  // Looked up again after the wait, because the boss may have walked on and released the hiding
  // place meanwhile.
  Obstacle* hiding = curObstacle.Get();
  if (!hiding)
    co_return;
  hiding->SetState(Obstacle::States::anim);
  if (m_man)
    m_man->SetState(Man::States::standBack);
  // He looks back now as surely as when his own clock turns him: the warning is over.
  ManState(Man::States::standBack);
  // Only an obstacle of type right that stands further right than the boss saves the runner: x 4
  // against a boss at -5 lets the play go on. The same type level with him or behind him fails, as
  // does any other type.
  if (hiding->type() == Obstacle::Types::right) {
    const float bossX = m_man ? m_man->GetTransform().Position().x : 0.0f;
    if (hiding->GetTransform().Position().x > bossX)
      co_return;
    if (m_man)
      m_man->SetState(Man::States::standAnger);
  }
  Fail();
  AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::manHurtSound);
}

void Level::Fail() {
  if (Game* g = game.Get())
    UILevelFailed::FailLevel(*this, *g, GAME_INDEX, FAILED_SCREEN_DELAY, m_levelFailedUI);
}

}  // namespace game
