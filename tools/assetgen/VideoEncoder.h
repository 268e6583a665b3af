#pragma once
// VideoEncoder: feeds drawn frames to the ffmpeg program through a pipe and gets a small H.264
// MP4 back. ffmpeg runs without a shell (its arguments are passed as they are), single-threaded
// and with bit-exact flags, so the same frames always give the same file.

#include <sys/types.h>

#include <filesystem>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

class VideoEncoder {
 public:
  VideoEncoder(int width, int height, int fps);
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Starts ffmpeg writing an MP4 to `path`; false (with a log line) when it cannot start.
  [[nodiscard]] bool Open(const std::filesystem::path& path);
  // Sends one opaque frame of the encoder's size.
  [[nodiscard]] bool AddFrame(const Canvas& frame);
  // Ends the stream and waits; true when ffmpeg finished without error.
  [[nodiscard]] bool Close();

 private:
  int width_, height_, fps_;
  int pipe_ = -1;
  pid_t child_ = -1;
};

}  // namespace assetgen
