/*
 * Hands out one queued touch per frame and turns to Decide only when the queue is empty, so a
 * gesture once begun runs to its release without being reconsidered.
 */
#include "GamePlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace autoplay {

Touch GamePlayer::Next(const Frame& frame) {
  if (!queue_.empty()) {
    Touch t = queue_.front();
    queue_.pop_front();
    return t;
  }
  return Decide(frame);
}

// Only queues the touches. A Decide that calls this returns Next(frame) afterwards, which sends
// the press in this same frame and leaves the release for the next one.
void GamePlayer::Tap(engine::Vec2 at) {
  queue_.push_back({true, at});
  queue_.push_back({false, at});
}

void GamePlayer::Swipe(engine::Vec2 from, engine::Vec2 by) {
  queue_.push_back({true, from});
  queue_.push_back({true, from + by});
  queue_.push_back({false, from + by});
}

engine::Vec2 GamePlayer::ScreenOf(engine::Engine& engine, engine::Vec3 world) {
  const engine::Camera* camera = engine::Camera::Main(engine);
  return camera ? camera->WorldToScreen(world) : engine::Vec2{};
}

std::optional<engine::Vec2> GamePlayer::ScreenPointOf(engine::Engine& engine,
                                                      const ObjectState& o) {
  if (!o.object)
    return std::nullopt;
  return engine.ScreenPointOf(*o.object);
}

double GamePlayer::Reaction(std::mt19937& random, double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random);
}

}  // namespace autoplay
