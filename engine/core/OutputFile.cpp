#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace engine {
namespace {

std::string ErrorText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

}  // namespace

std::optional<OutputFile> OutputFile::Open(const std::filesystem::path& path, OutputMode mode,
                                           LastLink lastLink, std::string& why) {
  // O_NONBLOCK makes a FIFO without a reader fail at once (ENXIO) instead of waiting for one;
  // content is cut only once the file is known to be a regular one.
  int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (mode == OutputMode::Append)
    flags |= O_APPEND;
  if (lastLink == LastLink::Refuse)
    flags |= O_NOFOLLOW;
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    const int error = errno;
    why = error == ENXIO   ? "it is a FIFO or socket, not a file"
          : error == ELOOP ? "it is a symbolic link"
                           : ErrorText(error);
    return std::nullopt;
  }
  OutputFile file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    why = ErrorText(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) {
    why = S_ISFIFO(info.st_mode) ? "it is a FIFO, not a file" : "it is not a file";
    return std::nullopt;
  }
  // Writes may wait for a device as they would for a disk.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (mode == OutputMode::Replace && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
    why = ErrorText(errno);
    return std::nullopt;
  }
  return file;
}

OutputFile::OutputFile(OutputFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool OutputFile::Write(std::string_view bytes, std::string& why) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      why = ErrorText(errno);
      return false;
    }
    if (written == 0) {
      why = "nothing more could be written";
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool OutputFile::Truncate(std::uint64_t size) {
  return ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

}  // namespace engine
