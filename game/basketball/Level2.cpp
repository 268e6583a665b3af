#include "game/basketball/Level2.h"

#include <cmath>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioClipList.h"
#include "game/audio/AudioManager.h"
#include "game/basketball/Basketball.h"
#include "game/basketball/Level2Player.h"
#include "game/screens/UILevelFailed.h"
#include "game/screens/UITips.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {
namespace {}  // namespace

void Level2::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
  if (Game* g = game.Get()) {
    g->level2 = this;
  } else {
    engine::Log::Warning("Level2: no game controller; the level will not run");
  }
}

void Level2::OnActivate() {
  if (Game* g = game.Get())
    g->levelScore = 0.0f;
  time = FIRST_THROW_DELAY;
}

void Level2::Tick() {
  using engine::GestureRecognizer;
  // Swipes are looked for only in the front mode: in the back mode the held press aims, however
  // far it moves.
  GestureRecognizer::Thresholds thresholds{GestureRecognizer::Axis::Horizontal};
  if (type == Types::front)
    thresholds.swipeDistance = SWIPE_PIXELS;
  const GestureRecognizer::Frame& input = gestures_.Read(GetPointer(), thresholds);
  if (type == Types::front) {
    CheckFontKeyDown(input);
  } else {
    CheckBackKeyDown(input);
  }
  const Game* g = game.Get();
  if (g && !g->IsPause())
    TimerToAddBall();
}

void Level2::CheckFontKeyDown(const engine::GestureRecognizer::Frame& input) {
  // The swipe has used the press up, even one the character cannot act on.
  if (input.swipe == 0)
    return;
  Level2Player* player = m_player.Get();
  if (!player || player->state() != Level2Player::States::stand0)
    return;
  player->SetScaleX(input.swipe);
  player->SetState(Level2Player::States::attack);
  AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::flySound);
}

void Level2::CheckBackKeyDown(const engine::GestureRecognizer::Frame& input) {
  Level2Player* player = m_player.Get();
  if (!input.holding || !player || player->state() != Level2Player::States::stand1)
    return;
  const engine::Camera* camera = engine::Camera::Main(GetEngine());
  if (!camera)
    return;
  const engine::Vec2 p = camera->ScreenToWorld(input.position).xy();
  const float dx = p.x - player->GetTransform().Position().x;
  if (dx < 0.0f && player->scaleX() > 0) {
    player->SetScaleX(-1);
  } else if (dx > 0.0f && player->scaleX() < 0) {
    player->SetScaleX(1);
  }
  player->RotationHand(p);
}

void Level2::TimerToAddBall() {
  time -= DeltaTime();
  if (time > 0.0f)
    return;
  Level2Player* player = m_player.Get();
  if (hitNum < HITS_PER_MODE) {
    time = GetRandom().Range(THROW_INTERVAL_MIN, THROW_INTERVAL_MAX);
    if (!player)
      return;
    const float drop = type == Types::front ? 0.8f : GetRandom().Range(0.5f, 2.0f);
    AddBall(player->GetTransform().Position().xy() - engine::Vec2{0.0f, drop});
    return;
  }
  if (type == Types::back) {
    type = Types::front;
    if (player)
      player->SetState(Level2Player::States::stand0);
  } else {
    type = Types::back;
    if (player)
      player->SetState(Level2Player::States::dance);
    if (auto* store = GetEngine().Find<engine::SettingsStore>()) {
      if (store->GetInt(BACK_TIP_KEY, 0) == 0) {
        if (!store->SetInt(BACK_TIP_KEY, 1))
          engine::Log::Info(
              "Level2: that the back-mode tip was shown is not in the settings "
              "file yet");
        StartTask(DelayShowTip());
      }
    }
  }
  time = AFTER_HIT_DELAY;
  hitNum = 0;
}

void Level2::AddBall(engine::Vec2 target) {
  Basketball* ballTemplate = m_basketballTemplate.Get();
  if (!ballTemplate) {
    engine::Log::Error("Level2: no ball template to throw");
    return;
  }
  float right = 8.9f;
  float bottom = -5.0f;
  if (const engine::Camera* camera = engine::Camera::Main(GetEngine())) {
    const engine::ViewEdges edges = camera->Edges();
    right = edges.right;
    bottom = edges.bottom;
  }
  const int side = GetRandom().Range(0, 2);
  // The view is centred on x = 0, so the left corner mirrors the right one.
  const float x = side == 0 ? right + 2.0f : -(right + 2.0f);
  engine::SceneObject& ballObject = engine::SceneObject::Clone(
      ballTemplate->Object(), &Object(), {x, bottom + 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  // Lets the template stay inactive in the scene while its copies fly.
  ballObject.SetActive(true);
  auto* ball = ballObject.GetComponent<Basketball>();
  if (!ball)
    return;
  // Comes after the clone has been placed, because the curve starts at the ball's current
  // position.
  ball->SetTargetPos(target);
  const float score = game ? game->levelScore : 0.0f;
  // The cast drops the fraction, so speed rises by 0.001 for every 4 points: a score of 10 gives n
  // = 2 and 0.006. From 24 points on SetSpeed holds it at its limit of 0.01.
  const int n = static_cast<int>(score * 0.25f);
  ball->SetSpeed(Basketball::DEFAULT_SPEED + 0.001f * static_cast<float>(n));
}

std::optional<engine::Vec3> Level2::PlayerPosition() const {
  if (const Level2Player* player = m_player.Get())
    return player->GetTransform().Position();
  return std::nullopt;
}

void Level2::HitBall() {
  time = AFTER_HIT_DELAY;
  hitNum += 1;
  if (Game* g = game.Get())
    g->levelScore += 1.0f;
  AudioManager::PlayEffectAtCamera(GetEngine(), &AudioClipList::attackSound);
}

void Level2::LevelFailed() {
  if (Game* g = game.Get())
    UILevelFailed::FailLevel(*this, *g, GAME_INDEX, FAILED_SCREEN_DELAY, m_levelFailedUI);
}

engine::TimedTask Level2::DelayShowTip() {
  co_await engine::Wait(BACK_TIP_DELAY);
  // Checked after the wait, since the panel may be gone by then; in that case the tip is skipped.
  if (UITips* tips = m_tipsUI.Get()) {
    tips->Object().SetActive(true);
    tips->ChangeTip(GAME_INDEX, 1);
  }
}

ENGINE_FIELDS_OF(Level2)

}  // namespace game
