#pragma once
// UICoinFlyAnim: the coins of a granted reward. Its coins appear one by one, 0.1 s apart, wait a
// second, then fly to a target (the coin counter), each vanishing once it is close; when none is
// left the animation hides itself and runs its end action once.

#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/core/Vec.h"

namespace engine {
class SceneObject;
}

namespace game {

class UICoinFlyAnim : public engine::SceneScript {
  ENGINE_COMPONENT(UICoinFlyAnim)
  ENGINE_FIELDS
 public:
  using Action = engine::Callback<void()>;

  static constexpr float COIN_INTERVAL = 0.1f;  // seconds between two coins appearing
  static constexpr float HOLD_TIME = 1.0f;      // seconds from the last coin to the flight
  // Each frame a coin covers FLIGHT_RATE x frame time of its remaining distance, and vanishes
  // once that step is at most ARRIVE_STEP on both axes.
  static constexpr float FLIGHT_RATE = 5.0f;
  static constexpr float ARRIVE_STEP = 2.0f;

  // The world point the coins fly to.
  void SetTargetPos(engine::Vec2 endPos);
  // Shows the animation from its start, also when it is playing already (a second reward gets
  // all its coins); `playOverCallback` runs once when it ends, in place of any earlier one.
  void Play(Action playOverCallback);
  // Hides the animation and drops its end action: the screen it pays for has gone.
  void Stop();

  // Scene fields: the parent of the coins, and the coins.
  engine::Ref<engine::SceneObject> m_listContent;
  std::vector<engine::Ref<engine::SceneObject>> m_coinList;

  // Each coin's local position when the animation was created.
  std::vector<engine::Vec2> startPosList;
  // Where the coins fly, in m_listContent's coordinates.
  engine::Vec2 targetPos;
  // Coins shown so far.
  int num = 0;
  // The phase timer, seconds.
  float delayTime = 0.0f;
  Action callback;

  template <class V>
  void Fields(V& v) {
    v("num", num);
    v("delayTime", delayTime);
    v("coinsShown", CoinsShown());
    v("m_listContent", m_listContent);
    v("m_coinList", m_coinList);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void Tick() override;

 private:
  int CoinCount() const { return static_cast<int>(m_coinList.size()); }
  int CoinsShown() const;
  // Every coin back at its place and hidden, the phases from the start.
  void Rewind();
  // Moves every shown coin one step; returns how many were shown before the step.
  int FlyShownCoins(float dt);
};

}  // namespace game
