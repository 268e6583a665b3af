#include "engine/video/FfmpegLibraries.h"

#include <array>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/SharedLibraries.h"

namespace engine {
namespace {

std::shared_ptr<const FfmpegLibraries> Open(const std::vector<std::string>& files,
                                            std::string& error) {
  std::optional<SharedLibraries> libraries = SharedLibraries::Open(files, error);
  if (!libraries)
    return nullptr;
  auto av = std::make_shared<FfmpegLibraries>();
#define RESOLVE_SYMBOL(name) libraries->Find(#name, av->name)
  RESOLVE_SYMBOL(av_log_set_level);
  RESOLVE_SYMBOL(av_strerror);
  RESOLVE_SYMBOL(av_strdup);
  RESOLVE_SYMBOL(av_frame_alloc);
  RESOLVE_SYMBOL(av_frame_free);
  RESOLVE_SYMBOL(av_frame_unref);
  RESOLVE_SYMBOL(av_frame_move_ref);
  RESOLVE_SYMBOL(av_packet_alloc);
  RESOLVE_SYMBOL(av_packet_free);
  RESOLVE_SYMBOL(av_packet_unref);
  RESOLVE_SYMBOL(avcodec_alloc_context3);
  RESOLVE_SYMBOL(avcodec_free_context);
  RESOLVE_SYMBOL(avcodec_parameters_to_context);
  RESOLVE_SYMBOL(avcodec_open2);
  RESOLVE_SYMBOL(avcodec_send_packet);
  RESOLVE_SYMBOL(avcodec_receive_frame);
  RESOLVE_SYMBOL(avcodec_flush_buffers);
  RESOLVE_SYMBOL(avformat_alloc_context);
  RESOLVE_SYMBOL(avformat_open_input);
  RESOLVE_SYMBOL(avformat_close_input);
  RESOLVE_SYMBOL(avformat_find_stream_info);
  RESOLVE_SYMBOL(av_find_best_stream);
  RESOLVE_SYMBOL(av_read_frame);
  RESOLVE_SYMBOL(av_seek_frame);
  RESOLVE_SYMBOL(av_guess_frame_rate);
  RESOLVE_SYMBOL(sws_getCachedContext);
  RESOLVE_SYMBOL(sws_scale);
  RESOLVE_SYMBOL(sws_freeContext);
#undef RESOLVE_SYMBOL
  if (!libraries->Missing().empty()) {
    error = "the FFmpeg libraries lack " + libraries->Missing();
    libraries->Close();
    return nullptr;
  }
  // FFmpeg's own console chatter (probe scores, missing atoms) would drown the one line the
  // player writes about a bad file, which carries FFmpeg's reason already.
  av->av_log_set_level(AV_LOG_FATAL);
  return av;
}

}  // namespace

std::vector<std::string> FfmpegLibraries::InstalledFiles() {
  const auto named = [](const char* stem, int major) {
    return std::string(stem) + ".so." + std::to_string(major);
  };
  return {named("libavutil", LIBAVUTIL_VERSION_MAJOR),
          named("libswscale", LIBSWSCALE_VERSION_MAJOR),
          named("libavcodec", LIBAVCODEC_VERSION_MAJOR),
          named("libavformat", LIBAVFORMAT_VERSION_MAJOR)};
}

std::shared_ptr<const FfmpegLibraries> FfmpegLibraries::Load(const std::vector<std::string>& files,
                                                             std::string& error) {
  // Every engine of the process (the game has one, tests make many) shares one table, resolved
  // the first time; a failure is not remembered, so a later call sees the same reason afresh.
  static std::mutex mutex;
  static std::map<std::vector<std::string>, std::shared_ptr<const FfmpegLibraries>> loaded;
  const std::lock_guard lock(mutex);
  if (auto found = loaded.find(files); found != loaded.end())
    return found->second;
  std::shared_ptr<const FfmpegLibraries> av = Open(files, error);
  if (av)
    loaded.emplace(files, av);
  return av;
}

std::string FfmpegLibraries::ErrorText(int code) const {
  std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
  av_strerror(code, text.data(), text.size());
  return text.data();
}

}  // namespace engine
