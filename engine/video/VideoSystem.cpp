#include "engine/video/VideoSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

VideoSystem::VideoSystem(Engine& engine) : VideoSystem(engine, &VideoDecoder::ForPlatform) {}

VideoSystem::VideoSystem(Engine& engine, DecoderLoader load)
    : engine_(engine), load_(std::move(load)) {}

VideoSystem::~VideoSystem() = default;

VideoDecoder* VideoSystem::Decoder() {
  if (!decoderTried_) {
    decoderTried_ = true;
    std::string error;
    decoder_ = load_(error);
    if (!decoder_)
      Log::Error("video: no decoder, videos are not shown: " + error);
  }
  return decoder_.get();
}

void VideoSystem::Track(VideoPlayer& player) {
  // A Stop and Play between two updates finds the old entry still listed; a second one would
  // advance the player's clock twice per frame.
  if (std::find(players_.begin(), players_.end(), &player) == players_.end()) {
    players_.emplace_back(&player);
  }
}

std::size_t VideoSystem::PlayingCount() const {
  return static_cast<std::size_t>(std::count_if(players_.begin(), players_.end(),
                                                [](const auto& p) { return p && p->IsPlaying(); }));
}

void VideoSystem::Update() {
  const Time& time = engine_.GetTime();
  // Event handlers may start or stop players: walk a copy.
  const std::vector<Ref<VideoPlayer>> playing = players_;
  for (const auto& ref : playing) {
    if (VideoPlayer* player = ref.Get(); player && player->IsPlaying()) {
      player->Advance(time.DeltaTime(), time.FrameCount());
    }
  }
  // The sweep runs on the live list, not the copy, so a player that a handler started during the
  // walk stays and gets its first Advance in the next Update.
  std::erase_if(players_, [](const auto& p) { return !p || !p->IsPlaying(); });
}

}  // namespace engine
