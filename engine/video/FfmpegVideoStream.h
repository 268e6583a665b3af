#pragma once
// FfmpegVideoStream: a video file decoded with FFmpeg, picture by picture, into RGBA textures:
// the desktop's VideoStream. FFmpeg stays in the source, reached through the libraries
// FfmpegVideoDecoder loaded when the first video opened.

#include <memory>
#include <string>

#include "engine/video/VideoStream.h"

namespace engine {

struct FfmpegLibraries;

class FfmpegVideoStream final : public VideoStream {
 public:
  // Opens the file and its decoder with the FFmpeg functions given; nullptr and the reason in
  // `error` when it is not a video.
  static std::unique_ptr<FfmpegVideoStream> Open(std::shared_ptr<const FfmpegLibraries> libraries,
                                                 const std::string& path, std::string& error);
  ~FfmpegVideoStream() override;

  int Width() const override;
  int Height() const override;

  // Pictures whose time has come are decoded (a few at most per call, so a long stall cannot hold
  // up a frame) and only the latest of them is converted into `target`.
  Presented Present(double clock, Texture& target) override;

  double EndTime() const override;
  [[nodiscard]] bool Rewind() override;

 private:
  struct State;
  explicit FfmpegVideoStream(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace engine
