#pragma once
// VideoSystem: the engine module that moves every playing VideoPlayer on once per frame, after
// the scripts' Tick. Players register themselves when they start; engine.Get<VideoSystem>()
// makes it on first use.

#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class VideoPlayer;

class VideoSystem final : public EngineModule {
 public:
  explicit VideoSystem(Engine& engine);

  // Adds a player that has just started; it is dropped once it stops or is destroyed.
  void Track(VideoPlayer& player);
  // Players currently playing.
  std::size_t PlayingCount() const;

  void Update() override;

 private:
  Engine& engine_;
  std::vector<Ref<VideoPlayer>> players_;
};

}  // namespace engine
