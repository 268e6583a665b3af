#pragma once
// FfmpegLibraries: the FFmpeg functions the video module decodes with, found in the shared
// libraries at run time when the first video opens. The program itself does not link the video
// stack, so a start never pays for resolving it and a machine without it still plays, only
// without videos. Internal to the video module; FFmpeg's headers give the types, not the code.

#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace engine {

struct FfmpegLibraries {
  // The shared libraries of the FFmpeg this was built against, by their versioned names (so a
  // different major version, whose structures may differ, is never picked up).
  static std::vector<std::string> InstalledFiles();

  // Opens the libraries named (each by file name, found the way the dynamic linker finds
  // libraries) and resolves every function once. Loading the same list again gives the same
  // table. nullptr and the reason in `error` when a library or a function is missing.
  static std::shared_ptr<const FfmpegLibraries> Load(const std::vector<std::string>& files,
                                                     std::string& error);

  // FFmpeg's reason for an error code.
  std::string ErrorText(int code) const;

  // Each member has the name and type of the FFmpeg function it points at.
  decltype(&::av_log_set_level) av_log_set_level = nullptr;
  decltype(&::av_strerror) av_strerror = nullptr;
  decltype(&::av_strdup) av_strdup = nullptr;
  decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
  decltype(&::av_frame_free) av_frame_free = nullptr;
  decltype(&::av_frame_unref) av_frame_unref = nullptr;
  decltype(&::av_frame_move_ref) av_frame_move_ref = nullptr;

  decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
  decltype(&::av_packet_free) av_packet_free = nullptr;
  decltype(&::av_packet_unref) av_packet_unref = nullptr;
  decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
  decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
  decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
  decltype(&::avcodec_open2) avcodec_open2 = nullptr;
  decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
  decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
  decltype(&::avcodec_flush_buffers) avcodec_flush_buffers = nullptr;

  decltype(&::avformat_alloc_context) avformat_alloc_context = nullptr;
  decltype(&::avformat_open_input) avformat_open_input = nullptr;
  decltype(&::avformat_close_input) avformat_close_input = nullptr;
  decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
  decltype(&::av_find_best_stream) av_find_best_stream = nullptr;
  decltype(&::av_read_frame) av_read_frame = nullptr;
  decltype(&::av_seek_frame) av_seek_frame = nullptr;
  decltype(&::av_guess_frame_rate) av_guess_frame_rate = nullptr;

  decltype(&::sws_getCachedContext) sws_getCachedContext = nullptr;
  decltype(&::sws_scale) sws_scale = nullptr;
  decltype(&::sws_freeContext) sws_freeContext = nullptr;
};

}  // namespace engine
