#pragma once
// SettingsStore: the persistent key-value store of integers and texts, kept in one SQLite file.
//
// Every successful Set or Delete is committed and synced before it returns (WAL journal with full
// sync), so it survives a crash or a power cut. Other programs may use the file at the same time
// (a second copy of the game): a write waits a few milliseconds for them, then is kept in memory
// and written on a later frame; a second copy on the same folder is said once. A missing key, or
// a key holding the other kind of value, reads as the default given at the read. The whole file
// is checked at the open; a damaged one is moved aside and replaced by a fresh one holding the
// rows that could still be read from it. A file that can be read but not written is read once
// (its WAL included), and changes stay in memory; a file replaced or deleted while the store is
// open is noticed at the next write, which goes to the file then at the path. A file that is a
// link out of its folder (or to nothing) is refused. When no file can be used at all, the store
// keeps its values in memory for this run.
// Where the file system cannot hold a WAL (a browser's, which has no shared memory for the WAL's
// index), the store keeps a rollback journal instead: each commit then leaves the whole store in
// the one file, so a copy of the folder taken between commits is always complete.
// Meant for one thread (the frame loop); the store owns its database connection.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// One stored key with its value, for listings such as the state dump.
struct SettingsEntry {
  std::string key;
  std::variant<int, std::string> value;
  bool operator==(const SettingsEntry&) const = default;
};

// Where the values of a store live for this run: in the file; read from a file that cannot be
// written (a read-only data directory), with changes kept in memory; or only in memory.
enum class SettingsBacking { File, ReadOnlyFile, Memory };

// How the file's commits are journaled: a write-ahead log (readers and another copy of the game
// never wait for a writer), or a rollback journal that lives only while a commit runs.
enum class SettingsJournal { WriteAheadLog, Rollback };

// The journal the file system of this build can hold: a page's (WebAssembly's) has no shared
// memory for a WAL's index.
#ifdef __EMSCRIPTEN__
inline constexpr SettingsJournal PLATFORM_JOURNAL = SettingsJournal::Rollback;
#else
inline constexpr SettingsJournal PLATFORM_JOURNAL = SettingsJournal::WriteAheadLog;
#endif

class SettingsStore {
 public:
  // Opens the store at `file`, creating it (but not its folder) when it does not exist.
  explicit SettingsStore(std::filesystem::path file, SettingsJournal journal = PLATFORM_JOURNAL);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  // True when the key holds a value of any kind, also one that reads as the default.
  bool HasKey(std::string_view key) const;

  // Each returns true once the change is durable (or, in memory, applied). When the file cannot
  // take it for a passing reason (another program holds its write lock beyond a few
  // milliseconds, the disk is full), the change is kept: reads show it, RetryPending writes it
  // on a later frame, and the store's end tries once more, waiting longer; until then the call
  // returns false. On any other failure it logs one line and returns false, and the stored value
  // is unchanged.
  [[nodiscard]] bool SetInt(std::string_view key, int value);
  // Stores `value` unless the key holds a larger integer, in one statement, so a value another
  // copy of the program raised meanwhile never goes down (a best score).
  [[nodiscard]] bool RaiseInt(std::string_view key, int value);
  [[nodiscard]] bool SetString(std::string_view key, std::string_view value);
  [[nodiscard]] bool DeleteKey(std::string_view key);
  // Not kept for later: on failure nothing is deleted.
  [[nodiscard]] bool DeleteAll();

  // Writes the kept changes when the file takes them; cheap when there are none, and tries the
  // file at most every 100 ms, never waiting more than a few milliseconds: meant for every
  // frame. True when nothing is left waiting.
  bool RetryPending();
  bool HasPending() const;

  // Every key with its value, ordered by key.
  std::vector<SettingsEntry> Entries() const;

  // Commits the file has taken since the store opened (every change, a recovery's fresh file):
  // where files must be copied to lasting storage after a change (a browser's), a count that grew
  // since the last copy asks for the next.
  std::uint64_t FileCommits() const;

  SettingsBacking Backing() const;
  const std::filesystem::path& File() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
