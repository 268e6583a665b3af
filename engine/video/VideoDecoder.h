#pragma once
// VideoDecoder: what plays video files on this platform. The desktop decodes them with the FFmpeg
// libraries it finds at run time (FfmpegVideoDecoder); a page hands them to the browser's own
// video element (web/BrowserVideoDecoder). Which one a build has is settled by the sources it
// compiles, not by the callers: VideoSystem asks ForPlatform() once, the first time a player needs
// it, and keeps the decoder for the engine's life.

#include <memory>
#include <string>

#include "engine/video/VideoPlayer.h"

namespace engine {

class VideoStream;

class VideoDecoder {
 public:
  // This platform's decoder; nullptr and the reason in `error` when the machine has none (no
  // FFmpeg libraries, a browser that plays no video).
  static std::unique_ptr<VideoDecoder> ForPlatform(std::string& error);

  virtual ~VideoDecoder() = default;

  // Opens the local file at `path`; nullptr and the reason in `error` when it cannot play. A
  // stream that can loop on its own (the browser's) does so when `loop` asks and never reports
  // its end; the others report their end and the player rewinds them.
  virtual std::unique_ptr<VideoStream> Open(const std::string& path, VideoLoop loop,
                                            std::string& error) = 0;

 protected:
  VideoDecoder() = default;
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;
};

}  // namespace engine
