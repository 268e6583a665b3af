#include "engine/video/VideoPlayer.h"
#include "engine/core/ComponentFields.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoStream.h"
#include "engine/video/VideoSystem.h"

namespace engine {

VideoPlayer::VideoPlayer() = default;

VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other), url_(other.url_), loop_(other.loop_) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Play() {
  if (IsPlaying())
    return;
  if (!IsCreated() || !IsActiveAndEnabled()) {
    Log::Warning("video '" + url_ + "': cannot play on an inactive object");
    return;
  }
  started_ = false;
  ended_ = false;
  failed_ = false;
  clock_ = 0.0;
  if (url_.empty()) {
    Fail("no file to play");
    return;
  }
  VideoDecoder* decoder = GetEngine().Get<VideoSystem>().Decoder();
  if (!decoder) {
    // The video system has said once that there is no decoder; a line per play would add nothing.
    stream_.reset();
    failed_ = true;
    return;
  }
  std::string error;
  stream_ = decoder->Open(url_, loop_, error);
  if (!stream_) {
    Fail(error);
    return;
  }
  if (!texture_ || (stream_->Width() > 0 && (texture_->Width() != stream_->Width() ||
                                             texture_->Height() != stream_->Height()))) {
    texture_ = Texture::Create(stream_->Width(), stream_->Height());
    texture_->name = url_;
  }
  startFrame_ = GetEngine().GetTime().FrameCount();
  GetEngine().Get<VideoSystem>().Track(*this);
}

void VideoPlayer::Stop() {
  stream_.reset();
}

void VideoPlayer::Fail(const std::string& reason) {
  Log::Error("video '" + url_ + "': " + reason);
  stream_.reset();
  failed_ = true;
}

bool VideoPlayer::FitTexture() {
  const int width = stream_->Width();
  const int height = stream_->Height();
  if (width <= 0 || height <= 0 || (texture_->Width() == width && texture_->Height() == height))
    return true;
  // The same texture takes the size, so whoever shows it keeps showing it.
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  Texture::PixelBuffer pixels(static_cast<Rgba*>(std::calloc(count, sizeof(Rgba))));
  if (!pixels || !texture_->Replace(width, height, std::move(pixels))) {
    Fail("no memory for pictures of " + std::to_string(width) + " x " + std::to_string(height));
    return false;
  }
  return true;
}

void VideoPlayer::Advance(double seconds, std::uint64_t frame) {
  // A play started during this frame (before the update) has seen none of the frame's time.
  if (frame > startFrame_)
    clock_ += seconds;
  if (!FitTexture())
    return;
  VideoStream::Presented shown = stream_->Present(clock_, *texture_);
  if (!shown.error.empty()) {
    Fail(shown.error);
    return;
  }
  if (shown.converted) {
    texture_->Apply();
    if (!started_) {
      started_ = true;
      started.Invoke(*this);
      // A handler may have stopped the player.
      if (!stream_)
        return;
    }
  }
  if (!shown.ended)
    return;
  if (!started_) {
    Fail("holds no pictures");
    return;
  }
  if (loop_ == VideoLoop::Loop) {
    clock_ = std::max(0.0, clock_ - stream_->EndTime());
    if (!stream_->Rewind()) {
      Fail("cannot loop");
      return;
    }
    // The first picture of the new pass shows now unless this frame already converted one.
    if (!shown.converted) {
      shown = stream_->Present(clock_, *texture_);
      if (!shown.error.empty()) {
        Fail(shown.error);
        return;
      }
      if (shown.converted)
        texture_->Apply();
    }
    return;
  }
  stream_.reset();
  ended_ = true;
  ended.Invoke(*this);
}

ENGINE_FIELDS_OF(VideoPlayer)

void VideoPlayer::OnDeactivate() {
  Stop();
}

}  // namespace engine
