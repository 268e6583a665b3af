#pragma once
// AudioClip: a sound decoded into memory as interleaved 16-bit samples at the file's own rate and
// channel count, or a streamed one (music) that knows only its file, format and length and is
// read from the file while it plays. Clips are shared (std::shared_ptr) by the sources that play
// them and stay alive while any voice plays them. Load reads WAV (with SDL's loader) and OGG
// Vorbis (with stb_vorbis): the formats the game ships, decoded without the video stack.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Decodes the whole file at `path`. An empty, truncated, unreadable or unsupported file logs one
  // error line naming the file and the reason, and gives nullptr.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // Reads only what the file says of its sound (format and length) and keeps no samples: a long
  // track costs a few bytes until a sound device plays it, and then only what the device's
  // stream holds. The same checks and log lines as Load, without decoding the sound itself.
  static std::shared_ptr<AudioClip> Open(const std::string& path);

  // The path the clip was loaded from, for logs.
  const std::string& Name() const { return name_; }
  // Seconds of sound.
  double Length() const;
  int Channels() const { return channels_; }
  // Sample frames per second.
  int SampleRate() const { return sampleRate_; }
  // Sample frames (one sample per channel each); never 0 for a loaded clip.
  std::size_t FrameCount() const;
  // Every sample, channels interleaved; empty for a streamed clip.
  std::span<const std::int16_t> Samples() const { return samples_; }
  // Made by Open: played from its file (Name()), with no samples in memory.
  bool IsStreamed() const { return samples_.empty(); }

 private:
  AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);
  AudioClip(std::string name, int channels, int sampleRate, std::size_t frames);

  std::string name_;
  int channels_;
  int sampleRate_;
  std::size_t frames_;
  std::vector<std::int16_t> samples_;
};

}  // namespace engine
