#pragma once
// OutputFile: a file opened for writing that can never stall the frame loop, and whose every
// write is checked. The log file, the session recording and the analytics events go through it.
//
// Opening never blocks: a FIFO (which would wait for a reader), a socket or a folder is refused.
// A regular file, a file that does not exist yet (created with mode 0644 less the umask) and a
// character device (/dev/null, a terminal) are written. The descriptor is closed with the object.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What happens to a regular file's content when it is opened.
enum class OutputMode { Append, Replace };
// Whether a symbolic link as the last component is followed or refused (the caller has already
// resolved the path and wants exactly that file).
enum class LastLink { Follow, Refuse };

class OutputFile {
 public:
  // Opens `path`; nothing, with the reason in `why`, when it cannot be or may not be written.
  static std::optional<OutputFile> Open(const std::filesystem::path& path, OutputMode mode,
                                        LastLink lastLink, std::string& why);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Writes all of `bytes`; false, with the reason in `why` (a full disk: "No space left on
  // device"), when any part of them could not be written.
  [[nodiscard]] bool Write(std::string_view bytes, std::string& why);
  // Cuts a regular file back to `size` bytes, so a write cut off half-way leaves only whole
  // records behind; false when it cannot (a device has no size).
  [[nodiscard]] bool Truncate(std::uint64_t size);

 private:
  explicit OutputFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
