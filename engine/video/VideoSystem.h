#pragma once
// VideoSystem: the engine module that moves every playing VideoPlayer on once per frame, after
// the scripts' Tick. Players register themselves when they start; engine.Get<VideoSystem>()
// makes it on first use. It also finds the video decoder (the FFmpeg libraries) the first time a
// player asks for it; without one, videos are not shown and one line says why.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class VideoPlayer;
struct FfmpegLibraries;

class VideoSystem final : public EngineModule {
 public:
  // Decodes with the FFmpeg the program was built against.
  explicit VideoSystem(Engine& engine);
  // Decodes with the shared libraries named (file names the dynamic linker can find).
  VideoSystem(Engine& engine, std::vector<std::string> decoderLibraries);
  ~VideoSystem() override;

  // The decoder, loaded on the first call; nullptr when it cannot be loaded, which logs one error
  // line on the first call only.
  std::shared_ptr<const FfmpegLibraries> Decoder();

  // Adds a player that has just started; it is dropped once it stops or is destroyed.
  void Track(VideoPlayer& player);
  // Players currently playing.
  std::size_t PlayingCount() const;

  void Update() override;

 private:
  Engine& engine_;
  std::vector<std::string> decoderLibraries_;
  std::shared_ptr<const FfmpegLibraries> decoder_;
  bool decoderTried_ = false;
  std::vector<Ref<VideoPlayer>> players_;
};

}  // namespace engine
