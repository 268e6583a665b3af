#include "engine/io/SettingsStore.h"

#include <sqlite3.h>

#include <climits>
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

enum class OpenResult { Ok, Damaged, Failed };
enum class CloseMode { Checkpoint, KeepFilesAsTheyAre };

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

  OpenResult OpenFile(std::string* reason) {
    Close();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      *reason = "not a regular file";
      return OpenResult::Damaged;
    }
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
    std::string check;
    if (rc == SQLITE_OK) {
      rc = ExecText("PRAGMA quick_check", &check);
    }
    if (rc == SQLITE_OK && check != "ok") {
      *reason = "quick check failed: " + check;
      Close(CloseMode::KeepFilesAsTheyAre);
      return OpenResult::Damaged;
    }
    if (rc == SQLITE_OK) {
      rc = PrepareSchema();
      // A readable database whose table does not fit is as unusable as a damaged one.
      if (rc != SQLITE_OK && !IsDamage(rc) && (rc & 0xFF) == SQLITE_ERROR) {
        *reason = "unexpected contents: " + LastError();
        Close(CloseMode::KeepFilesAsTheyAre);
        return OpenResult::Damaged;
      }
    }
    if (rc != SQLITE_OK) {
      *reason = LastError();
      Close(IsDamage(rc) ? CloseMode::KeepFilesAsTheyAre : CloseMode::Checkpoint);
      return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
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
    if (result == OpenResult::Failed) {
      OpenMemory(reason);
    }
  }

  void Replace(std::string_view reason) {
    Close(CloseMode::KeepFilesAsTheyAre);
    fs::path aside;
    if (!MoveAside(&aside)) {
      OpenMemory("it is damaged (" + std::string(reason) + ") and cannot be moved aside");
      return;
    }
    Log::Error("SettingsStore: " + file.string() + " is damaged (" + std::string(reason) +
               "); moved it to " + aside.string() + " and started with empty settings");
    std::string freshReason;
    if (OpenFile(&freshReason) != OpenResult::Ok) {
      OpenMemory(freshReason);
    }
  }

  // Called when a statement reports damage after opening: a file store is replaced, and the
  // caller may retry its operation once on the fresh file.
  bool RecoverFrom(int rc) {
    if (!IsDamage(rc) || backing != SettingsBacking::File) {
      return false;
    }
    Replace(LastError());
    return db != nullptr;
  }

  std::optional<StoredValue> Lookup(std::string_view key) {
    for (int attempt = 0; attempt < 2 && db != nullptr; ++attempt) {
      sqlite3_stmt* stmt = select.Get();
      StatementUse use(stmt);
      int rc = BindText(stmt, 1, key);
      if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
      }
      if (rc == SQLITE_ROW) {
        return ColumnValue(stmt, 0);
      }
      if (rc == SQLITE_DONE) {
        return std::nullopt;
      }
      const std::string error = LastError();
      if (!RecoverFrom(rc)) {
        Log::Error("SettingsStore: cannot read '" + std::string(key) + "': " + error);
        return std::nullopt;
      }
    }
    return std::nullopt;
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
  // A value of a foreign storage class still occupies the key, but Lookup reads it as absent;
  // such values exist only in hand-edited files and answer as missing.
  return impl_->Lookup(key).has_value();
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
