#include "engine/video/web/BrowserVideoDecoder.h"

#include <emscripten.h>

#include "engine/video/web/BrowserVideoStream.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, PagePlaysVideo, (), {
  if (typeof document === 'undefined')
    return 0;
  var probe = document.createElement('video');
  return probe.canPlayType && (probe.canPlayType('video/webm') || probe.canPlayType('video/mp4'))
      ? 1 : 0;
});
// clang-format on

}  // namespace

// A page decodes with the browser.
std::unique_ptr<VideoDecoder> VideoDecoder::ForPlatform(std::string& error) {
  if (!BrowserVideoDecoder::BrowserPlaysVideo()) {
    error = "this browser plays neither WebM nor MP4 video";
    return nullptr;
  }
  return std::make_unique<BrowserVideoDecoder>();
}

bool BrowserVideoDecoder::BrowserPlaysVideo() {
  return PagePlaysVideo() != 0;
}

std::unique_ptr<VideoStream> BrowserVideoDecoder::Open(const std::string& path, VideoLoop loop,
                                                       std::string& error) {
  return BrowserVideoStream::Open(path, loop, error);
}

}  // namespace engine
