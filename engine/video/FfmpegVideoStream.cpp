#include "engine/video/FfmpegVideoStream.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/video/FfmpegLibraries.h"

namespace engine {
namespace {

// Containers a video may come in. Probing everything FFmpeg knows would let a text file open as
// a "tty" animation or random bytes as some raw format.
constexpr const char* VIDEO_CONTAINERS =
    "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,ogg,flv,mpegts,gif";

// Pictures decoded per Present at most: enough to catch up with a video whose rate is above the
// game's, small enough that one frame never waits on a long stretch of decoding.
constexpr int MAX_DECODES_PER_PRESENT = 4;

// Frame times are floats; a picture due within this is shown now.
constexpr double TIME_TOLERANCE = 1e-6;

}  // namespace

struct FfmpegVideoStream::State {
  // Held by every open stream, so the table outlives the last of them.
  std::shared_ptr<const FfmpegLibraries> av;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  // The next picture, decoded and waiting for its time.
  AVFrame* ahead = nullptr;
  bool aheadReady = false;
  double aheadTime = 0.0;
  // The picture chosen for conversion in this Present.
  AVFrame* due = nullptr;
  SwsContext* scaler = nullptr;
  std::string path;
  int streamIndex = -1;
  AVRational timeBase{1, 1};
  std::int64_t firstPts = 0;
  double frameDuration = 0.04;
  double lastTime = 0.0;
  double endTime = 0.0;
  bool inputDone = false;
  bool streamDone = false;

  ~State() {
    av->sws_freeContext(scaler);
    av->av_frame_free(&due);
    av->av_frame_free(&ahead);
    av->av_packet_free(&packet);
    av->avcodec_free_context(&codec);
    av->avformat_close_input(&format);
  }

  enum class Decoded { Picture, End, Error };
  Decoded DecodeOne(std::string& error);
  double PictureTime(const AVFrame& frame);
  void Convert(const AVFrame& frame, Texture& target);
};

FfmpegVideoStream::State::Decoded FfmpegVideoStream::State::DecodeOne(std::string& error) {
  while (true) {
    int rc = av->avcodec_receive_frame(codec, ahead);
    if (rc == 0)
      return Decoded::Picture;
    if (rc == AVERROR_EOF)
      return Decoded::End;
    if (rc != AVERROR(EAGAIN)) {
      error = av->ErrorText(rc);
      return Decoded::Error;
    }
    // A draining decoder never asks for more input; if one did, the stream is over all the same.
    if (inputDone)
      return Decoded::End;
    rc = av->av_read_frame(format, packet);
    if (rc < 0) {
      if (rc != AVERROR_EOF)
        Log::Warning("video '" + path + "': reading stopped early (" + av->ErrorText(rc) + ")");
      // The decoder holds back its last pictures until told the input is over.
      av->avcodec_send_packet(codec, nullptr);
      inputDone = true;
      continue;
    }
    if (packet->stream_index == streamIndex) {
      rc = av->avcodec_send_packet(codec, packet);
      // A damaged packet costs its picture only; decoding goes on with the next one.
      if (rc < 0 && rc != AVERROR(EAGAIN)) {
        Log::Warning("video '" + path + "': a damaged packet was skipped (" + av->ErrorText(rc) +
                     ")");
      }
    }
    av->av_packet_unref(packet);
  }
}

double FfmpegVideoStream::State::PictureTime(const AVFrame& frame) {
  const std::int64_t pts = frame.best_effort_timestamp;
  // A picture without a time follows the one before it.
  const double time = pts == AV_NOPTS_VALUE
                          ? lastTime + frameDuration
                          : static_cast<double>(pts - firstPts) * av_q2d(timeBase);
  lastTime = time;
  endTime = std::max(endTime, time + frameDuration);
  return time;
}

void FfmpegVideoStream::State::Convert(const AVFrame& frame, Texture& target) {
  scaler = av->sws_getCachedContext(
      scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), target.Width(),
      target.Height(), AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler || target.Width() == 0 || target.Height() == 0)
    return;
  // Textures keep their bottom row first: start at the last row and step backwards, so the
  // picture's top row lands at the top.
  const int rowBytes = target.Width() * 4;
  std::uint8_t* base = reinterpret_cast<std::uint8_t*>(target.MutablePixels().data());
  std::uint8_t* dest[4] = {base + static_cast<std::ptrdiff_t>(target.Height() - 1) * rowBytes,
                           nullptr, nullptr, nullptr};
  const int destStride[4] = {-rowBytes, 0, 0, 0};
  av->sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, dest, destStride);
}

std::unique_ptr<FfmpegVideoStream> FfmpegVideoStream::Open(
    std::shared_ptr<const FfmpegLibraries> libraries, const std::string& path, std::string& error) {
  auto s = std::make_unique<State>();
  s->av = std::move(libraries);
  const FfmpegLibraries* av = s->av.get();
  s->format = av->avformat_alloc_context();
  if (!s->format) {
    error = "out of memory";
    return nullptr;
  }
  s->format->format_whitelist = av->av_strdup(VIDEO_CONTAINERS);
  int rc = av->avformat_open_input(&s->format, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = "not a video file (" + av->ErrorText(rc) + ")";
    return nullptr;
  }
  const AVCodec* codec = nullptr;
  int index = av->av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  const bool described = index >= 0 && s->format->streams[index]->codecpar->width > 0;
  if (!described) {
    // Most containers describe their streams in the header; the others need a look at the
    // first packets, which costs a few decoded pictures once.
    rc = av->avformat_find_stream_info(s->format, nullptr);
    if (rc < 0) {
      error = "unreadable stream information (" + av->ErrorText(rc) + ")";
      return nullptr;
    }
    index = av->av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  }
  if (index < 0 || !codec) {
    error = index == AVERROR_DECODER_NOT_FOUND ? "no decoder for its picture format"
                                               : "no picture stream";
    return nullptr;
  }
  AVStream* stream = s->format->streams[index];
  for (unsigned i = 0; i < s->format->nb_streams; ++i) {
    if (static_cast<int>(i) != index)
      s->format->streams[i]->discard = AVDISCARD_ALL;
  }
  s->codec = av->avcodec_alloc_context3(codec);
  s->packet = av->av_packet_alloc();
  s->ahead = av->av_frame_alloc();
  s->due = av->av_frame_alloc();
  if (!s->codec || !s->packet || !s->ahead || !s->due) {
    error = "out of memory";
    return nullptr;
  }
  av->avcodec_parameters_to_context(s->codec, stream->codecpar);
  // The decoder itself refuses larger pictures too, also ones that grow in mid-stream.
  s->codec->max_pixels = static_cast<std::int64_t>(MAX_SIDE) * MAX_SIDE;
  rc = av->avcodec_open2(s->codec, codec, nullptr);
  if (rc < 0) {
    error = "the picture decoder does not open (" + av->ErrorText(rc) + ")";
    return nullptr;
  }
  if (s->codec->width <= 0 || s->codec->height <= 0) {
    error = "no picture size";
    return nullptr;
  }
  if (s->codec->width > MAX_SIDE || s->codec->height > MAX_SIDE) {
    error = "its pictures of " + std::to_string(s->codec->width) + " x " +
            std::to_string(s->codec->height) + " are larger than " + std::to_string(MAX_SIDE) +
            " on a side";
    return nullptr;
  }
  s->path = path;
  s->streamIndex = index;
  s->timeBase = stream->time_base;
  s->firstPts = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  const AVRational rate = av->av_guess_frame_rate(s->format, stream, nullptr);
  if (rate.num > 0 && rate.den > 0)
    s->frameDuration = av_q2d(av_inv_q(rate));
  return std::unique_ptr<FfmpegVideoStream>(new FfmpegVideoStream(std::move(s)));
}

FfmpegVideoStream::FfmpegVideoStream(std::unique_ptr<State> state) : state_(std::move(state)) {}

FfmpegVideoStream::~FfmpegVideoStream() = default;

int FfmpegVideoStream::Width() const {
  return state_->codec->width;
}

int FfmpegVideoStream::Height() const {
  return state_->codec->height;
}

double FfmpegVideoStream::EndTime() const {
  return state_->endTime;
}

FfmpegVideoStream::Presented FfmpegVideoStream::Present(double clock, Texture& target) {
  State& s = *state_;
  Presented result;
  bool haveDue = false;
  int decodes = 0;
  while (true) {
    if (!s.aheadReady) {
      if (s.streamDone || decodes == MAX_DECODES_PER_PRESENT)
        break;
      ++decodes;
      std::string error;
      const State::Decoded got = s.DecodeOne(error);
      if (got == State::Decoded::Error) {
        result.error = "decoding failed (" + error + ")";
        return result;
      }
      if (got == State::Decoded::End) {
        s.streamDone = true;
        break;
      }
      s.aheadReady = true;
      s.aheadTime = s.PictureTime(*s.ahead);
    }
    if (s.aheadTime > clock + TIME_TOLERANCE)
      break;
    // This picture's time has come; it replaces an earlier due picture, which is dropped.
    s.av->av_frame_unref(s.due);
    s.av->av_frame_move_ref(s.due, s.ahead);
    s.aheadReady = false;
    haveDue = true;
  }
  if (haveDue) {
    s.Convert(*s.due, target);
    s.av->av_frame_unref(s.due);
    result.converted = true;
  }
  result.ended = s.streamDone && !s.aheadReady && clock + TIME_TOLERANCE >= s.endTime;
  return result;
}

bool FfmpegVideoStream::Rewind() {
  State& s = *state_;
  const int rc = s.av->av_seek_frame(s.format, s.streamIndex, s.firstPts, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) {
    Log::Error("video '" + s.path + "': cannot go back to the start (" + s.av->ErrorText(rc) + ")");
    return false;
  }
  s.av->avcodec_flush_buffers(s.codec);
  s.av->av_frame_unref(s.ahead);
  s.aheadReady = false;
  s.inputDone = false;
  s.streamDone = false;
  s.lastTime = 0.0;
  return true;
}

}  // namespace engine
