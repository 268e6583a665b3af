#include "game/screens/UICoinFlyAnim.h"

#include <cmath>
#include <utility>

#include "engine/core/ComponentFields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game {

void UICoinFlyAnim::OnCreate() {
  startPosList.clear();
  for (const auto& coin : m_coinList) {
    const engine::SceneObject* object = coin.Get();
    const engine::Vec3 p = object ? object->GetTransform().LocalPosition() : engine::Vec3{};
    // A missing coin still gets an entry, at zero, so that startPosList and m_coinList share their
    // indexes.
    startPosList.push_back({p.x, p.y});
  }
}

void UICoinFlyAnim::OnActivate() {
  Rewind();
}

void UICoinFlyAnim::Rewind() {
  num = 0;
  delayTime = 0.0f;
  // Before its first activation nothing was recorded, and nothing has moved yet either.
  for (std::size_t i = 0; i < m_coinList.size() && i < startPosList.size(); ++i) {
    if (engine::SceneObject* coin = m_coinList[i].Get()) {
      coin->GetTransform().SetLocalPosition({startPosList[i].x, startPosList[i].y, 0.0f});
      coin->SetActive(false);
    }
  }
}

void UICoinFlyAnim::SetTargetPos(engine::Vec2 endPos) {
  const engine::SceneObject* content = m_listContent.Get();
  if (!content) {
    targetPos = endPos;
    return;
  }
  // The coins are moved by local position, so the world point has to be brought into their
  // parent's space first.
  const engine::Vec3 local = content->GetTransform().InverseTransformPoint({endPos.x, endPos.y, 0});
  targetPos = {local.x, local.y};
}

void UICoinFlyAnim::Play(Action playOverCallback) {
  // Activation rewinds a hidden animation; one already on screen is rewound here.
  if (Object().ActiveSelf())
    Rewind();
  Object().SetActive(true);
  callback = std::move(playOverCallback);
}

void UICoinFlyAnim::Stop() {
  callback = Action{};
  Object().SetActive(false);
}

void UICoinFlyAnim::Tick() {
  const float dt = DeltaTime();
  if (num < CoinCount()) {
    delayTime += dt;
    if (delayTime >= COIN_INTERVAL) {
      // Reset after the last coin too, so the hold phase starts counting from 0.
      delayTime = 0.0f;
      if (engine::SceneObject* coin = m_coinList[static_cast<std::size_t>(num)].Get())
        coin->SetActive(true);
      ++num;
    }
    return;
  }
  if (delayTime < HOLD_TIME) {
    delayTime += dt;
    return;
  }
  // The count is from before the step, so the frame that hides the last coin still returns here
  // and the end comes on the next tick.
  if (FlyShownCoins(dt) > 0)
    return;
  Object().SetActive(false);
  // Taken out first: the end action may play the animation again with a new one.
  Action done = std::exchange(callback, Action{});
  if (done)
    done();
}

int UICoinFlyAnim::FlyShownCoins(float dt) {
  int shown = 0;
  for (const auto& ref : m_coinList) {
    engine::SceneObject* coin = ref.Get();
    if (!coin || !coin->ActiveSelf())
      continue;
    ++shown;
    engine::Transform& transform = coin->GetTransform();
    const engine::Vec3 p = transform.LocalPosition();
    // d is the step for a hundredth of a second, scaled to the frame time below. A coin 200 units
    // away gets d = 10 and moves 20 units in a 0.02 s frame. Testing d rather than the real step
    // makes a coin vanish within 2 / 0.05 = 40 units on both axes at any frame rate.
    const engine::Vec2 d = (targetPos - engine::Vec2{p.x, p.y}) * (FLIGHT_RATE / 100.0f);
    const engine::Vec2 next = engine::Vec2{p.x, p.y} + d * (dt * 100.0f);
    transform.SetLocalPosition({next.x, next.y, p.z});
    if (std::abs(d.x) <= ARRIVE_STEP && std::abs(d.y) <= ARRIVE_STEP)
      coin->SetActive(false);
  }
  return shown;
}

int UICoinFlyAnim::CoinsShown() const {
  int shown = 0;
  for (const auto& ref : m_coinList) {
    if (const engine::SceneObject* coin = ref.Get(); coin && coin->ActiveSelf())
      ++shown;
  }
  return shown;
}

ENGINE_FIELDS_OF(UICoinFlyAnim)

}  // namespace game
