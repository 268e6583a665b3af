#pragma once
// Files for the video tests, made at run time in a fresh temporary folder: videos encoded by the
// ffmpeg program from its built-in test sources, and files that are not videos.

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine::test {

class VideoTempDir {
 public:
  VideoTempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("bossdash-video-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~VideoTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  VideoTempDir(const VideoTempDir&) = delete;
  VideoTempDir& operator=(const VideoTempDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline bool HaveFfmpegProgram() {
  return std::system("ffmpeg -version > /dev/null 2>&1") == 0;
}

// Encodes the lavfi source `source` (for example "testsrc=size=64x48:rate=10") for `seconds`
// into `name` in `dir` with `codecArgs`; gives the path, or "" when ffmpeg fails.
inline std::string MakeVideo(const VideoTempDir& dir, const std::string& name,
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
