#pragma once
// TempFolder: a fresh folder under the system's temporary directory for one test, removed with
// everything in it when the test ends. It can also tell which of its files the process still
// holds open, which is how tests see that a cancelled download closed its file.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace nettest {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("bossdash-net-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Names of the entries in the folder, hidden ones included.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // How many descriptors of this process refer to something inside the folder.
  int OpenDescriptors() const {
    int count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
      std::error_code linkError;
      const std::string target = std::filesystem::read_symlink(it->path(), linkError).string();
      if (!linkError && target.rfind(path_.string(), 0) == 0)
        ++count;
    }
    return count;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace nettest
