#pragma once
// VideoPlayer: a component that plays a local video file into a texture, which an interface
// image (RawImage) shows. Pictures keep pace with game time (scaled): each frame the picture whose
// time has come is shown, late ones are skipped, and one frame converts one picture at most. The
// sound of a video is not played.
//
// The target texture is made when the file opens and takes the video's size as soon as the
// decoder knows it (at once on the desktop, with the first picture in a page); it is kept for
// later plays and shared with whoever shows it. A file that is not a video logs one error
// line; the player then reads as not playing, with HasFailed() set.

#include <memory>
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"

namespace engine {

class Texture;
class VideoStream;
class VideoSystem;

// Whether a video starts over at its end.
enum class VideoLoop { Once, Loop };

class VideoPlayer final : public Component {
  ENGINE_COMPONENT(VideoPlayer)
  ENGINE_FIELDS

 public:
  VideoPlayer();
  // A copy takes the address and loop setting; it has its own texture and is not playing.
  VideoPlayer(const VideoPlayer& other);
  ~VideoPlayer() override;

  // The local path of the file; takes effect at the next Play.
  void SetUrl(std::string url) { url_ = std::move(url); }
  const std::string& Url() const { return url_; }
  void SetLooping(VideoLoop loop) { loop_ = loop; }
  bool IsLooping() const { return loop_ == VideoLoop::Loop; }

  // Opens the file and plays it from the start; nothing happens when it is already playing. The
  // file opens at once; its first picture appears in the texture during this frame's update on
  // the desktop, a few frames later in a page (the browser decodes beside the game).
  void Play();
  // Stops and closes the file; the texture keeps the last picture.
  void Stop();
  bool IsPlaying() const { return stream_ != nullptr; }

  // The first picture of the current play is in the texture.
  bool HasStarted() const { return started_; }
  // The last play ran to the end of the video (never set while looping).
  bool HasEnded() const { return ended_; }
  // The last Play could not open or decode the file (logged).
  bool HasFailed() const { return failed_; }
  // Seconds of the current pass played so far (in a page, whose browser loops a video by itself,
  // of game time since the play started).
  double PlaybackTime() const { return clock_; }

  // The picture; nullptr until a video has opened.
  const std::shared_ptr<Texture>& TargetTexture() const { return texture_; }

  // Fired when the first picture of a play is in the texture, and when a play reaches its end.
  Event<VideoPlayer&> started;
  Event<VideoPlayer&> ended;

  template <class V>
  void Fields(V& v) {
    v("url", url_);
    v("playing", IsPlaying());
    v("looping", IsLooping());
  }

 protected:
  void OnDeactivate() override;

 private:
  friend class VideoSystem;
  // Called by VideoSystem once per frame while playing.
  void Advance(double seconds, std::uint64_t frame);
  void Fail(const std::string& reason);
  // Gives the texture the stream's size once the stream knows it; false (failed) without memory.
  bool FitTexture();

  std::string url_;
  VideoLoop loop_ = VideoLoop::Once;
  std::unique_ptr<VideoStream> stream_;
  std::shared_ptr<Texture> texture_;
  double clock_ = 0.0;
  std::uint64_t startFrame_ = 0;
  bool started_ = false;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace engine
