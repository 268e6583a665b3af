#pragma once
// SettingsStore: the persistent key-value store of integers and texts, kept in one SQLite file.
//
// Every successful Set or Delete is committed and synced before it returns (WAL journal with full
// sync), so it survives a crash or a power cut. A missing key, or a key holding the other kind of
// value, reads as the default given at the read. A damaged file is moved aside and replaced by a
// fresh one. A file that can be read but not written is read once, and changes stay in memory; a
// file that is a link out of its folder (or to nothing) is refused. When no file can be used at
// all, the store keeps its values in memory for this run.
// Meant for one thread (the frame loop); the store owns its database connection.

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

class SettingsStore {
 public:
  // Opens the store at `file`, creating it (but not its folder) when it does not exist.
  explicit SettingsStore(std::filesystem::path file);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  // True when the key holds a value of any kind, also one that reads as the default.
  bool HasKey(std::string_view key) const;

  // Each returns true once the change is durable (or, in memory, applied); on failure it logs one
  // line and returns false, and the stored value is unchanged.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Every key with its value, ordered by key.
  std::vector<SettingsEntry> Entries() const;

  SettingsBacking Backing() const;
  const std::filesystem::path& File() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
