#pragma once
// VideoSystem: the engine module that moves every playing VideoPlayer on once per frame, after
// the scripts' Tick. Players register themselves when they start; engine.Get<VideoSystem>()
// makes it on first use. It also finds this platform's video decoder (VideoDecoder::ForPlatform:
// FFmpeg on the desktop, the browser in a page) the first time a player asks for it; without
// one, videos are not shown and one line says why.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class VideoDecoder;
class VideoPlayer;

class VideoSystem final : public EngineModule {
 public:
  // Finds a decoder; nullptr and the reason in `error` when there is none.
  using DecoderLoader = std::function<std::unique_ptr<VideoDecoder>(std::string& error)>;

  // Decodes with this platform's decoder.
  explicit VideoSystem(Engine& engine);
  // Decodes with the one `load` gives.
  VideoSystem(Engine& engine, DecoderLoader load);
  ~VideoSystem() override;

  // The decoder, found on the first call; nullptr when there is none, which logs one error line
  // on the first call only.
  VideoDecoder* Decoder();

  // Adds a player that has just started; it is dropped once it stops or is destroyed.
  void Track(VideoPlayer& player);
  // Players currently playing.
  std::size_t PlayingCount() const;

  void Update() override;

 private:
  Engine& engine_;
  DecoderLoader load_;
  std::unique_ptr<VideoDecoder> decoder_;
  bool decoderTried_ = false;
  std::vector<Ref<VideoPlayer>> players_;
};

}  // namespace engine
