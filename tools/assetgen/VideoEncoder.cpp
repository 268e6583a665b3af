#include "tools/assetgen/VideoEncoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace assetgen {

VideoEncoder::VideoEncoder(int width, int height, int fps)
    : width_(width), height_(height), fps_(fps) {}

VideoEncoder::~VideoEncoder() {
  // An encoding abandoned half-way: its file is never adopted, so how ffmpeg ends does not
  // matter here.
  if (child_ > 0) {
    static_cast<void>(Close());
  }
}

bool VideoEncoder::Open(const std::filesystem::path& path) {
  // Close-on-exec: encoders run on several threads, and an ffmpeg started by another thread
  // must not inherit this pipe's write end, or this ffmpeg would never see the end of its input
  // while that one runs (two encoders could then wait on each other for ever). The dup2 onto
  // stdin below clears the flag for the one child that should read it.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "assetgen: error: cannot open a pipe to ffmpeg\n");
    return false;
  }
  const std::string size = std::to_string(width_) + "x" + std::to_string(height_);
  const std::string rate = std::to_string(fps_);
  const std::string target = path.string();
  // Raw video carries no header, so pixel format, size and rate must stand before -i; the options
  // after it shape the output.
  std::vector<std::string> args = {"ffmpeg",    "-hide_banner", "-loglevel",  "error",
                                   "-nostats",  "-y",           "-f",         "rawvideo",
                                   "-pix_fmt",  "bgra",         "-s",         size,
                                   "-r",        rate,           "-i",         "pipe:0",
                                   "-an",       "-c:v",         "libx264",    "-preset",
                                   "medium",    "-crf",         "26",         "-pix_fmt",
                                   "yuv420p",   "-threads",     "1",          "-fflags",
                                   "+bitexact", "-flags:v",     "+bitexact",  "-map_metadata",
                                   "-1",        "-movflags",    "+faststart", "-f",
                                   "mp4",       target};
  // argv points into the strings of args, so args must stay alive and unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const int status = posix_spawnp(&child_, "ffmpeg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copy as stdin. With this end still open here, a write after ffmpeg's
  // exit could block for ever on a full pipe.
  close(fds[0]);
  if (status != 0) {
    close(fds[1]);
    // A failed spawn leaves child_ unspecified; -1 keeps Close and the destructor from waiting on
    // it.
    child_ = -1;
    std::fprintf(stderr,
                 "assetgen: error: cannot start ffmpeg (is the ffmpeg package installed?)\n");
    return false;
  }
  pipe_ = fds[1];
  return true;
}

bool VideoEncoder::AddFrame(const Canvas& frame) {
  if (pipe_ < 0 || frame.Width() != width_ || frame.Height() != height_) {
    return false;
  }
  // Pending drawing must reach the pixel memory before that memory is read directly.
  cairo_surface_flush(frame.Surface());
  const unsigned char* data = cairo_image_surface_get_data(frame.Surface());
  const int stride = cairo_image_surface_get_stride(frame.Surface());
  for (int y = 0; y < height_; ++y) {
    // The stride may exceed width * 4, and ffmpeg expects no padding, so rows go out one by one.
    const unsigned char* row = data + y * stride;
    std::size_t left = static_cast<std::size_t>(width_) * 4;
    while (left > 0) {
      // A pipe may take only part of a row: if it accepts 1000 of 2880 bytes, the next pass sends
      // the other 1880.
      const ssize_t written = write(pipe_, row, left);
      if (written < 0 && errno == EINTR) {
        continue;
      }
      if (written <= 0) {
        return false;
      }
      row += written;
      left -= static_cast<std::size_t>(written);
    }
  }
  return true;
}

bool VideoEncoder::Close() {
  // This must precede the wait: ffmpeg finishes at end of input, so waiting with the pipe open
  // would never return.
  if (pipe_ >= 0) {
    close(pipe_);
    pipe_ = -1;
  }
  if (child_ <= 0) {
    return false;
  }
  int status = 0;
  while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace assetgen
