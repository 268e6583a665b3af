#pragma once
// The contents of an SQLite database in WAL mode as a reader sees them, put together in memory
// from the database file and its write-ahead log. For a folder that cannot be written: SQLite
// reads a WAL only through its index file (-shm), which it cannot make there, and without it
// would show the database as it was before the changes the WAL still holds.

#include <string>
#include <string_view>

namespace engine {

// `database` with every committed transaction of `wal` laid over it, in the order written; frames
// after the last commit, of an older log generation (other salts) or with a wrong checksum are
// left out, as SQLite leaves them. A log that is empty or not a WAL leaves the database as it is.
// The result, with or without a log, is marked as a rollback-journal database, so that it opens
// in memory without a WAL.
std::string DatabaseWithWal(std::string database, std::string_view wal);

}  // namespace engine
