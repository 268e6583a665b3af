#include "engine/audio/AudioClip.h"

#include <SDL.h>
// The decoder itself is in the stb library the engine links; this is only its interface.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A WAV writer that streams leaves the data size at this value because it never knew the length.
constexpr std::uint32_t STREAMING_DATA_SIZE = 0xFFFFFFFFu;

std::uint32_t ReadLittleEndian32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint16_t ReadLittleEndian16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// What the RIFF chunks of a WAV say: its damage, or its format and where its sound is.
struct WavWalk {
  std::optional<std::string> damage;
  int channels = 0;
  int sampleRate = 0;
  // Bytes of one sample frame (every channel's sample).
  int blockAlign = 0;
  std::uintmax_t dataBytes = 0;
};

// Decoders play whatever part of a cut-off WAV is present without complaint, so the RIFF chunks
// are walked here first: a WAV whose header or data ends early is reported, not half played.
// Nothing when the file is not a WAV at all.
std::optional<WavWalk> WalkWav(const std::string& path, std::uintmax_t fileSize) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[12];
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got < 4 || std::memcmp(header, "RIFF", 4) != 0)
    return std::nullopt;
  WavWalk walk;
  if (got < sizeof header) {
    walk.damage = "truncated WAV: the file ends inside its RIFF header";
    return walk;
  }
  if (std::memcmp(header + 8, "WAVE", 4) != 0)
    return std::nullopt;

  bool sawFormat = false;
  std::uintmax_t offset = sizeof header;
  while (true) {
    unsigned char chunk[8];
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(chunk), sizeof chunk);
    if (in.gcount() < static_cast<std::streamsize>(sizeof chunk)) {
      walk.damage = sawFormat ? "truncated WAV: the file ends before its data chunk"
                              : "truncated WAV: the file ends before its format chunk";
      return walk;
    }
    const std::uint32_t size = ReadLittleEndian32(chunk + 4);
    const std::uintmax_t bodyStart = offset + sizeof chunk;
    if (std::memcmp(chunk, "data", 4) == 0) {
      if (!sawFormat) {
        walk.damage = "damaged WAV: the data chunk comes before the format chunk";
        return walk;
      }
      const std::uintmax_t present = fileSize - bodyStart;
      if (size != STREAMING_DATA_SIZE && size > present) {
        walk.damage = "truncated WAV: the data chunk declares " + std::to_string(size) +
                      " bytes but the file holds " + std::to_string(present);
      }
      walk.dataBytes = size == STREAMING_DATA_SIZE ? present : size;
      return walk;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      sawFormat = true;
      unsigned char format[16] = {};
      in.read(reinterpret_cast<char*>(format), sizeof format);
      if (size >= sizeof format && in.gcount() == static_cast<std::streamsize>(sizeof format)) {
        walk.channels = ReadLittleEndian16(format + 2);
        walk.sampleRate = static_cast<int>(ReadLittleEndian32(format + 4));
        walk.blockAlign = ReadLittleEndian16(format + 12);
      }
    }
    // Chunks are padded to an even length.
    offset = bodyStart + size + (size & 1u);
    if (offset > fileSize) {
      walk.damage = "truncated WAV: a chunk runs past the end of the file";
      return walk;
    }
  }
}

struct Decoded {
  int channels = 0;
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
  // Set when the stream broke off part way; what came before is kept.
  std::string damage;
};

std::int16_t ToSample16(double scaled) {
  return static_cast<std::int16_t>(std::clamp(std::round(scaled), -32768.0, 32767.0));
}

// SDL's WAV loader hands back 8-bit unsigned, 16-bit, 32-bit (24-bit sources are widened to it)
// or float samples, and expands ADPCM, A-law and mu-law to 16-bit; every one becomes 16-bit here
// on the same scale, so 16-bit sources come through unchanged.
bool ConvertWavSamples(const Uint8* bytes, Uint32 length, SDL_AudioFormat format,
                       std::vector<std::int16_t>& out, std::string& error) {
  const std::size_t width = SDL_AUDIO_BITSIZE(format) / 8;
  if (width == 0) {
    error = "an unknown sample format";
    return false;
  }
  const std::size_t count = length / width;
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Uint8* at = bytes + i * width;
    switch (format) {
      case AUDIO_U8:
        out[i] = static_cast<std::int16_t>((static_cast<int>(at[0]) - 128) * 256);
        break;
      case AUDIO_S16LSB: {
        std::int16_t v;
        std::memcpy(&v, at, sizeof v);
        out[i] = v;
        break;
      }
      case AUDIO_S32LSB: {
        std::int32_t v;
        std::memcpy(&v, at, sizeof v);
        out[i] = ToSample16(v / 65536.0);
        break;
      }
      case AUDIO_F32LSB: {
        float v;
        std::memcpy(&v, at, sizeof v);
        out[i] = ToSample16(static_cast<double>(v) * 32768.0);
        break;
      }
      default:
        error = "an unsupported sample format";
        return false;
    }
  }
  return true;
}

// Frees SDL's sample buffer however the WAV path leaves.
struct WavBuffer {
  Uint8* bytes = nullptr;
  ~WavBuffer() { SDL_FreeWAV(bytes); }
};

std::optional<Decoded> DecodeWav(const std::string& path, std::string& error) {
  SDL_AudioSpec wavFormat{};
  WavBuffer buffer;
  Uint32 length = 0;
  // SDL_LoadWAV needs no audio device and no SDL_Init: it only reads and converts the file.
  if (!SDL_LoadWAV(path.c_str(), &wavFormat, &buffer.bytes, &length)) {
    error = std::string("an unreadable WAV (") + SDL_GetError() + ")";
    return std::nullopt;
  }
  Decoded out;
  out.channels = wavFormat.channels;
  out.sampleRate = wavFormat.freq;
  if (out.channels <= 0 || out.sampleRate <= 0) {
    error = "no channel count or sample rate";
    return std::nullopt;
  }
  if (!ConvertWavSamples(buffer.bytes, length, wavFormat.format, out.samples, error))
    return std::nullopt;
  // A last frame missing some of its channels is not a frame.
  out.samples.resize(out.samples.size() - out.samples.size() % out.channels);
  return out;
}

// Closes stb_vorbis's decoder however the OGG path leaves.
struct VorbisFile {
  stb_vorbis* file = nullptr;
  ~VorbisFile() {
    if (file)
      stb_vorbis_close(file);
  }
};

std::optional<Decoded> DecodeOggVorbis(const std::string& path, std::string& error) {
  int code = 0;
  VorbisFile vorbis;
  vorbis.file = stb_vorbis_open_filename(path.c_str(), &code, nullptr);
  if (!vorbis.file) {
    error = "an OGG file without a readable Vorbis stream (stb_vorbis error " +
            std::to_string(code) + ")";
    return std::nullopt;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.file);
  Decoded out;
  out.channels = info.channels;
  out.sampleRate = static_cast<int>(info.sample_rate);
  if (out.channels <= 0 || out.sampleRate <= 0) {
    error = "no channel count or sample rate";
    return std::nullopt;
  }
  // A block of a few thousand frames at a time: the length the file declares is not trusted
  // for the allocation, since a damaged last page can claim anything.
  constexpr int BLOCK_FRAMES = 4096;
  std::vector<short> block(static_cast<std::size_t>(BLOCK_FRAMES) * out.channels);
  while (true) {
    const int frames = stb_vorbis_get_samples_short_interleaved(
        vorbis.file, out.channels, block.data(), static_cast<int>(block.size()));
    if (frames <= 0)
      break;
    out.samples.insert(out.samples.end(), block.begin(),
                       block.begin() + static_cast<std::ptrdiff_t>(frames) * out.channels);
  }
  const int last = stb_vorbis_get_error(vorbis.file);
  if (last != VORBIS__no_error && last != VORBIS_need_more_data)
    out.damage = "stb_vorbis error " + std::to_string(last);
  return out;
}

// Which decoder a file goes to, from its first bytes rather than its name.
enum class Container { Wav, Ogg, Other };

Container Sniff(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[12] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 &&
      std::memcmp(head + 8, "WAVE", 4) == 0)
    return Container::Wav;
  if (got >= 4 && std::memcmp(head, "OggS", 4) == 0)
    return Container::Ogg;
  return Container::Other;
}

// Decodes the file; on failure gives the reason in `error`.
std::optional<Decoded> Decode(const std::string& path, std::string& error) {
  switch (Sniff(path)) {
    case Container::Wav:
      return DecodeWav(path, error);
    case Container::Ogg:
      return DecodeOggVorbis(path, error);
    case Container::Other:
      break;
  }
  error = "not a WAV or OGG Vorbis file";
  return std::nullopt;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(samples.size() / static_cast<std::size_t>(channels)),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::size_t frames)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), frames_(frames) {}

double AudioClip::Length() const {
  return static_cast<double>(FrameCount()) / static_cast<double>(sampleRate_);
}

std::size_t AudioClip::FrameCount() const {
  return frames_;
}

namespace {

// The checks Load and Open share: a readable, non-empty file whose WAV chunks (when it is a WAV)
// are whole. Gives the file's size, or the reason it fails; `wav` gets what its chunks say.
std::optional<std::uintmax_t> CheckFile(const std::string& path, std::optional<WavWalk>& wav,
                                        std::string& reason) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    reason = "no such file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    reason = "cannot read the file (" + ec.message() + ")";
    return std::nullopt;
  }
  if (size == 0) {
    reason = "empty file";
    return std::nullopt;
  }
  wav = WalkWav(path, size);
  if (wav && wav->damage) {
    reason = *wav->damage;
    return std::nullopt;
  }
  return size;
}

std::shared_ptr<AudioClip> Fail(const std::string& path, const std::string& reason) {
  Log::Error("audio clip '" + path + "': " + reason);
  return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::optional<WavWalk> wav;
  std::string reason;
  if (!CheckFile(path, wav, reason))
    return Fail(path, reason);

  std::string error;
  std::optional<Decoded> decoded = Decode(path, error);
  if (!decoded)
    return Fail(path, error);
  if (decoded->samples.empty()) {
    return Fail(path, decoded->damage.empty()
                          ? "holds no sound"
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

std::shared_ptr<AudioClip> AudioClip::Open(const std::string& path) {
  std::optional<WavWalk> wav;
  std::string reason;
  if (!CheckFile(path, wav, reason))
    return Fail(path, reason);
  int channels = 0, sampleRate = 0;
  std::size_t frames = 0;
  switch (Sniff(path)) {
    case Container::Wav:
      channels = wav ? wav->channels : 0;
      sampleRate = wav ? wav->sampleRate : 0;
      if (wav && wav->blockAlign > 0)
        frames = static_cast<std::size_t>(wav->dataBytes / static_cast<unsigned>(wav->blockAlign));
      break;
    case Container::Ogg: {
      int code = 0;
      VorbisFile vorbis;
      vorbis.file = stb_vorbis_open_filename(path.c_str(), &code, nullptr);
      if (!vorbis.file) {
        return Fail(path, "an OGG file without a readable Vorbis stream (stb_vorbis error " +
                              std::to_string(code) + ")");
      }
      const stb_vorbis_info info = stb_vorbis_get_info(vorbis.file);
      channels = info.channels;
      sampleRate = static_cast<int>(info.sample_rate);
      frames = stb_vorbis_stream_length_in_samples(vorbis.file);
      break;
    }
    case Container::Other:
      return Fail(path, "not a WAV or OGG Vorbis file");
  }
  if (channels <= 0 || sampleRate <= 0)
    return Fail(path, "no channel count or sample rate");
  if (frames == 0)
    return Fail(path, "holds no sound");
  return std::shared_ptr<AudioClip>(new AudioClip(path, channels, sampleRate, frames));
}

}  // namespace engine
