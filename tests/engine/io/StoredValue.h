// Reads one integer setting straight from a settings file, from a connection of its own, the way
// another program (the sqlite3 tool, a second copy of the game) sees what the store made durable.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>

namespace testsupport {

// The value of `key` as the file holds it, looked up through the key's b-tree (so a key out of its
// order is missed exactly as the store's own lookup would miss it); nothing when absent.
inline std::optional<long long> StoredValue(const std::filesystem::path& file, const char* key) {
  sqlite3* db = nullptr;
  std::optional<long long> value;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) ==
          SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      value = sqlite3_column_int64(stmt, 0);
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

}  // namespace testsupport
