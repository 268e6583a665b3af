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
#define BOSSDASH_RESOLVE(name) libraries->Find(#name, av->name)
  BOSSDASH_RESOLVE(av_log_set_level);
  BOSSDASH_RESOLVE(av_strerror);
  BOSSDASH_RESOLVE(av_strdup);
  BOSSDASH_RESOLVE(av_frame_alloc);
  BOSSDASH_RESOLVE(av_frame_free);
  BOSSDASH_RESOLVE(av_frame_unref);
  BOSSDASH_RESOLVE(av_frame_move_ref);
  BOSSDASH_RESOLVE(av_packet_alloc);
  BOSSDASH_RESOLVE(av_packet_free);
  BOSSDASH_RESOLVE(av_packet_unref);
  BOSSDASH_RESOLVE(avcodec_alloc_context3);
  BOSSDASH_RESOLVE(avcodec_free_context);
  BOSSDASH_RESOLVE(avcodec_parameters_to_context);
  BOSSDASH_RESOLVE(avcodec_open2);
  BOSSDASH_RESOLVE(avcodec_send_packet);
  BOSSDASH_RESOLVE(avcodec_receive_frame);
  BOSSDASH_RESOLVE(avcodec_flush_buffers);
  BOSSDASH_RESOLVE(avformat_alloc_context);
  BOSSDASH_RESOLVE(avformat_open_input);
  BOSSDASH_RESOLVE(avformat_close_input);
  BOSSDASH_RESOLVE(avformat_find_stream_info);
  BOSSDASH_RESOLVE(av_find_best_stream);
  BOSSDASH_RESOLVE(av_read_frame);
  BOSSDASH_RESOLVE(av_seek_frame);
  BOSSDASH_RESOLVE(av_guess_frame_rate);
  BOSSDASH_RESOLVE(sws_getCachedContext);
  BOSSDASH_RESOLVE(sws_scale);
  BOSSDASH_RESOLVE(sws_freeContext);
#undef BOSSDASH_RESOLVE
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
