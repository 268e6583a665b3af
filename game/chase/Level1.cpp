#include "game/chase/Level1.h"

#include <cmath>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/chase/ChaseSupport.h"
#include "game/chase/HouseManager.h"
#include "game/chase/Man.h"
#include "game/chase/Player.h"
#include "game/chase/RunObstacleManager.h"
#include "game/screens/UILevelFailed.h"
#include "game/shell/Game.h"

namespace game {

ENGINE_FIELDS_OF(Level1)

void Level1::OnCreate() {
  game = RunningGame();
  if (game)
    game->level1 = this;
  house = GetComponent<HouseManager>();
  obstacle_ = GetComponent<RunObstacleManager>();
  // The boss keeps pace with the view's shape: with the view centred on the origin, the top-left
  // corner's |x / y| is its width-to-height ratio.
  const engine::ViewEdges view = MainViewEdges(GetEngine());
  // In a 16 : 9 view the factor is about 1.78, so 1.2 becomes about 2.13. The test avoids a
  // division by zero.
  if (view.top != 0.0f)
    manSpeed *= std::fabs(view.left / view.top);
  isGameOver_ = false;
}

void Level1::OnActivate() {
  if (game)
    game->levelScore = 0.0f;
}

void Level1::ReadInput() {
  using engine::GestureRecognizer;
  GestureRecognizer::Thresholds thresholds{GestureRecognizer::Axis::Vertical, TAP_SLOP};
  // Without a runner no swipe is looked for, so nothing uses the press up before its release.
  if (m_player)
    thresholds.swipeDistance = SWIPE_DISTANCE;
  const GestureRecognizer::Frame& input = gestures_.Read(GetPointer(), thresholds);
  if (!m_player)
    return;
  if (input.tap)
    m_player->Jump(JUMP_SPEED);
  // Up (+1) moves to the lane above.
  if (input.swipe != 0)
    m_player->SetRoadNum(m_player->roadNum() + input.swipe);
}

void Level1::Tick() {
  // The pointer is read even while paused: the press that closes the tips panel counts.
  ReadInput();
  if (!game || game->IsPause() || isTips || isGameOver_)
    return;
  if (isStand) {
    if (m_man)
      m_man->Move(manSpeed);
    return;
  }
  const float dt = DeltaTime();
  const float speed = -STREET_SPEED * speedRate;
  if (house)
    house->Move(speed);
  if (obstacle_)
    obstacle_->Move(speed);
  scoreStepTime += dt;
  if (scoreStepTime >= SCORE_STEP_TIME) {
    scoreStepTime = 0.0f;
    game->levelScore += speedRate * SCORE_PER_STEP;
  }
  if (m_man && m_player && m_player->state() == Player::States::run) {
    const float gap =
        m_man->GetTransform().LocalPosition().x - m_player->GetTransform().LocalPosition().x;
    if (std::fabs(gap) < CATCH_DISTANCE) {
      m_man->SetState(Man::States::attack);
      m_player->SetState(Player::States::hurt);
      isGameOver_ = true;
      // The play is lost at the catch: the best is kept now, not when the fly-off ends, so a
      // player who leaves during the fly-off (home, Esc, closing the window) keeps it.
      caughtResult_ = game->RecordResult(GAME_INDEX);
    }
  }
  changeSpeedTime += dt;
  if (changeSpeedTime >= SPEED_STEP_TIME) {
    changeSpeedTime = 0.0f;
    speedRate += SPEED_STEP;
    if (m_player)
      m_player->SetFps(m_player->fps() + FPS_STEP);
    if (m_man)
      m_man->SetFps(m_man->fps() + FPS_STEP);
  }
}

void Level1::LevelFailed() {
  if (Game* g = game.Get())
    UILevelFailed::FailLevel(*this, *g, GAME_INDEX, FAILED_SCREEN_DELAY, m_levelFailedUI,
                             caughtResult_);
}

}  // namespace game
