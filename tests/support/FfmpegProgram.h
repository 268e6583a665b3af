#pragma once
// FfmpegProgram: whether the ffmpeg program can be run, for the sound and video tests that encode
// their inputs with it and are skipped where it is not installed.

#include <cstdlib>

namespace testsupport {

inline bool HaveFfmpegProgram() {
  return std::system("ffmpeg -version > /dev/null 2>&1") == 0;
}

}  // namespace testsupport
