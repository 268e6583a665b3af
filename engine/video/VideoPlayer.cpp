#include "engine/video/VideoPlayer.h"
#include "engine/core/ComponentFields.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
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
  std::shared_ptr<const FfmpegLibraries> decoder = GetEngine().Get<VideoSystem>().Decoder();
  if (!decoder) {
    // The video system has said once that there is no decoder; a line per play would add nothing.
    stream_.reset();
    failed_ = true;
    return;
  }
  std::string error;
  stream_ = VideoStream::Open(std::move(decoder), url_, error);
  if (!stream_) {
    Fail(error);
    return;
  }
  if (!texture_ || texture_->Width() != stream_->Width() ||
      texture_->Height() != stream_->Height()) {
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

void VideoPlayer::Advance(double seconds, std::uint64_t frame) {
  // A play started during this frame (before the update) has seen none of the frame's time.
  if (frame > startFrame_)
    clock_ += seconds;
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
