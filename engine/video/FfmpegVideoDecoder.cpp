#include "engine/video/FfmpegVideoDecoder.h"

#include "engine/video/FfmpegLibraries.h"
#include "engine/video/FfmpegVideoStream.h"

namespace engine {

// The desktop decodes with the FFmpeg the program was built against.
std::unique_ptr<VideoDecoder> VideoDecoder::ForPlatform(std::string& error) {
  return FfmpegVideoDecoder::Load(FfmpegLibraries::InstalledFiles(), error);
}

std::unique_ptr<FfmpegVideoDecoder> FfmpegVideoDecoder::Load(
    const std::vector<std::string>& libraries, std::string& error) {
  std::shared_ptr<const FfmpegLibraries> loaded = FfmpegLibraries::Load(libraries, error);
  if (!loaded)
    return nullptr;
  return std::make_unique<FfmpegVideoDecoder>(std::move(loaded));
}

FfmpegVideoDecoder::FfmpegVideoDecoder(std::shared_ptr<const FfmpegLibraries> libraries)
    : libraries_(std::move(libraries)) {}

FfmpegVideoDecoder::~FfmpegVideoDecoder() = default;

std::unique_ptr<VideoStream> FfmpegVideoDecoder::Open(const std::string& path, VideoLoop,
                                                      std::string& error) {
  // Looping is the player's: it rewinds the stream at its end.
  return FfmpegVideoStream::Open(libraries_, path, error);
}

}  // namespace engine
