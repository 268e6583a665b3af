#include "engine/io/SettingsStore.h"

#include <sqlite3.h>

#include <climits>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Owns one prepared statement; the store keeps them for its lifetime so each operation only binds
// and steps.
class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Reset(); }

  int Prepare(sqlite3* db, const char* sql) {
    Reset();
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  void Reset() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Rewinds a cached statement and drops its bindings when an operation is done with it, so no
// text bound by a caller outlives the call.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3_stmt* stmt_;
};

// The result codes that mean the file itself is damaged or is not a database.
bool IsDamage(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(size));
}

// A stored value as SQLite holds it; values of any other storage class (possible only in a file
// edited by hand) read as absent.
using StoredValue = std::variant<long long, std::string>;

std::optional<StoredValue> ColumnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return StoredValue(static_cast<long long>(sqlite3_column_int64(stmt, column)));
    case SQLITE_TEXT:
      return StoredValue(ColumnText(stmt, column));
    default:
      return std::nullopt;
  }
}

bool FitsInt(long long value) {
  return value >= INT_MIN && value <= INT_MAX;
}

// True when `path` is `folder` or lies below it, comparing whole components.
bool IsInside(const fs::path& path, const fs::path& folder) {
  auto pathIt = path.begin();
  for (auto folderIt = folder.begin(); folderIt != folder.end(); ++folderIt, ++pathIt) {
    if (folderIt->empty()) {
      continue;  // A trailing separator adds an empty last component.
    }
    if (pathIt == path.end() || *pathIt != *folderIt) {
      return false;
    }
  }
  return true;
}

// Where a chain of links starting at `path` ends, whether that file exists or not (SQLite would
// create it); nothing for a chain too long to be real (a loop).
std::optional<fs::path> LinkTarget(fs::path path) {
  std::error_code ec;
  for (int hop = 0; hop < 40; ++hop) {
    if (!fs::is_symlink(fs::symlink_status(path, ec))) {
      return fs::weakly_canonical(path, ec);
    }
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) {
      return std::nullopt;
    }
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::nullopt;
}

// The store's files may be links only to files inside the store's folder, as every file of the
// data directory: SQLite follows a link, so one that leads out (also one that leads to nothing
// yet, whose target SQLite would create) would read or write a file elsewhere. Returns why a file
// is refused, or nothing.
std::optional<std::string> RefusedLink(const fs::path& file) {
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(fs::absolute(file, ec).parent_path(), ec);
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path path = file;
    path += suffix;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) {
      continue;
    }
    const std::optional<fs::path> target = LinkTarget(path);
    if (!target) {
      return path.filename().string() + " is a link that leads nowhere";
    }
    if (!IsInside(*target, folder)) {
      return path.filename().string() + " is a link that leads outside " + folder.string();
    }
  }
  return std::nullopt;
}

// A file path as an SQLite URI path: everything but letters, digits, "/", "-", "_" and "." is
// percent-encoded, so "?", "#" and "%" in a folder name stay part of the path.
std::string UriPath(const fs::path& path) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path.string()) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '_' || c == '.') {
      out += c;
    } else {
      out += '%';
      out += HEX[byte >> 4];
      out += HEX[byte & 0x0F];
    }
  }
  return out;
}

enum class OpenResult { Ok, Damaged, Refused, Failed };
enum class CloseMode { Checkpoint, KeepFilesAsTheyAre };

// A damaged file of real settings holds some dozens of rows; the bound stops a hostile one from
// filling the memory while it is read.
constexpr std::size_t kMaxSalvagedRows = 100000;
}  // namespace

struct SettingsStore::Impl {
  fs::path file;
  SettingsBacking backing = SettingsBacking::File;
  sqlite3* db = nullptr;
  Statement select;
  Statement upsert;
  Statement remove;
  Statement removeAll;
  Statement list;
  // Rows read from a damaged file before it is moved aside, for the fresh one.
  std::vector<std::pair<std::string, StoredValue>> salvaged;
  // Keys whose kind mismatch was already reported, so a value read every frame logs once.
  std::set<std::string, std::less<>> mismatchLogged;

  ~Impl() { Close(); }

  // A damaged file is closed without the usual checkpoint, so neither it nor its WAL is
  // rewritten before they are moved aside.
  void Close(CloseMode mode = CloseMode::Checkpoint) {
    if (db != nullptr && mode == CloseMode::KeepFilesAsTheyAre) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    select.Reset();
    upsert.Reset();
    remove.Reset();
    removeAll.Reset();
    list.Reset();
    if (db != nullptr) {
      sqlite3_close(db);
      db = nullptr;
    }
  }

  std::string LastError() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

  // Runs a statement that yields at most one text row (pragmas); `firstValue` receives it.
  int ExecText(const char* sql, std::string* firstValue) {
    Statement stmt;
    int rc = stmt.Prepare(db, sql);
    if (rc != SQLITE_OK) {
      return rc;
    }
    rc = sqlite3_step(stmt.Get());
    if (rc == SQLITE_ROW && firstValue != nullptr) {
      *firstValue = ColumnText(stmt.Get(), 0);
    }
    while (rc == SQLITE_ROW) {
      rc = sqlite3_step(stmt.Get());
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Creates the table and the cached statements on an open connection.
  int PrepareSchema() {
    int rc = ExecText(
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
        nullptr);
    if (rc == SQLITE_OK) {
      rc = select.Prepare(db, "SELECT value FROM settings WHERE key = ?1");
    }
    if (rc == SQLITE_OK) {
      rc = upsert.Prepare(db,
                          "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    }
    if (rc == SQLITE_OK) {
      rc = remove.Prepare(db, "DELETE FROM settings WHERE key = ?1");
    }
    if (rc == SQLITE_OK) {
      rc = removeAll.Prepare(db, "DELETE FROM settings");
    }
    if (rc == SQLITE_OK) {
      rc = list.Prepare(db, "SELECT key, value FROM settings ORDER BY key");
    }
    return rc;
  }

  // Keeps what can still be read of a damaged file that is open, then closes it without touching
  // it further.
  OpenResult Damaged() {
    Salvage();
    Close(CloseMode::KeepFilesAsTheyAre);
    return OpenResult::Damaged;
  }

  // Reads every row a scan of the open, damaged file still yields, from the front and from the
  // back, so a bad page in the middle loses only the rows on it. A key met twice (a lookup that
  // missed it wrote it again) keeps its larger integer: the values worth most, best scores and
  // counters, only ever rise.
  void Salvage() {
    salvaged.clear();
    std::map<std::string, StoredValue, std::less<>> rows;
    for (const char* sql :
         {"SELECT key, value FROM settings", "SELECT key, value FROM settings ORDER BY key DESC"}) {
      Statement scan;
      if (scan.Prepare(db, sql) != SQLITE_OK) {
        return;
      }
      while (sqlite3_step(scan.Get()) == SQLITE_ROW && rows.size() < kMaxSalvagedRows) {
        if (sqlite3_column_type(scan.Get(), 0) != SQLITE_TEXT) {
          continue;
        }
        std::optional<StoredValue> value = ColumnValue(scan.Get(), 1);
        if (!value) {
          continue;
        }
        auto [it, added] = rows.emplace(ColumnText(scan.Get(), 0), *value);
        const auto* kept = std::get_if<long long>(&it->second);
        const auto* found = std::get_if<long long>(&*value);
        if (!added && kept != nullptr && found != nullptr && *found > *kept) {
          it->second = *value;
        }
      }
    }
    salvaged.assign(rows.begin(), rows.end());
  }

  // Writes the rows kept from a damaged file into the fresh one, in one transaction. Returns how
  // many went in.
  std::size_t RestoreSalvaged() {
    std::vector<std::pair<std::string, StoredValue>> rows = std::move(salvaged);
    salvaged.clear();
    if (rows.empty() || ExecText("BEGIN IMMEDIATE", nullptr) != SQLITE_OK) {
      return 0;
    }
    for (const auto& [key, value] : rows) {
      sqlite3_stmt* stmt = upsert.Get();
      StatementUse use(stmt);
      int rc = BindText(stmt, 1, key);
      if (rc == SQLITE_OK) {
        rc = std::holds_alternative<long long>(value)
                 ? sqlite3_bind_int64(stmt, 2, std::get<long long>(value))
                 : BindText(stmt, 2, std::get<std::string>(value));
      }
      if (rc != SQLITE_OK || sqlite3_step(stmt) != SQLITE_DONE) {
        ExecText("ROLLBACK", nullptr);
        return 0;
      }
    }
    if (ExecText("COMMIT", nullptr) != SQLITE_OK) {
      ExecText("ROLLBACK", nullptr);
      return 0;
    }
    return rows.size();
  }

  OpenResult OpenFile(std::string* reason) {
    Close();
    if (std::optional<std::string> refused = RefusedLink(file)) {
      *reason = *refused;
      return OpenResult::Refused;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      *reason = "not a regular file";
      salvaged.clear();
      return OpenResult::Damaged;
    }
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
      *reason = "the file is read-only";
      Close();
      return OpenResult::Failed;
    }
    std::string mode;
    if (rc == SQLITE_OK) {
      rc = ExecText("PRAGMA journal_mode=WAL", &mode);
    }
    if (rc == SQLITE_OK && mode != "wal") {
      *reason = "the WAL journal is not available (journal mode '" + mode + "')";
      Close();
      return OpenResult::Failed;
    }
    if (rc == SQLITE_OK) {
      rc = ExecText("PRAGMA synchronous=FULL", nullptr);
    }
    // The whole check, not the quick one: a key out of order (one flipped byte) passes the quick
    // check, yet makes every lookup of the keys after it miss. The file is a few KB.
    std::string check;
    if (rc == SQLITE_OK) {
      rc = ExecText("PRAGMA integrity_check", &check);
    }
    if (rc == SQLITE_OK && check != "ok") {
      *reason = "integrity check failed: " + check;
      return Damaged();
    }
    if (rc == SQLITE_OK) {
      rc = PrepareSchema();
      // A readable database whose table does not fit is as unusable as a damaged one.
      if (rc != SQLITE_OK && !IsDamage(rc) && (rc & 0xFF) == SQLITE_ERROR) {
        *reason = "unexpected contents: " + LastError();
        return Damaged();
      }
    }
    if (rc != SQLITE_OK) {
      *reason = LastError();
      if (IsDamage(rc)) {
        return Damaged();
      }
      Close();
      return OpenResult::Failed;
    }
    backing = SettingsBacking::File;
    return OpenResult::Ok;
  }

  void OpenMemory(std::string_view reason) {
    Close();
    backing = SettingsBacking::Memory;
    Log::Error("SettingsStore: cannot use " + file.string() + " (" + std::string(reason) +
               "); settings are kept in memory for this run and will not be saved");
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || PrepareSchema() != SQLITE_OK) {
      Close();
    }
  }

  // For a file that exists but cannot be opened for writing (a read-only data directory or file):
  // copies its settings into memory through a read-only connection, so the player still sees
  // them; changes stay in memory for this run. The file is never written. A plain read-only
  // connection also reads a WAL left behind; where the WAL index cannot be made either, the file
  // is read as immutable, without a WAL that might be left.
  bool OpenReadOnlyCopy(std::string_view whyNotWritable) {
    Close();
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(file, ec))) {
      return false;
    }
    const std::string path = UriPath(fs::absolute(file, ec));
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
      sqlite3* source = nullptr;
      const std::string uri = "file:" + path + query;
      int rc =
          sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      if (rc == SQLITE_OK) {
        rc = sqlite3_open(":memory:", &db);
      }
      if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main");
        rc = backup == nullptr ? sqlite3_errcode(db) : sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        rc = rc == SQLITE_DONE ? finished : rc;
      }
      sqlite3_close(source);
      std::string check;
      if (rc == SQLITE_OK) {
        rc = ExecText("PRAGMA integrity_check", &check);
      }
      if (rc == SQLITE_OK && check == "ok" && PrepareSchema() == SQLITE_OK) {
        backing = SettingsBacking::ReadOnlyFile;
        Log::Warning("SettingsStore: " + file.string() + " cannot be written (" +
                     std::string(whyNotWritable) +
                     "); its settings were read, and changes are kept in memory for this run and "
                     "will not be saved");
        return true;
      }
      Close();
    }
    return false;
  }

  // Renames the damaged file and its WAL companions to the first free ".corrupt-N" name, keeping
  // the set together so it can still be opened for inspection.
  bool MoveAside(fs::path* aside) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
      fs::path candidate = file;
      candidate += ".corrupt-" + std::to_string(n);
      if (fs::exists(fs::symlink_status(candidate, ec))) {
        continue;
      }
      fs::rename(file, candidate, ec);
      if (ec) {
        return false;
      }
      for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file;
        companion += suffix;
        if (fs::exists(fs::symlink_status(companion, ec))) {
          fs::path companionAside = candidate;
          companionAside += suffix;
          fs::rename(companion, companionAside, ec);
          if (ec) {
            fs::remove(companion, ec);
          }
        }
      }
      *aside = candidate;
      return true;
    }
    return false;
  }

  // Opens the file, replacing it once with a fresh one when it is damaged, and falls back to
  // memory when no usable file can be had.
  void OpenOrRecover() {
    std::string reason;
    OpenResult result = OpenFile(&reason);
    if (result == OpenResult::Damaged) {
      Replace(reason);
      return;
    }
    if (result == OpenResult::Failed && OpenReadOnlyCopy(reason)) {
      return;
    }
    if (result != OpenResult::Ok) {
      OpenMemory(reason);
    }
  }

  // Moves the damaged file aside and starts a fresh one with what could still be read of it
  // (gathered by Salvage while the damaged file was open).
  void Replace(std::string_view reason) {
    Close(CloseMode::KeepFilesAsTheyAre);
    std::vector<std::pair<std::string, StoredValue>> rows = std::move(salvaged);
    fs::path aside;
    if (!MoveAside(&aside)) {
      OpenMemory("it is damaged (" + std::string(reason) + ") and cannot be moved aside");
      salvaged = std::move(rows);
      RestoreSalvaged();
      return;
    }
    std::string freshReason;
    if (OpenFile(&freshReason) != OpenResult::Ok) {  // a fresh file is never damaged nor a link
      OpenMemory(freshReason);
    }
    salvaged = std::move(rows);
    const std::size_t kept = RestoreSalvaged();
    Log::Error("SettingsStore: " + file.string() + " is damaged (" + std::string(reason) +
               "); moved it to " + aside.string() + " and started " +
               (kept == 0 ? std::string("with empty settings")
                          : "with the " + std::to_string(kept) +
                                " settings that could still be read from it"));
  }

  // Called when a statement reports damage after opening: a file store is replaced, and the
  // caller may retry its operation once on the fresh file.
  bool RecoverFrom(int rc) {
    if (!IsDamage(rc) || backing != SettingsBacking::File) {
      return false;
    }
    const std::string error = LastError();
    Salvage();
    Replace(error);
    return db != nullptr;
  }

  // Reads the row of `key`. Returns whether a row holds the key, whatever kind of value it has;
  // `value` receives the value when it is of one of the two kinds. A value of a foreign storage
  // class (possible only in a file edited by hand or damaged) reads as the default, yet the key is
  // taken, so nobody mistakes it for a key that was never written.
  bool ReadRow(std::string_view key, std::optional<StoredValue>* value) {
    for (int attempt = 0; attempt < 2 && db != nullptr; ++attempt) {
      sqlite3_stmt* stmt = select.Get();
      StatementUse use(stmt);
      int rc = BindText(stmt, 1, key);
      if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
      }
      if (rc == SQLITE_ROW) {
        *value = ColumnValue(stmt, 0);
        return true;
      }
      if (rc == SQLITE_DONE) {
        return false;
      }
      const std::string error = LastError();
      if (!RecoverFrom(rc)) {
        Log::Error("SettingsStore: cannot read '" + std::string(key) + "': " + error);
        return false;
      }
    }
    return false;
  }

  std::optional<StoredValue> Lookup(std::string_view key) {
    std::optional<StoredValue> value;
    ReadRow(key, &value);
    return value;
  }

  // Steps a cached write statement after `bind` fills its parameters, retrying once on a fresh
  // file when the old one turned out damaged.
  template <class Bind>
  bool Write(Statement Impl::*statement, std::string_view what, Bind bind) {
    for (int attempt = 0; attempt < 2 && db != nullptr; ++attempt) {
      sqlite3_stmt* stmt = (this->*statement).Get();
      StatementUse use(stmt);
      int rc = bind(stmt);
      if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
      }
      if (rc == SQLITE_DONE) {
        return true;
      }
      const std::string error = LastError();
      if (!RecoverFrom(rc)) {
        Log::Error("SettingsStore: cannot " + std::string(what) + ": " + error);
        return false;
      }
    }
    if (db == nullptr) {
      Log::Error("SettingsStore: cannot " + std::string(what) + ": the store is unavailable");
    }
    return false;
  }

  void ReportMismatch(std::string_view key, std::string_view wanted) {
    if (mismatchLogged.find(key) != mismatchLogged.end()) {
      return;
    }
    mismatchLogged.emplace(key);
    Log::Warning("SettingsStore: '" + std::string(key) + "' does not hold " + std::string(wanted) +
                 "; reading the default instead");
  }
};

SettingsStore::SettingsStore(std::filesystem::path file) : impl_(std::make_unique<Impl>()) {
  impl_->file = std::move(file);
  impl_->OpenOrRecover();
}

SettingsStore::~SettingsStore() = default;

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const std::optional<StoredValue> value = impl_->Lookup(key);
  if (!value) {
    return defaultValue;
  }
  if (const auto* number = std::get_if<long long>(&*value); number != nullptr && FitsInt(*number)) {
    return static_cast<int>(*number);
  }
  impl_->ReportMismatch(key, "an integer");
  return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::optional<StoredValue> value = impl_->Lookup(key);
  if (!value) {
    return std::string(defaultValue);
  }
  if (auto* text = std::get_if<std::string>(&*value); text != nullptr) {
    return std::move(*text);
  }
  impl_->ReportMismatch(key, "a text");
  return std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
  std::optional<StoredValue> value;
  return impl_->ReadRow(key, &value);
}

bool SettingsStore::SetInt(std::string_view key, int value) {
  return impl_->Write(&Impl::upsert, "store '" + std::string(key) + "'", [&](sqlite3_stmt* stmt) {
    const int rc = BindText(stmt, 1, key);
    return rc != SQLITE_OK ? rc : sqlite3_bind_int64(stmt, 2, value);
  });
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  return impl_->Write(&Impl::upsert, "store '" + std::string(key) + "'", [&](sqlite3_stmt* stmt) {
    const int rc = BindText(stmt, 1, key);
    return rc != SQLITE_OK ? rc : BindText(stmt, 2, value);
  });
}

bool SettingsStore::DeleteKey(std::string_view key) {
  return impl_->Write(&Impl::remove, "delete '" + std::string(key) + "'",
                      [&](sqlite3_stmt* stmt) { return BindText(stmt, 1, key); });
}

bool SettingsStore::DeleteAll() {
  return impl_->Write(&Impl::removeAll, "delete all settings",
                      [](sqlite3_stmt*) { return SQLITE_OK; });
}

std::vector<SettingsEntry> SettingsStore::Entries() const {
  std::vector<SettingsEntry> entries;
  for (int attempt = 0; attempt < 2 && impl_->db != nullptr; ++attempt) {
    entries.clear();
    sqlite3_stmt* stmt = impl_->list.Get();
    StatementUse use(stmt);
    int rc = sqlite3_step(stmt);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
      std::optional<StoredValue> value = ColumnValue(stmt, 1);
      if (!value) {
        continue;
      }
      SettingsEntry entry{ColumnText(stmt, 0), 0};
      if (const auto* number = std::get_if<long long>(&*value)) {
        if (!FitsInt(*number)) {
          continue;
        }
        entry.value = static_cast<int>(*number);
      } else {
        entry.value = std::get<std::string>(std::move(*value));
      }
      entries.push_back(std::move(entry));
    }
    if (rc == SQLITE_DONE) {
      return entries;
    }
    const std::string error = impl_->LastError();
    if (!impl_->RecoverFrom(rc)) {
      Log::Error("SettingsStore: cannot list the settings: " + error);
      return entries;
    }
  }
  entries.clear();
  return entries;
}

SettingsBacking SettingsStore::Backing() const {
  return impl_->backing;
}

const std::filesystem::path& SettingsStore::File() const {
  return impl_->file;
}

}  // namespace engine
