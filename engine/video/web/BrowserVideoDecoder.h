#pragma once
// BrowserVideoDecoder: a page's VideoDecoder. The browser's own video element decodes (a page
// cannot load FFmpeg); each file opens as a BrowserVideoStream. A browser that plays neither WebM
// nor MP4 has no decoder, and the game shows its videos' places empty, as a desktop without FFmpeg
// does.

#include <memory>
#include <string>

#include "engine/video/VideoDecoder.h"

namespace engine {

class BrowserVideoDecoder final : public VideoDecoder {
 public:
  // True when the page's browser can play WebM or MP4 video.
  static bool BrowserPlaysVideo();

  std::unique_ptr<VideoStream> Open(const std::string& path, VideoLoop loop,
                                    std::string& error) override;
};

}  // namespace engine
