#pragma once
// TempFolder: a fresh folder under the system's temporary directory for one test, removed with
// everything in it when the test ends, for every suite that writes files. It can also tell which
// of its files the process still holds open, which is how tests see that a cancelled download
// closed its file.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

class TempFolder {
 public:
  // Test cases run as processes of their own, side by side: the process id and a count keep
  // their folders apart, and a folder left by an earlier process of the same id is skipped.
  TempFolder() {
    static std::atomic<int> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = std::filesystem::temp_directory_path() /
              ("bossdash-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
      std::error_code ec;
      if (std::filesystem::create_directories(path_, ec))
        return;
    }
  }
  ~TempFolder() {
    std::error_code ec;
    // Tests may leave read-only folders behind; give write access back so removal succeeds.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
      }
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of `name` inside the folder, as a string for the APIs that take one.
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // The same, for command lines built of many paths: `dir / "state.json"`.
  std::string operator/(const std::string& name) const { return File(name); }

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

}  // namespace testsupport
