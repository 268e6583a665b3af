#pragma once
// Files for the video tests, made at run time in a fresh temporary folder: videos encoded by the
// ffmpeg program from its built-in test sources, and files that are not videos.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/FfmpegProgram.h"
#include "support/TempFolder.h"

namespace engine::test {

// Encodes the lavfi source `source` (for example "testsrc=size=64x48:rate=10") for `seconds`
// into `name` in `dir` with `codecArgs`; gives the path, or "" when ffmpeg fails.
inline std::string MakeVideo(const testsupport::TempFolder& dir, const std::string& name,
                             const std::string& source, double seconds,
                             const std::string& codecArgs = "-c:v libx264 -pix_fmt yuv420p") {
  const std::string path = dir.File(name);
  const std::string command = "ffmpeg -v error -y -f lavfi -i '" + source + "' -t " +
                              std::to_string(seconds) + " " + codecArgs + " '" + path + "'";
  return std::system(command.c_str()) == 0 ? path : std::string();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace engine::test
