#pragma once
// Runs the bossdash program for end-to-end tests and reads what it wrote.

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs bin/bossdash with `args`, optionally under xvfb-run, in a process group of its own; waits
// at most `timeoutSeconds`, then kills the whole group (xvfb-run, Xvfb and the game).
RunResult RunBossDash(const std::vector<std::string>& args, bool underXvfb = false,
                      int timeoutSeconds = 120);

// A fresh temporary folder removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

}  // namespace e2e
