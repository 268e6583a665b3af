#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace engine {
namespace {

// The containers a sound may come in. Probing everything FFmpeg knows would let a text file pass
// as a "tty" stream or random bytes as some obscure format.
constexpr const char* kSoundContainers = "wav,ogg,mp3,flac";

// A WAV writer that streams leaves the data size at this value because it never knew the length.
constexpr std::uint32_t kStreamingDataSize = 0xFFFFFFFFu;

// FFmpeg's own console chatter (probe scores, timestamp notes) would drown the one line this
// module writes about a bad file, which carries FFmpeg's reason already.
void QuietenFfmpeg() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

std::string AvErrorText(int code) {
  std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
  av_strerror(code, text.data(), text.size());
  return text.data();
}

std::uint32_t ReadLittleEndian32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// FFmpeg plays whatever part of a cut-off WAV is present without complaint, so the RIFF chunks
// are walked here first: a WAV whose header or data ends early is reported, not half played.
// Gives the reason when the file is a damaged WAV, nothing when it is whole or not a WAV at all.
std::optional<std::string> FindWavDamage(const std::string& path, std::uintmax_t fileSize) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[12];
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got < 4 || std::memcmp(header, "RIFF", 4) != 0)
    return std::nullopt;
  if (got < sizeof header)
    return "truncated WAV: the file ends inside its RIFF header";
  if (std::memcmp(header + 8, "WAVE", 4) != 0)
    return std::nullopt;

  bool sawFormat = false;
  std::uintmax_t offset = sizeof header;
  while (true) {
    unsigned char chunk[8];
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(chunk), sizeof chunk);
    if (in.gcount() < static_cast<std::streamsize>(sizeof chunk)) {
      return sawFormat ? "truncated WAV: the file ends before its data chunk"
                       : "truncated WAV: the file ends before its format chunk";
    }
    const std::uint32_t size = ReadLittleEndian32(chunk + 4);
    const std::uintmax_t bodyStart = offset + sizeof chunk;
    if (std::memcmp(chunk, "data", 4) == 0) {
      if (!sawFormat)
        return "damaged WAV: the data chunk comes before the format chunk";
      const std::uintmax_t present = fileSize - bodyStart;
      if (size != kStreamingDataSize && size > present) {
        return "truncated WAV: the data chunk declares " + std::to_string(size) +
               " bytes but the file holds " + std::to_string(present);
      }
      return std::nullopt;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0)
      sawFormat = true;
    // Chunks are padded to an even length.
    offset = bodyStart + size + (size & 1u);
    if (offset > fileSize)
      return "truncated WAV: a chunk runs past the end of the file";
  }
}

// One sample of any FFmpeg sample format, scaled to -1..1.
double SampleAt(const AVFrame& frame, AVSampleFormat format, int channel, int index, int channels) {
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  const int plane = planar ? channel : 0;
  const int slot = planar ? index : index * channels + channel;
  const std::uint8_t* data = frame.extended_data[plane];
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
      return (static_cast<double>(data[slot]) - 128.0) / 128.0;
    case AV_SAMPLE_FMT_S16: {
      std::int16_t v;
      std::memcpy(&v, data + slot * sizeof v, sizeof v);
      return v / 32768.0;
    }
    case AV_SAMPLE_FMT_S32: {
      std::int32_t v;
      std::memcpy(&v, data + slot * sizeof v, sizeof v);
      return v / 2147483648.0;
    }
    case AV_SAMPLE_FMT_S64: {
      std::int64_t v;
      std::memcpy(&v, data + slot * sizeof v, sizeof v);
      return static_cast<double>(v) / 9223372036854775808.0;
    }
    case AV_SAMPLE_FMT_FLT: {
      float v;
      std::memcpy(&v, data + slot * sizeof v, sizeof v);
      return v;
    }
    case AV_SAMPLE_FMT_DBL: {
      double v;
      std::memcpy(&v, data + slot * sizeof v, sizeof v);
      return v;
    }
    default:
      return 0.0;
  }
}

void AppendFrame(const AVFrame& frame, AVSampleFormat format, int channels,
                 std::vector<std::int16_t>& out) {
  out.reserve(out.size() + static_cast<std::size_t>(frame.nb_samples) * channels);
  for (int i = 0; i < frame.nb_samples; ++i) {
    for (int c = 0; c < channels; ++c) {
      // The same scale as the reading side, so 16-bit sources come through unchanged.
      const double v = std::round(SampleAt(frame, format, c, i, channels) * 32768.0);
      out.push_back(static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0)));
    }
  }
}

// Owns the FFmpeg objects of one decode so every early return frees them.
struct Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  ~Decoder() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

struct Decoded {
  int channels = 0;
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
  // Set when the stream broke off part way; what came before is kept.
  std::string damage;
};

// Receives every frame the decoder has ready; false on a decoding error.
bool Drain(Decoder& d, Decoded& out, std::string& error) {
  while (true) {
    const int rc = avcodec_receive_frame(d.codec, d.frame);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
      return true;
    if (rc < 0) {
      error = AvErrorText(rc);
      return false;
    }
    AppendFrame(*d.frame, static_cast<AVSampleFormat>(d.frame->format), out.channels, out.samples);
    av_frame_unref(d.frame);
  }
}

// Decodes the file; on failure gives the reason in `error`.
std::optional<Decoded> Decode(const std::string& path, std::string& error) {
  QuietenFfmpeg();
  Decoder d;
  d.format = avformat_alloc_context();
  if (!d.format) {
    error = "out of memory";
    return std::nullopt;
  }
  d.format->format_whitelist = av_strdup(kSoundContainers);
  int rc = avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = "not a WAV, OGG, MP3 or FLAC file (" + AvErrorText(rc) + ")";
    return std::nullopt;
  }
  rc = avformat_find_stream_info(d.format, nullptr);
  if (rc < 0) {
    error = "unreadable stream information (" + AvErrorText(rc) + ")";
    return std::nullopt;
  }
  const AVCodec* codec = nullptr;
  const int stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) {
    error =
        stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its sound format" : "no sound stream";
    return std::nullopt;
  }
  d.codec = avcodec_alloc_context3(codec);
  d.packet = av_packet_alloc();
  d.frame = av_frame_alloc();
  if (!d.codec || !d.packet || !d.frame) {
    error = "out of memory";
    return std::nullopt;
  }
  avcodec_parameters_to_context(d.codec, d.format->streams[stream]->codecpar);
  rc = avcodec_open2(d.codec, codec, nullptr);
  if (rc < 0) {
    error = "the sound decoder does not open (" + AvErrorText(rc) + ")";
    return std::nullopt;
  }

  Decoded out;
  out.channels = d.codec->ch_layout.nb_channels;
  out.sampleRate = d.codec->sample_rate;
  if (out.channels <= 0 || out.sampleRate <= 0) {
    error = "no channel count or sample rate";
    return std::nullopt;
  }
  while ((rc = av_read_frame(d.format, d.packet)) >= 0) {
    if (d.packet->stream_index == stream) {
      const int sent = avcodec_send_packet(d.codec, d.packet);
      if (sent < 0 && sent != AVERROR(EAGAIN))
        out.damage = AvErrorText(sent);
      std::string drainError;
      if (!Drain(d, out, drainError))
        out.damage = drainError;
    }
    av_packet_unref(d.packet);
    if (!out.damage.empty())
      break;
  }
  if (rc < 0 && rc != AVERROR_EOF)
    out.damage = AvErrorText(rc);
  // The decoder may hold back the last samples until it is told the stream is over.
  avcodec_send_packet(d.codec, nullptr);
  std::string drainError;
  if (!Drain(d, out, drainError) && out.damage.empty())
    out.damage = drainError;
  return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {}

double AudioClip::Length() const {
  return static_cast<double>(FrameCount()) / static_cast<double>(sampleRate_);
}

std::size_t AudioClip::FrameCount() const {
  return samples_.size() / static_cast<std::size_t>(channels_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  const auto fail = [&path](const std::string& reason) {
    Log::Error("audio clip '" + path + "': " + reason);
    return std::shared_ptr<AudioClip>();
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return fail("no such file");
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec)
    return fail("cannot read the file (" + ec.message() + ")");
  if (size == 0)
    return fail("empty file");
  if (auto damage = FindWavDamage(path, size))
    return fail(*damage);

  std::string error;
  std::optional<Decoded> decoded = Decode(path, error);
  if (!decoded)
    return fail(error);
  if (decoded->samples.empty()) {
    return fail(decoded->damage.empty() ? "holds no sound"
                                        : "holds no sound that decodes (" + decoded->damage + ")");
  }
  if (!decoded->damage.empty()) {
    // A damaged tail still leaves a usable sound; say so once and keep what decoded.
    Log::Warning("audio clip '" + path + "': damaged after " +
                 std::to_string(decoded->samples.size() / decoded->channels / decoded->sampleRate) +
                 " s (" + decoded->damage + "); keeping the part that decodes");
  }
  return std::shared_ptr<AudioClip>(
      new AudioClip(path, decoded->channels, decoded->sampleRate, std::move(decoded->samples)));
}

}  // namespace engine
