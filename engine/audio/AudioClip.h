#pragma once
// AudioClip: a sound decoded into memory as interleaved 16-bit samples at the file's own rate and
// channel count. Clips are shared (std::shared_ptr) by the sources that play them and stay alive
// while any voice plays them. Load reads WAV (with SDL's loader) and OGG Vorbis (with stb_vorbis):
// the formats the game ships, decoded without the video stack.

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

  // The path the clip was loaded from, for logs.
  const std::string& Name() const { return name_; }
  // Seconds of sound.
  double Length() const;
  int Channels() const { return channels_; }
  // Sample frames per second.
  int SampleRate() const { return sampleRate_; }
  // Sample frames (one sample per channel each); never 0 for a loaded clip.
  std::size_t FrameCount() const;
  // Every sample, channels interleaved.
  std::span<const std::int16_t> Samples() const { return samples_; }

 private:
  AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

  std::string name_;
  int channels_;
  int sampleRate_;
  std::vector<std::int16_t> samples_;
};

}  // namespace engine
