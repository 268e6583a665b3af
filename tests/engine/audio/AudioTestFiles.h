#pragma once
// Files for the sound tests, made at run time in a fresh temporary folder per test: WAV files
// written sample by sample so every test knows exactly what it decodes.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/FfmpegProgram.h"
#include "support/TempFolder.h"

namespace engine::test {

// How the samples of a written WAV are stored.
enum class WavEncoding { Pcm8, Pcm16, Pcm24, Float32 };

struct WavLayout {
  double seconds = 1.0;
  int channels = 1;
  int sampleRate = 8000;
  WavEncoding encoding = WavEncoding::Pcm16;
};

// The value written for sample frame `i` of channel `c`, in -1..1: a different slow ramp per
// channel, so decoded samples can be checked one by one.
inline double TestSample(std::size_t i, int c) {
  const double phase = static_cast<double>(i % 200) / 200.0;
  return (c % 2 == 0 ? 1.0 : -1.0) * (phase * 1.6 - 0.8);
}

inline void PutLittleEndian(std::vector<char>& out, std::uint64_t value, int bytes) {
  for (int b = 0; b < bytes; ++b)
    out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
}

// The bytes of a whole WAV file.
inline std::vector<char> WavBytes(const WavLayout& layout) {
  const int bytesPerSample = layout.encoding == WavEncoding::Pcm8    ? 1
                             : layout.encoding == WavEncoding::Pcm16 ? 2
                             : layout.encoding == WavEncoding::Pcm24 ? 3
                                                                     : 4;
  const auto frames = static_cast<std::size_t>(std::llround(layout.seconds * layout.sampleRate));
  const std::uint64_t dataBytes = frames * layout.channels * bytesPerSample;
  const int formatTag = layout.encoding == WavEncoding::Float32 ? 3 : 1;
  std::vector<char> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLittleEndian(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, formatTag, 2);
  PutLittleEndian(out, layout.channels, 2);
  PutLittleEndian(out, layout.sampleRate, 4);
  PutLittleEndian(out, layout.sampleRate * layout.channels * bytesPerSample, 4);
  PutLittleEndian(out, layout.channels * bytesPerSample, 2);
  PutLittleEndian(out, bytesPerSample * 8, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLittleEndian(out, dataBytes, 4);
  for (std::size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < layout.channels; ++c) {
      const double v = TestSample(i, c);
      switch (layout.encoding) {
        case WavEncoding::Pcm8:
          PutLittleEndian(out, static_cast<std::uint64_t>(std::lround(v * 127.0) + 128), 1);
          break;
        case WavEncoding::Pcm16:
          PutLittleEndian(out, static_cast<std::uint64_t>(std::lround(v * 32767.0)), 2);
          break;
        case WavEncoding::Pcm24:
          PutLittleEndian(out, static_cast<std::uint64_t>(std::lround(v * 8388607.0)), 3);
          break;
        case WavEncoding::Float32: {
          const float f = static_cast<float>(v);
          std::uint32_t bits;
          static_assert(sizeof bits == sizeof f);
          std::memcpy(&bits, &f, sizeof bits);
          PutLittleEndian(out, bits, 4);
          break;
        }
      }
    }
  }
  return out;
}

inline void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string WriteWav(const testsupport::TempFolder& dir, const std::string& name,
                            const WavLayout& layout) {
  const std::string path = dir.File(name);
  WriteBytes(path, WavBytes(layout));
  return path;
}

}  // namespace engine::test
