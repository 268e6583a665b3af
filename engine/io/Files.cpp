#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/io/ResolveLinks.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ErrorText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // A write may take only part of the data: if 4 of 10 bytes are accepted, the next call offers
    // the remaining 6. A call interrupted by a signal is repeated.
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Makes a rename in `folder` durable; a failure here only weakens crash safety, so it is ignored.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

template <class Buffer>
std::optional<Buffer> ReadWhole(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  // A missing file gives an empty result without a log line, unlike the failures below; a status
  // that cannot be determined is treated the same way.
  if (!fs::exists(status)) {
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    Log::Warning("Files: cannot read " + file.string() + ": not a regular file");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("Files: cannot open " + file.string() + " for reading");
    return std::nullopt;
  }
  Buffer buffer;
  char chunk[65536];
  // The last read usually falls short and fails, but gcount still tells how many bytes it
  // delivered. A file of 70000 bytes arrives as 65536 and then 4464; without the second condition
  // that tail would be lost.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    buffer.insert(buffer.end(), chunk, chunk + in.gcount());
  }
  // Reaching the end also sets the stream's fail state, so only bad() marks a real read error.
  if (in.bad()) {
    Log::Warning("Files: error while reading " + file.string());
    return std::nullopt;
  }
  return buffer;
}

}  // namespace

Files::Files(std::filesystem::path root) {
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) {
    Log::Error("Files: cannot create the data directory " + root.string() + ": " + ec.message());
  }
  fs::path absolute = fs::absolute(root, ec);
  if (ec) {
    absolute = root;
  }
  std::string why;
  root_ = ResolveLinks(absolute, why).value_or(absolute.lexically_normal());
}

std::optional<std::filesystem::path> Files::Resolve(const std::filesystem::path& path) const {
  const fs::path full = (path.is_absolute() ? path : root_ / path).lexically_normal();
  // Every link is followed, a dangling last one too, so none can lead a write out of the root.
  std::string failure;
  const std::optional<fs::path> resolved = ResolveLinks(full, failure);
  if (!resolved) {
    Log::Warning("Files: refused '" + path.string() + "': " + failure);
    return std::nullopt;
  }
  if (!IsInsideFolder(*resolved, root_)) {
    const char* why = IsInsideFolder(full, root_) ? "a link leads outside" : "it lies outside";
    Log::Warning("Files: refused '" + path.string() + "': " + why + " the data directory " +
                 root_.string());
    return std::nullopt;
  }
  return full;
}

bool Files::Exists(const std::filesystem::path& path) const {
  const auto full = Resolve(path);
  std::error_code ec;
  return full && fs::exists(*full, ec);
}

bool Files::IsDirectory(const std::filesystem::path& path) const {
  const auto full = Resolve(path);
  std::error_code ec;
  return full && fs::is_directory(*full, ec);
}

bool Files::CreateDirectory(const std::filesystem::path& path) {
  const auto full = Resolve(path);
  if (!full) {
    return false;
  }
  std::error_code ec;
  fs::create_directories(*full, ec);
  if (!fs::is_directory(*full)) {
    Log::Warning("Files: cannot create the folder " + full->string() +
                 (ec ? ": " + ec.message() : std::string()));
    return false;
  }
  return true;
}

bool Files::DeleteRecursive(const std::filesystem::path& path) {
  const auto full = Resolve(path);
  if (!full) {
    return false;
  }
  std::error_code ec;
  std::string failure;
  if (ResolveLinks(*full, failure) == root_) {
    Log::Warning("Files: refused to delete the data directory itself");
    return false;
  }
  fs::remove_all(*full, ec);
  if (ec) {
    Log::Warning("Files: cannot delete " + full->string() + ": " + ec.message());
    return false;
  }
  return true;
}

bool Files::DeleteFile(const std::filesystem::path& path) {
  const auto full = Resolve(path);
  if (!full) {
    return false;
  }
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling link still counts as present and
  // gets removed.
  const fs::file_status status = fs::symlink_status(*full, ec);
  if (!fs::exists(status)) {
    return true;
  }
  if (fs::is_directory(status)) {
    Log::Warning("Files: " + full->string() + " is a folder, not a file; it was not deleted");
    return false;
  }
  // When remove returns false without an error, the file vanished after the check above, which is
  // the result wanted.
  if (!fs::remove(*full, ec) && ec) {
    Log::Warning("Files: cannot delete " + full->string() + ": " + ec.message());
    return false;
  }
  return true;
}

std::optional<std::string> Files::ReadText(const std::filesystem::path& path) const {
  const auto full = Resolve(path);
  return full ? ReadWhole<std::string>(*full) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(const std::filesystem::path& path) const {
  const auto full = Resolve(path);
  return full ? ReadWhole<std::vector<std::uint8_t>>(*full) : std::nullopt;
}

bool Files::WriteText(const std::filesystem::path& path, std::string_view text) {
  return WriteAtomically(path, text.data(), text.size());
}

bool Files::AppendText(const std::filesystem::path& path, std::string_view text) {
  const auto full = Resolve(path);
  if (!full) {
    return false;
  }
  // The file reached after every link, opened without following another that may have taken its
  // place since, and never a FIFO, which would hold the frame loop until something reads it.
  std::string why;
  const std::optional<fs::path> target = ResolveLinks(*full, why);
  std::optional<OutputFile> file =
      target ? OutputFile::Open(*target, OutputMode::Append, LastLink::Refuse, why) : std::nullopt;
  if (!file || !file->Write(text, why)) {
    Log::Warning("Files: cannot append to " + full->string() + ": " + why);
    return false;
  }
  return true;
}

bool Files::WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return WriteAtomically(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool Files::WriteAtomically(const std::filesystem::path& path, const char* data, std::size_t size) {
  const auto full = Resolve(path);
  if (!full) {
    return false;
  }
  std::error_code ec;
  const fs::path folder = full->parent_path();
  if (!full->has_filename() || fs::is_directory(*full, ec)) {
    Log::Warning("Files: cannot write " + full->string() + ": it is a folder");
    return false;
  }
  if (!fs::is_directory(folder, ec)) {
    Log::Warning("Files: cannot write " + full->string() + ": its folder does not exist");
    return false;
  }
  // The temporary file sits in the same folder so the rename cannot cross file systems.
  std::string temporary = (folder / ("." + full->filename().string() + ".tmp-XXXXXX")).string();
  // mkostemp fills in the X's in place, so `temporary` then holds the real name that the rename
  // and the clean-up need. It creates the file for the owner only; the mode is widened afterwards.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    Log::Warning("Files: cannot write " + full->string() + ": " + ErrorText(errno));
    return false;
  }
  ::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
  // The data must be synced before the rename, or a crash could leave the final name on a file
  // whose content never reached the disk.
  const bool written = WriteAll(fd, data, size) && ::fsync(fd) == 0;
  // Kept now because close may overwrite errno.
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  // The chain stops at the first failure, so the rename runs only after a complete write, sync and
  // close.
  if (!written || !closed || ::rename(temporary.c_str(), full->c_str()) != 0) {
    // Picked before unlink, which may change errno as well.
    const int error = !written ? writeError : errno;
    ::unlink(temporary.c_str());
    Log::Warning("Files: cannot write " + full->string() + ": " + ErrorText(error));
    return false;
  }
  SyncFolder(folder);
  return true;
}

std::vector<std::string> Files::List(const std::filesystem::path& path) const {
  std::vector<std::string> names;
  const auto full = Resolve(path);
  if (!full) {
    return names;
  }
  std::error_code ec;
  // An error ends the listing, and the names gathered up to then are still returned.
  for (fs::directory_iterator it(*full, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::uintmax_t> Files::Size(const std::filesystem::path& path) const {
  const auto full = Resolve(path);
  std::error_code ec;
  if (!full || !fs::is_regular_file(*full, ec)) {
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(*full, ec);
  // The file may disappear after the check above, so a failed size query gives nothing too.
  return ec ? std::nullopt : std::optional<std::uintmax_t>(size);
}

}  // namespace engine
