#include "engine/io/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/ResolveLinks.h"
#include "engine/io/SqliteWal.h"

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

// The result codes of a write that may well succeed a moment later: another connection holds the
// file's write lock, or the disk is full or failing for now.
bool IsPassing(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_FULL ||
         primary == SQLITE_IOERR;
}

bool FitsInt(long long value) {
  return value >= INT_MIN && value <= INT_MAX;
}

// The store's files may be links only to files inside the store's folder, as every file of the
// data directory: SQLite follows a link, so one that leads out (also one that leads to nothing
// yet, whose target SQLite would create) would read or write a file elsewhere. Returns why a file
// is refused, or nothing.
std::optional<std::string> RefusedLink(const fs::path& file) {
  std::error_code ec;
  std::string why;
  const fs::path absolute = fs::absolute(file, ec);
  const fs::path folder =
      ResolveLinks(absolute.parent_path(), why).value_or(absolute.parent_path());
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path path = file;
    path += suffix;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) {
      continue;
    }
    // Where it leads, by the rule every file of the data directory is held to.
    const std::optional<fs::path> target = ResolveLinks(path, why);
    if (!target) {
      return path.filename().string() + " is a link that leads nowhere";
    }
    if (!IsInsideFolder(*target, folder)) {
      return path.filename().string() + " is a link that leads outside " + folder.string();
    }
  }
  return std::nullopt;
}

// Which file a path names, to notice one replaced or deleted under an open connection.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> Identify(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return FileId{info.st_dev, info.st_ino};
}

std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    return std::nullopt;
  }
  return bytes;
}

fs::path Companion(const fs::path& file, const char* suffix) {
  fs::path path = file;
  path += suffix;
  return path;
}

enum class OpenResult { Ok, Damaged, Refused, Failed };
enum class CloseMode { Checkpoint, KeepFilesAsTheyAre };

// How long a write waits for another connection's write lock before the change is kept for a
// later frame: short enough that a frame never stalls on it.
constexpr int kBusyWaitMs = 5;
// How long the opening waits for another connection (a second copy of the program making the
// file at the same moment): the start-up can spare it, and a file taken for read-only would keep
// the whole run's changes from it.
constexpr int kOpeningBusyWaitMs = 2000;
// How long the last writing of kept changes, when the store closes, may wait for the file.
constexpr int kClosingBusyWaitMs = 1000;
// How often kept changes are tried again.
constexpr auto kRetryEvery = std::chrono::milliseconds(100);

// A damaged file of real settings holds some dozens of rows; the bound stops a hostile one from
// filling the memory while it is read.
constexpr std::size_t kMaxSalvagedRows = 100000;
}  // namespace

// One change a caller made: a value to store (or to raise the stored integer to), or a deletion.
struct Change {
  std::optional<StoredValue> value;  // nothing: delete the key
  bool atLeast = false;              // only with an integer: keep a larger stored one
};

struct SettingsStore::Impl {
  fs::path file;
  SettingsJournal journal = SettingsJournal::WriteAheadLog;
  std::uint64_t fileCommits = 0;
  SettingsBacking backing = SettingsBacking::File;
  sqlite3* db = nullptr;
  Statement select;
  Statement upsert;
  Statement raise;
  Statement remove;
  Statement removeAll;
  Statement list;
  // Changes the file has not taken yet for a passing reason, by key: reads show them, and they are
  // written on a later frame (RetryPending) or when the store closes.
  std::map<std::string, Change, std::less<>> pending;
  std::chrono::steady_clock::time_point nextRetry;
  bool pendingReported = false;
  // The files the connection has open (the database, its WAL and the WAL's index), to notice the
  // database replaced or deleted while the program runs.
  std::optional<FileId> openedFile, openedWal, openedIndex;
  // Every value raised during the run, at its highest: written again into a file that replaced
  // the one they went to.
  std::map<std::string, long long, std::less<>> raised;
  // The folder's lock, held while this is the only copy of the program using the store.
  int folderLock = -1;
  // Rows read from a damaged file before it is moved aside, for the fresh one.
  std::vector<std::pair<std::string, StoredValue>> salvaged;
  // Keys whose kind mismatch was already reported, so a value read every frame logs once.
  std::set<std::string, std::less<>> mismatchLogged;

  ~Impl() {
    if (!pending.empty() && db != nullptr) {
      // The end of the run: worth a longer wait for the other writer than a frame can afford.
      sqlite3_busy_timeout(db, kClosingBusyWaitMs);
      RetryPending(true);
      if (!pending.empty()) {
        Log::Error("SettingsStore: " + std::to_string(pending.size()) +
                   " changes could not be written to " + file.string() + " before the end (" +
                   LastError() + ") and are lost");
      }
    }
    Close();
    if (folderLock >= 0) {
      ::close(folderLock);
    }
  }

  // A damaged file is closed without the usual checkpoint, so neither it nor its WAL is
  // rewritten before they are moved aside.
  void Close(CloseMode mode = CloseMode::Checkpoint) {
    if (db != nullptr && mode == CloseMode::KeepFilesAsTheyAre) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    select.Reset();
    upsert.Reset();
    raise.Reset();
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
      // One statement reads and writes, so a larger value another program stored meanwhile stays.
      rc = raise.Prepare(db,
                         "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = CASE WHEN typeof(value) = "
                         "'integer' AND value > excluded.value THEN value ELSE excluded.value END");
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
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, kOpeningBusyWaitMs);
    }
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
      *reason = "the file is read-only";
      Close();
      return OpenResult::Failed;
    }
    if (rc == SQLITE_OK) {
      sqlite3_commit_hook(db, CountCommit, this);
    }
    // DELETE, not TRUNCATE or PERSIST: no journal file is left between commits, so the folder
    // holds the store in one file whenever the frame loop is not inside a change.
    const bool wal = journal == SettingsJournal::WriteAheadLog;
    const std::string wanted = wal ? "wal" : "delete";
    std::string mode;
    if (rc == SQLITE_OK) {
      rc = ExecText(wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", &mode);
    }
    if (rc == SQLITE_OK && mode != wanted) {
      *reason = "the " + wanted + " journal is not available (journal mode '" + mode + "')";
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
    sqlite3_busy_timeout(db, kBusyWaitMs);
    // The check above read the file, so its WAL and index are open by now.
    openedFile = Identify(file);
    openedWal = Identify(Companion(file, "-wal"));
    openedIndex = Identify(Companion(file, "-shm"));
    return OpenResult::Ok;
  }

  static int CountCommit(void* self) {
    ++static_cast<Impl*>(self)->fileCommits;
    return 0;  // let the commit go on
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
  // copies its settings into memory, with the changes its WAL still holds, so the player sees
  // what was stored; changes stay in memory for this run. Both files are read as bytes and never
  // written: SQLite would read the WAL only through its index file, which it cannot make in a
  // read-only folder.
  bool OpenReadOnlyCopy(std::string_view whyNotWritable) {
    Close();
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(file, ec))) {
      return false;
    }
    std::optional<std::string> bytes = ReadWhole(file);
    if (!bytes) {
      return false;
    }
    const std::string image =
        DatabaseWithWal(std::move(*bytes), ReadWhole(Companion(file, "-wal")).value_or(""));
    int rc = sqlite3_open(":memory:", &db);
    if (rc == SQLITE_OK && !image.empty()) {
      auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
      if (copy == nullptr) {
        rc = SQLITE_NOMEM;
      } else {
        std::memcpy(copy, image.data(), image.size());
        rc = sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(image.size()),
                                 static_cast<sqlite3_int64>(image.size()),
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
      }
    }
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
    const auto it = pending.find(key);
    if (it != pending.end() && !it->second.atLeast) {
      *value = it->second.value;
      return it->second.value.has_value();
    }
    const bool found = ReadFileRow(key, value);
    if (it != pending.end()) {
      const auto* stored = found && *value ? std::get_if<long long>(&**value) : nullptr;
      if (stored == nullptr || *stored < std::get<long long>(*it->second.value)) {
        *value = it->second.value;
      }
      return true;
    }
    return found;
  }

  bool ReadFileRow(std::string_view key, std::optional<StoredValue>* value) {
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

  // Binds and steps the statement that makes `change` to `key`.
  int Apply(std::string_view key, const Change& change) {
    Statement& statement = !change.value ? remove : change.atLeast ? raise : upsert;
    sqlite3_stmt* stmt = statement.Get();
    StatementUse use(stmt);
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK && change.value) {
      rc = std::holds_alternative<long long>(*change.value)
               ? sqlite3_bind_int64(stmt, 2, std::get<long long>(*change.value))
               : BindText(stmt, 2, std::get<std::string>(*change.value));
    }
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // A raise of a key whose change still waits applies on top of it: over a waiting raise the
  // larger of the two is raised to, over a waiting plain value the larger is set.
  Change Merged(std::string_view key, Change change) const {
    const auto it = pending.find(key);
    if (it == pending.end() || !change.atLeast) {
      return change;
    }
    const long long wanted = std::get<long long>(*change.value);
    const auto* waiting = it->second.value ? std::get_if<long long>(&*it->second.value) : nullptr;
    change.atLeast = it->second.atLeast;
    change.value = waiting != nullptr ? std::max(*waiting, wanted) : wanted;
    return change;
  }

  // Before a write: a database file deleted or replaced while the program runs would take the
  // writes into the old, unlinked file, lost at the end. The store opens the file now at the
  // path instead (a new one when there is none), says so, and raises there the values this run
  // raised (best scores); waiting changes follow as they would anyway.
  void FollowReplacedFile() {
    if (backing != SettingsBacking::File || db == nullptr || !openedFile) {
      return;
    }
    const std::optional<FileId> now = Identify(file);
    if (now == openedFile) {
      return;
    }
    Log::Warning("SettingsStore: " + file.string() +
                 (now ? " was replaced while the program ran; changes now go to the file there"
                      : " was deleted while the program ran; changes now go to a new file"));
    // The old file's WAL and index, where still at their paths, would lay the old file's pages
    // over the new one: the old file is closed without touching them, and they are removed.
    Close(CloseMode::KeepFilesAsTheyAre);
    for (const auto& [suffix, id] :
         {std::pair{"-wal", openedWal}, std::pair{"-shm", openedIndex}}) {
      const fs::path path = Companion(file, suffix);
      if (id && Identify(path) == id) {
        std::error_code ec;
        fs::remove(path, ec);
      }
    }
    openedFile.reset();
    OpenOrRecover();
    for (const auto& [key, value] : raised) {
      const Change change = Merged(key, Change{StoredValue(value), true});
      const int rc = db != nullptr ? Apply(key, change) : SQLITE_MISUSE;
      if (rc == SQLITE_OK) {
        pending.erase(key);
      } else if (IsPassing(rc)) {
        Keep(key, change, LastError());
      }
    }
    ReportPendingDone();
  }

  void NoteRaised(std::string_view key, const Change& change) {
    if (!change.atLeast) {
      raised.erase(std::string(key));
      return;
    }
    const long long value = std::get<long long>(*change.value);
    auto [it, added] = raised.emplace(std::string(key), value);
    if (!added) {
      it->second = std::max(it->second, value);
    }
  }

  // Makes a change, retrying once on a fresh file when the old one turned out damaged. A change
  // the file cannot take for a passing reason is kept for later; returns true only once the
  // change is durable.
  bool Write(std::string_view key, Change change) {
    FollowReplacedFile();
    change = Merged(key, std::move(change));
    for (int attempt = 0; attempt < 2 && db != nullptr; ++attempt) {
      const int rc = Apply(key, change);
      if (rc == SQLITE_OK) {
        NoteRaised(key, change);
        if (const auto it = pending.find(key); it != pending.end()) {
          pending.erase(it);
          ReportPendingDone();
        }
        return true;
      }
      const std::string error = LastError();
      if (IsPassing(rc)) {
        Keep(key, std::move(change), error);
        return false;
      }
      if (!RecoverFrom(rc)) {
        Log::Error("SettingsStore: cannot " + Describe(key, change) + ": " + error);
        return false;
      }
    }
    if (db == nullptr) {
      Log::Error("SettingsStore: cannot " + Describe(key, change) + ": the store is unavailable");
    }
    return false;
  }

  static std::string Describe(std::string_view key, const Change& change) {
    return (change.value ? "store '" : "delete '") + std::string(key) + "'";
  }

  void Keep(std::string_view key, Change change, const std::string& error) {
    pending.insert_or_assign(std::string(key), std::move(change));
    if (!pendingReported) {
      pendingReported = true;
      Log::Warning("SettingsStore: " + file.string() + " cannot take changes now (" + error +
                   "); they are kept and written as soon as it does");
    }
  }

  void ReportPendingDone() {
    if (pending.empty() && pendingReported) {
      pendingReported = false;
      Log::Info("SettingsStore: the kept changes are written to " + file.string());
    }
  }

  // Writes the kept changes, in key order, until the file refuses one for a passing reason.
  // Without `now`, tries at most every kRetryEvery.
  bool RetryPending(bool now) {
    if (pending.empty()) {
      return true;
    }
    const auto clock = std::chrono::steady_clock::now();
    if (!now && clock < nextRetry) {
      return false;
    }
    nextRetry = clock + kRetryEvery;
    FollowReplacedFile();
    bool recovered = false;
    while (!pending.empty() && db != nullptr) {
      const auto it = pending.begin();
      const int rc = Apply(it->first, it->second);
      if (IsPassing(rc)) {
        return false;
      }
      if (rc != SQLITE_OK) {
        const std::string error = LastError();
        if (!recovered && RecoverFrom(rc)) {
          recovered = true;
          continue;  // the same change again, on the fresh file
        }
        Log::Error("SettingsStore: cannot " + Describe(it->first, it->second) + ": " + error);
      } else {
        NoteRaised(it->first, it->second);
      }
      pending.erase(it);
    }
    ReportPendingDone();
    return pending.empty();
  }

  // A second copy of the program on the same folder is worth saying once: both write the same
  // file, and a player who wonders why a setting changed by itself can close one.
  void ClaimFolder() {
    std::error_code ec;
    const fs::path folder = fs::absolute(file, ec).parent_path();
    folderLock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderLock < 0) {
      return;
    }
    if (::flock(folderLock, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) {
        Log::Warning("SettingsStore: another copy of the program is using " + file.string() +
                     "; the changes of both are kept, and of a value both raise the higher one");
      }
      ::close(folderLock);
      folderLock = -1;
    }
  }

  // The listing of the file with the kept changes laid over it, as reads see them.
  std::vector<SettingsEntry> WithPending(std::vector<SettingsEntry> entries) {
    if (pending.empty()) {
      return entries;
    }
    std::map<std::string, std::variant<int, std::string>, std::less<>> merged;
    for (SettingsEntry& entry : entries) {
      merged.emplace(std::move(entry.key), std::move(entry.value));
    }
    for (const auto& [key, change] : pending) {
      if (!change.value) {
        merged.erase(key);
        continue;
      }
      if (const auto* text = std::get_if<std::string>(&*change.value)) {
        merged.insert_or_assign(key, *text);
        continue;
      }
      const long long number = std::get<long long>(*change.value);
      const auto it = merged.find(key);
      const int* stored = it != merged.end() ? std::get_if<int>(&it->second) : nullptr;
      if (!change.atLeast || stored == nullptr || *stored < number) {
        merged.insert_or_assign(key, static_cast<int>(number));
      }
    }
    entries.clear();
    for (auto& [key, value] : merged) {
      entries.push_back({key, std::move(value)});
    }
    return entries;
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

SettingsStore::SettingsStore(std::filesystem::path file, SettingsJournal journal)
    : impl_(std::make_unique<Impl>()) {
  impl_->file = std::move(file);
  impl_->journal = journal;
  impl_->OpenOrRecover();
  if (impl_->backing == SettingsBacking::File) {
    impl_->ClaimFolder();
  }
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
  return impl_->Write(key, Change{StoredValue(static_cast<long long>(value)), false});
}

bool SettingsStore::RaiseInt(std::string_view key, int value) {
  return impl_->Write(key, Change{StoredValue(static_cast<long long>(value)), true});
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  return impl_->Write(key, Change{StoredValue(std::string(value)), false});
}

bool SettingsStore::DeleteKey(std::string_view key) {
  return impl_->Write(key, Change{});
}

bool SettingsStore::DeleteAll() {
  for (int attempt = 0; attempt < 2 && impl_->db != nullptr; ++attempt) {
    sqlite3_stmt* stmt = impl_->removeAll.Get();
    StatementUse use(stmt);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
      impl_->pending.clear();
      impl_->ReportPendingDone();
      return true;
    }
    const std::string error = impl_->LastError();
    if (!impl_->RecoverFrom(rc)) {
      Log::Error("SettingsStore: cannot delete all settings: " + error);
      return false;
    }
  }
  Log::Error("SettingsStore: cannot delete all settings: the store is unavailable");
  return false;
}

bool SettingsStore::RetryPending() {
  return impl_->RetryPending(false);
}

bool SettingsStore::HasPending() const {
  return !impl_->pending.empty();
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
      return impl_->WithPending(std::move(entries));
    }
    const std::string error = impl_->LastError();
    if (!impl_->RecoverFrom(rc)) {
      Log::Error("SettingsStore: cannot list the settings: " + error);
      return impl_->WithPending(std::move(entries));
    }
  }
  entries.clear();
  return entries;
}

std::uint64_t SettingsStore::FileCommits() const {
  return impl_->fileCommits;
}

SettingsBacking SettingsStore::Backing() const {
  return impl_->backing;
}

const std::filesystem::path& SettingsStore::File() const {
  return impl_->file;
}

}  // namespace engine
