// Tests of the settings store against real SQLite files: values survive reopening, keys are plain
// data, and damaged files are moved aside instead of crashing or blocking the start.

#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>

#include "StoredValue.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stores are opened on real files in a temporary folder, written, closed and opened again, and the
// tests compare values, raw file bytes and log lines. These byte helpers plant damaged files and
// prove that others stayed untouched, while direct SQLite calls make states the store itself never
// writes. Scopes matter throughout: a store must be destroyed before its file is inspected or
// altered as a closed database. The backing a store reports tells whether it works on its file, on
// a read-only file or in memory.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before a
// store opens it.
void WriteAll(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets its own fixture and so its own folder, while every store inside one test shares
// the path from File().
class SettingsStoreTest : public ::testing::Test {
 protected:
  fs::path File() const { return dir_.Path() / "settings.db"; }
  testsupport::TempFolder dir_;
};

TEST_F(SettingsStoreTest, MissingKeysReadAsTheDefaultOfEachRead) {
  SettingsStore store(File());
  EXPECT_EQ(store.Backing(), SettingsBacking::File);
  EXPECT_EQ(store.GetInt("score0", 0), 0);
  EXPECT_EQ(store.GetInt("updated", -1), -1);
  EXPECT_EQ(store.GetInt("rate", 1), 1);
  EXPECT_EQ(store.GetString("loadedJsonTime", ""), "");
  // The same missing key read with another default gives that other default, so the first read did
  // not store its own.
  EXPECT_EQ(store.GetString("loadedJsonTime", "fallback"), "fallback");
  EXPECT_FALSE(store.HasKey("score0"));
}

TEST_F(SettingsStoreTest, IntsAndTextsSurviveReopening) {
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0}, {"negative", -1}, {"min", INT_MIN}, {"max", INT_MAX}, {"score0", 1234}};
  // The text with a NUL is built with its length, and one is not valid UTF-8: a text must come
  // back byte for byte, not as a C string or re-encoded.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"empty", ""},
      {"plain", "2024-05-01 10:00:00"},
      {"chinese", "最高分 Best 12m"},
      {"embedded-nul", std::string("a\0b", 3)},
      {"not-utf8", "\xff\xfe\x80"},
      {"long", std::string(100000, 'x')},
  };
  {
    // The scope destroys this store, so the values below come from the file and not from its
    // memory.
    SettingsStore store(File());
    for (const auto& [key, value] : ints) {
      ASSERT_TRUE(store.SetInt(key, value)) << key;
    }
    for (const auto& [key, value] : texts) {
      ASSERT_TRUE(store.SetString(key, value)) << key;
    }
  }
  SettingsStore reopened(File());
  for (const auto& [key, value] : ints) {
    EXPECT_TRUE(reopened.HasKey(key)) << key;
    // 77 is none of the stored values, so a read that fell back to its default would be noticed.
    EXPECT_EQ(reopened.GetInt(key, 77), value) << key;
  }
  for (const auto& [key, value] : texts) {
    EXPECT_TRUE(reopened.HasKey(key)) << key;
    // The empty text must come back as empty and not as the default: a stored empty value is not a
    // missing one.
    EXPECT_EQ(reopened.GetString(key, "default"), value) << key;
  }
}

TEST_F(SettingsStoreTest, OverwritingReplacesTheValue) {
  SettingsStore store(File());
  ASSERT_TRUE(store.SetInt("rate", 1));
  ASSERT_TRUE(store.SetInt("rate", 2));
  ASSERT_TRUE(store.SetString("loadedJsonTime", "a"));
  ASSERT_TRUE(store.SetString("loadedJsonTime", "b"));
  EXPECT_EQ(store.GetInt("rate", 0), 2);
  EXPECT_EQ(store.GetString("loadedJsonTime", ""), "b");
  // Four writes to two keys leave two entries, so overwriting does not add a second row.
  EXPECT_EQ(store.Entries().size(), 2u);
}

TEST_F(SettingsStoreTest, ReadingTheOtherKindGivesTheDefaultAndLogsOnce) {
  SettingsStore store(File());
  ASSERT_TRUE(store.SetString("score0", "12"));
  ASSERT_TRUE(store.SetInt("loadedJsonTime", 5));
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store.GetInt("score0", -7), -7);
    EXPECT_EQ(store.GetString("loadedJsonTime", "none"), "none");
  }
  // Three passes make three mismatched reads of each key, yet each key is reported once.
  EXPECT_EQ(log.Count("'score0' does not hold an integer"), 1u);
  EXPECT_EQ(log.Count("'loadedJsonTime' does not hold a text"), 1u);
  // The stored values are left as they were.
  EXPECT_EQ(store.GetString("score0", ""), "12");
  EXPECT_EQ(store.GetInt("loadedJsonTime", 0), 5);
}

TEST_F(SettingsStoreTest, AValueOfAForeignKindStillOccupiesItsKey) {
  {
    // Creates the table that the raw inserts below need, and closes before the second connection
    // changes the file.
    SettingsStore store(File());
    ASSERT_TRUE(store.SetInt("score1", 40));
  }
  // Values the store never writes (a blob, a real, a null), as a damaged or hand-edited file has.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES ('score0', x'00ff');"
                           "INSERT INTO settings VALUES ('score2', 1.5);"
                           "INSERT INTO settings VALUES ('score3', NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  SettingsStore store(File());
  for (const char* key : {"score0", "score2", "score3"}) {
    // The key exists even when its value is NULL, so HasKey must look for the row and not for a
    // usable value. Both getters then give their default.
    EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetInt(key, -3), -3) << key;
    EXPECT_EQ(store.GetString(key, "d"), "d") << key;
  }
  EXPECT_FALSE(store.HasKey("score4"));
  EXPECT_EQ(store.GetInt("score1", 0), 40);
}

TEST_F(SettingsStoreTest, KeysWithQuotesAndSqlArePlainKeys) {
  // Includes quotes, SQL text, the LIKE wildcards "%" and "_", a backslash and the empty string,
  // which is a valid key too.
  const std::vector<std::string> keys = {
      "'; DROP TABLE settings; --", "key' OR '1'='1", "a\"b", "%", "_", "game1.mp4", "", "x\\y",
  };
  SettingsStore store(File());
  ASSERT_TRUE(store.SetInt("score0", 9));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Each key gets its index plus 100, so a value landing under the wrong key is recognized; "_"
    // at index 4 holds 104.
    ASSERT_TRUE(store.SetInt(keys[i], static_cast<int>(i) + 100)) << keys[i];
  }
  EXPECT_FALSE(store.HasKey("key"));
  EXPECT_FALSE(store.HasKey("%s"));
  // Used as a pattern, "%" would match and delete every key; the two reads that follow prove only
  // one went.
  ASSERT_TRUE(store.DeleteKey("%"));
  EXPECT_EQ(store.GetInt("_", 0), 104) << "a LIKE pattern must not match other keys";
  EXPECT_EQ(store.GetInt("score0", 0), 9);

  // Opened while the first store is still open, so the writes must already be committed and
  // visible to a second connection.
  SettingsStore reopened(File());
  // Eight keys less the deleted "%" plus "score0" makes eight again.
  EXPECT_EQ(reopened.Entries().size(), keys.size());  // all but "%", plus score0
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int expected = keys[i] == "%" ? -1 : static_cast<int>(i) + 100;
    EXPECT_EQ(reopened.GetInt(keys[i], -1), expected) << keys[i];
  }
}

TEST_F(SettingsStoreTest, DeletionsPersist) {
  {
    SettingsStore store(File());
    ASSERT_TRUE(store.SetInt("a", 1));
    ASSERT_TRUE(store.SetInt("b", 2));
    ASSERT_TRUE(store.SetString("c", "3"));
    ASSERT_TRUE(store.DeleteKey("b"));
    // Deleting a key that was never set counts as success.
    ASSERT_TRUE(store.DeleteKey("never-set"));
  }
  {
    SettingsStore store(File());
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("b", 0), 0);
    // Checked twice: at once through Entries, and by the next store, which shows that the clearing
    // reached the file.
    ASSERT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.Entries().empty());
  }
  SettingsStore store(File());
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_TRUE(store.SetInt("a", 5));
  EXPECT_EQ(store.GetInt("a", 0), 5);
}

TEST_F(SettingsStoreTest, EntriesListEveryKeyWithItsKindInKeyOrder) {
  SettingsStore store(File());
  ASSERT_TRUE(store.SetInt("score1", 3));
  ASSERT_TRUE(store.SetString("loadedJsonTime", "t"));
  ASSERT_TRUE(store.SetInt("AudioManager_musicMute", 1));
  ASSERT_TRUE(store.SetString("empty", ""));
  // Not the order of insertion. Uppercase sorts before lowercase, so "AudioManager_musicMute"
  // comes first.
  const std::vector<SettingsEntry> expected = {
      {"AudioManager_musicMute", 1},
      {"empty", std::string()},
      {"loadedJsonTime", std::string("t")},
      {"score1", 3},
  };
  EXPECT_EQ(store.Entries(), expected);
}

// A real settings file with enough rows to span several pages, so cutting it damages the b-tree.
std::string MakeValidDatabase(const fs::path& file) {
  {
    SettingsStore store(file);
    for (int i = 0; i < 400; ++i) {
      EXPECT_TRUE(store.SetString("key" + std::to_string(i),
                                  std::string(64, static_cast<char>('a' + i % 26))));
    }
  }
  return ReadAll(file);
}

// The damage is a plain function pointer, so the lambdas in the table must not capture anything.
struct DamageCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits only.
  const char* name;
  // Replaces the file at the path with a damaged one.
  void (*damage)(const fs::path& file);
};

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const fs::path& file) {
       // A fixed seed gives the same bytes on every run, so a failure can be repeated.
       std::mt19937 random(7);
       std::string bytes(8192, '\0');
       for (char& c : bytes) {
         c = static_cast<char>(random() & 0xFF);
       }
       WriteAll(file, bytes);
     }},
    {"TextFile", [](const fs::path& file) { WriteAll(file, "score0=12\nrate=3\n"); }},
    {"Truncated",
     [](const fs::path& file) {
       const std::string bytes = MakeValidDatabase(file);
       // Keeps the header intact while two thirds of the content it describes are gone.
       WriteAll(file, std::string_view(bytes).substr(0, bytes.size() / 3));
     }},
    {"TruncatedInsideHeader",
     [](const fs::path& file) {
       const std::string bytes = MakeValidDatabase(file);
       // An SQLite header takes 100 bytes, so 60 cut it off midway.
       WriteAll(file, std::string_view(bytes).substr(0, 60));
     }},
    {"ZeroedHeader",
     [](const fs::path& file) {
       std::string bytes = MakeValidDatabase(file);
       // Wipes just the 100 header bytes and leaves all the rest, so the file no longer identifies
       // itself as a database.
       std::fill(bytes.begin(), bytes.begin() + 100, '\0');
       WriteAll(file, bytes);
     }},
    {"ZeroedPages",
     [](const fs::path& file) {
       std::string bytes = MakeValidDatabase(file);
       // The first 4096 bytes, header included, stay as they were, so the start of the file looks
       // sound and the damage shows only further in.
       std::fill(bytes.begin() + 4096, bytes.end(), '\0');
       WriteAll(file, bytes);
     }},
    {"Directory", [](const fs::path& file) { fs::create_directories(file / "inside"); }},
};

class SettingsStoreDamageTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  fs::path File() const { return dir_.Path() / "settings.db"; }
  testsupport::TempFolder dir_;
};

TEST_P(SettingsStoreDamageTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  GetParam().damage(File());
  const bool wasDirectory = fs::is_directory(File());
  const std::string damagedBytes = wasDirectory ? std::string() : ReadAll(File());
  WriteAll(fs::path(File()) += "-wal", "not a wal");

  LogCapture log;
  {
    SettingsStore store(File());
    EXPECT_EQ(store.Backing(), SettingsBacking::File);
    EXPECT_EQ(log.Count("is damaged"), 1u);
    EXPECT_TRUE(log.Contains(File().string()));
    // What could still be read came along, each row as it was written.
    for (const SettingsEntry& entry : store.Entries()) {
      ASSERT_EQ(entry.key.rfind("key", 0), 0u) << entry.key;
      const int i = std::stoi(entry.key.substr(3));
      const auto* text = std::get_if<std::string>(&entry.value);
      ASSERT_NE(text, nullptr) << entry.key;
      EXPECT_EQ(*text, std::string(64, static_cast<char>('a' + i % 26))) << entry.key;
    }
    EXPECT_EQ(store.GetInt("score0", 0), 0);
    EXPECT_TRUE(store.SetInt("score0", 42));
  }
  const fs::path aside = fs::path(File()) += ".corrupt-1";
  ASSERT_TRUE(fs::exists(aside));
  if (wasDirectory) {
    EXPECT_TRUE(fs::is_directory(aside / "inside"));
  } else {
    EXPECT_EQ(ReadAll(aside), damagedBytes) << "the damaged file is kept as it was";
  }
  EXPECT_EQ(ReadAll(fs::path(aside) += "-wal"), "not a wal");

  SettingsStore reopened(File());
  EXPECT_EQ(reopened.GetInt("score0", 0), 42);
  EXPECT_EQ(log.Count("is damaged"), 1u) << "the fresh file is healthy";
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, EachDamageGetsItsOwnAsideName) {
  LogCapture log;
  for (int round = 1; round <= 3; ++round) {
    // Overwrites the healthy file that the previous round's store left behind. The padding makes
    // the text longer than a database header, so it cannot pass for a merely short file.
    WriteAll(File(), "garbage " + std::to_string(round) + std::string(600, '#'));
    SettingsStore store(File());
    EXPECT_EQ(store.Backing(), SettingsBacking::File);
  }
  for (int round = 1; round <= 3; ++round) {
    const fs::path aside = fs::path(File()) += ".corrupt-" + std::to_string(round);
    // "garbage " and one digit are nine characters, enough to tell which round's file got which
    // number.
    EXPECT_EQ(ReadAll(aside).substr(0, 9), "garbage " + std::to_string(round));
  }
  EXPECT_EQ(log.Count("is damaged"), 3u);
}

TEST_F(SettingsStoreTest, EmptyFileIsAFreshStoreNotDamage) {
  // SQLite takes a file of zero bytes for an empty database, so it must be used in place and not
  // moved aside.
  WriteAll(File(), "");
  LogCapture log;
  SettingsStore store(File());
  EXPECT_FALSE(log.Contains("damaged"));
  EXPECT_FALSE(fs::exists(fs::path(File()) += ".corrupt-1"));
  EXPECT_TRUE(store.SetInt("a", 1));
  EXPECT_EQ(store.GetInt("a", 0), 1);
}

TEST_F(SettingsStoreTest, ForeignDatabaseIsMovedAside) {
  // A sound SQLite file that is not a settings store (another table under the same name).
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // The table has the expected name but other columns, so checking that a "settings" table
    // exists is not enough.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings (name TEXT, number INTEGER)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  LogCapture log;
  SettingsStore store(File());
  EXPECT_EQ(log.Count("is damaged"), 1u);
  EXPECT_TRUE(store.SetInt("score0", 1));
  EXPECT_EQ(store.GetInt("score0", 0), 1);
}

std::string QuickCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

TEST_F(SettingsStoreTest, AFlippedByteInAnUnrelatedKeyKeepsEveryBest) {
  // The keys a played game has.
  const int bests[4] = {5, 30, 2, 40};
  {
    SettingsStore store(File());
    for (const char* key :
         {"AudioManager_EffectsMute", "AudioManager_musicMute", "bossdash.mp4", "paperplane.mp4"}) {
      ASSERT_TRUE(store.SetInt(key, 0));
    }
    ASSERT_TRUE(store.SetInt("DesktopConsent_privacyOptions", 2));
    ASSERT_TRUE(store.SetInt("DesktopConsent_status", 2));
    ASSERT_TRUE(store.SetInt("jellyjump.mp4", 1));
    ASSERT_TRUE(store.SetString("loadedJsonTime", "2026-12-30 10:00:00"));
    for (int lv = 0; lv < 4; ++lv) {
      ASSERT_TRUE(store.SetInt("score" + std::to_string(lv), bests[lv]));
    }
    ASSERT_TRUE(store.SetInt("updated", 3));
  }
  // A bit of a video key whose flip puts it out of order in a way the quick check does not see,
  // yet which makes the lookup of a best miss.
  const std::string original = ReadAll(File());
  bool damaged = false;
  for (const std::string video : {"bossdash.mp4", "jellyjump.mp4", "paperplane.mp4"}) {
    const std::size_t at = original.find(video);
    ASSERT_NE(at, std::string::npos);
    for (std::size_t i = 0; i < video.size() && !damaged; ++i) {
      for (int bit = 0; bit < 8 && !damaged; ++bit) {
        std::string bytes = original;
        bytes[at + i] = static_cast<char>(bytes[at + i] ^ (1 << bit));
        WriteAll(File(), bytes);
        if (QuickCheck(File()) != "ok") {
          continue;
        }
        for (int lv = 0; lv < 4 && !damaged; ++lv) {
          damaged = !testsupport::StoredValue(File(), ("score" + std::to_string(lv)).c_str());
        }
      }
    }
    if (damaged) {
      break;
    }
  }
  ASSERT_TRUE(damaged) << "no single flip of a video key hides a best from a lookup";

  LogCapture log;
  {
    SettingsStore store(File());
    EXPECT_EQ(log.Count("is damaged"), 1u);
    EXPECT_EQ(store.Backing(), SettingsBacking::File);
    for (int lv = 0; lv < 4; ++lv) {
      EXPECT_EQ(store.GetInt("score" + std::to_string(lv), -1), bests[lv]) << lv;
    }
    EXPECT_EQ(store.GetString("loadedJsonTime", ""), "2026-12-30 10:00:00");
    EXPECT_TRUE(store.SetInt("score2", 3));
  }
  EXPECT_TRUE(fs::exists(fs::path(File()) += ".corrupt-1"));
  SettingsStore reopened(File());
  EXPECT_EQ(reopened.GetInt("score2", 0), 3);
  EXPECT_EQ(reopened.GetInt("score3", 0), 40);
  EXPECT_EQ(log.Count("is damaged"), 1u) << "the fresh file is sound";
}

TEST_F(SettingsStoreTest, AKeyWrittenTwiceIntoADamagedFileKeepsItsHigherValue) {
  // A damaged key order is how a second row of a key comes about: the lookup missed the first.
  // The same two rows are made here in a table without a unique key, which the store also takes
  // for damage.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE settings (key, value);"
                           "INSERT INTO settings VALUES ('score1', 30), ('rate', 4),"
                           " ('score1', 2), ('name', 'x');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  LogCapture log;
  SettingsStore store(File());
  EXPECT_EQ(log.Count("is damaged"), 1u);
  EXPECT_TRUE(log.Contains("the 3 settings that could still be read"));
  EXPECT_EQ(store.GetInt("score1", 0), 30);
  EXPECT_EQ(store.GetInt("rate", 0), 4);
  EXPECT_EQ(store.GetString("name", ""), "x");
}

TEST_F(SettingsStoreTest, DamageFoundAfterOpeningIsRecoveredAndTheWriteKept) {
  SettingsStore store(File());
  ASSERT_TRUE(store.SetInt("score0", 5));
  // Another connection points the table at a page that does not exist, as a damaged file would.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // writable_schema allows direct edits of SQLite's own table list; the root page is set far
    // beyond the end of this small file.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA writable_schema=ON;"
                           "UPDATE sqlite_schema SET rootpage=9999 WHERE name='settings';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    int version = 0;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    // The open store has already loaded the schema. A changed version number makes its connection
    // load it again and meet the bad page; without this it would go on using the old, correct one.
    const std::string bump = "PRAGMA schema_version=" + std::to_string(version + 1);
    ASSERT_EQ(sqlite3_exec(db, bump.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  LogCapture log;
  // The caller sees a plain success: the store finds the damage during this write, moves the file
  // aside, starts a new one and repeats the write there.
  EXPECT_TRUE(store.SetInt("score1", 7)) << "the write lands in the fresh file";
  EXPECT_EQ(log.Count("is damaged"), 1u);
  EXPECT_TRUE(fs::exists(fs::path(File()) += ".corrupt-1"));
  EXPECT_EQ(store.GetInt("score1", 0), 7);
  EXPECT_EQ(store.GetInt("score0", 0), 0) << "values of the damaged file are gone";
  EXPECT_EQ(store.Backing(), SettingsBacking::File);

  SettingsStore reopened(File());
  EXPECT_EQ(reopened.GetInt("score1", 0), 7);
}

TEST_F(SettingsStoreTest, AFileDeletedWhileRunningGetsTheRunsBestsInANewFile) {
  SettingsStore store(File());
  ASSERT_TRUE(store.RaiseInt("score1", 30));
  ASSERT_TRUE(store.SetInt("rate", 3));
  fs::remove(File());
  LogCapture log;
  EXPECT_TRUE(store.RaiseInt("score0", 9));
  EXPECT_TRUE(store.SetInt("rate", 4));
  EXPECT_EQ(log.Count("was deleted while the program ran"), 1u);
  EXPECT_EQ(testsupport::StoredValue(File(), "score0"), 9);
  EXPECT_EQ(testsupport::StoredValue(File(), "score1"), 30)
      << "the run's best follows into the new file";
  EXPECT_EQ(testsupport::StoredValue(File(), "rate"), 4);
  EXPECT_EQ(QuickCheck(File()), "ok");
}

TEST_F(SettingsStoreTest, AFileReplacedWhileRunningKeepsItsValuesAndTakesTheRunsBests) {
  SettingsStore store(File());
  ASSERT_TRUE(store.RaiseInt("score1", 30));
  ASSERT_TRUE(store.RaiseInt("score2", 50));
  // A backup put in place of the store's file.
  const fs::path backup = dir_.Path() / "backup.db";
  {
    SettingsStore other(backup);
    ASSERT_TRUE(other.SetInt("score0", 100));
    ASSERT_TRUE(other.SetInt("score2", 70));
  }
  fs::rename(backup, File());
  LogCapture log;
  EXPECT_TRUE(store.RaiseInt("score3", 4));
  EXPECT_EQ(log.Count("was replaced while the program ran"), 1u);
  EXPECT_EQ(store.GetInt("score0", 0), 100);
  EXPECT_EQ(testsupport::StoredValue(File(), "score0"), 100);
  EXPECT_EQ(testsupport::StoredValue(File(), "score1"), 30);
  EXPECT_EQ(testsupport::StoredValue(File(), "score2"), 70) << "the higher best stays";
  EXPECT_EQ(testsupport::StoredValue(File(), "score3"), 4);
  EXPECT_EQ(QuickCheck(File()), "ok");
  SettingsStore reopened(File());
  EXPECT_EQ(reopened.GetInt("score1", 0), 30);
  EXPECT_EQ(log.Count("is damaged"), 0u);
}

// A browser copies the data folder to lasting storage after a change, file by file. With a
// rollback journal the database file alone holds every committed change, so a copy of it made
// between commits is the whole store; with a WAL the latest commits would live in the -wal file.
TEST_F(SettingsStoreTest, WithARollbackJournalTheFileAloneHoldsEveryCommit) {
  {
    SettingsStore store(File(), SettingsJournal::Rollback);
    ASSERT_EQ(store.Backing(), SettingsBacking::File);
    EXPECT_TRUE(store.RaiseInt("score1", 37));
    EXPECT_TRUE(store.SetString("loadedJsonTime", "2026-12-31 07:00:00"));
    const testsupport::TempFolder copy;
    fs::copy_file(File(), copy.Path() / "settings.db");
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
      EXPECT_FALSE(fs::exists(fs::path(File()) += companion)) << companion;
    }
    SettingsStore copied(copy.Path() / "settings.db", SettingsJournal::Rollback);
    EXPECT_EQ(copied.GetInt("score1", 0), 37);
    EXPECT_EQ(copied.GetString("loadedJsonTime", ""), "2026-12-31 07:00:00");
  }
  // A store kept with a WAL before opens with the rollback journal, and the other way round.
  {
    SettingsStore wal(File());
    EXPECT_EQ(wal.GetInt("score1", 0), 37);
    EXPECT_TRUE(wal.RaiseInt("score1", 40));
  }
  SettingsStore rollback(File(), SettingsJournal::Rollback);
  EXPECT_EQ(rollback.GetInt("score1", 0), 40);
}

TEST_F(SettingsStoreTest, ARollbackJournaledFileIsRecoveredFromDamageAsAWalOne) {
  {
    SettingsStore store(File(), SettingsJournal::Rollback);
    for (int i = 0; i < 400; ++i) {
      EXPECT_TRUE(store.SetString("key" + std::to_string(i), std::string(64, 'k')));
    }
  }
  std::string bytes = ReadAll(File());
  std::fill(bytes.begin() + 4096, bytes.end(), '\0');
  WriteAll(File(), bytes);
  LogCapture log;
  {
    SettingsStore store(File(), SettingsJournal::Rollback);
    EXPECT_EQ(store.Backing(), SettingsBacking::File);
    EXPECT_EQ(log.Count("is damaged"), 1u);
    EXPECT_TRUE(store.SetInt("score0", 42));
  }
  EXPECT_TRUE(fs::exists(fs::path(File()) += ".corrupt-1"));
  SettingsStore reopened(File(), SettingsJournal::Rollback);
  EXPECT_EQ(reopened.GetInt("score0", 0), 42);
}

// The count a browser copies the folder by: every change the file took, nothing for reads, and
// nothing where nothing reaches a file.
TEST_F(SettingsStoreTest, FileCommitsCountTheChangesTheFileTook) {
  SettingsStore store(File(), SettingsJournal::Rollback);
  const std::uint64_t opened = store.FileCommits();
  EXPECT_TRUE(store.SetInt("rate", 2));
  EXPECT_TRUE(store.RaiseInt("score2", 9));
  EXPECT_TRUE(store.DeleteKey("rate"));
  EXPECT_EQ(store.FileCommits(), opened + 3);
  EXPECT_EQ(store.GetInt("score2", 0), 9);
  EXPECT_FALSE(store.HasKey("rate"));
  store.Entries();
  EXPECT_EQ(store.FileCommits(), opened + 3) << "reads commit nothing";

  LogCapture log;
  WriteAll(dir_.Path() / "blocker", "x");
  SettingsStore memory(dir_.Path() / "blocker" / "settings.db", SettingsJournal::Rollback);
  ASSERT_EQ(memory.Backing(), SettingsBacking::Memory);
  EXPECT_TRUE(memory.SetInt("rate", 2));
  EXPECT_EQ(memory.FileCommits(), 0u);
}

TEST_F(SettingsStoreTest, UncreatableFileFallsBackToMemoryWithOneError) {
  // A regular file where the folder should be: nothing can be created below it, even as root.
  WriteAll(dir_.Path() / "blocker", "x");
  // The path runs through a regular file, so creating the parent folder fails as well as opening
  // the database.
  const fs::path file = dir_.Path() / "blocker" / "settings.db";
  LogCapture log;
  SettingsStore store(file);
  EXPECT_EQ(store.Backing(), SettingsBacking::Memory);
  EXPECT_EQ(log.Count("kept in memory"), 1u);
  // Writes report success in memory too, so callers need no special case; the values last only as
  // long as the store.
  EXPECT_TRUE(store.SetInt("score0", 3));
  EXPECT_TRUE(store.SetString("loadedJsonTime", "t"));
  EXPECT_EQ(store.GetInt("score0", 0), 3);
  EXPECT_EQ(store.GetString("loadedJsonTime", ""), "t");
  EXPECT_EQ(store.Entries().size(), 2u);
  EXPECT_EQ(ReadAll(dir_.Path() / "blocker"), "x");
}

// Links that would make SQLite read or create a file outside the store's folder are refused: the
// store runs in memory and nothing outside is touched. A link inside the folder is fine.
class SettingsStoreLinkTest : public ::testing::Test {
 protected:
  // The two folders are siblings, so a link from one to the other leaves the store's folder but
  // stays within the temporary one.
  SettingsStoreLinkTest() {
    fs::create_directories(Data());
    fs::create_directories(Outside());
  }
  fs::path Data() const { return dir_.Path() / "data"; }
  fs::path Outside() const { return dir_.Path() / "outside"; }
  fs::path File() const { return Data() / "settings.db"; }
  testsupport::TempFolder dir_;
};

TEST_F(SettingsStoreLinkTest, ALinkOutOfTheFolderIsNotFollowed) {
  {
    // The link's target is a sound store holding 77, so following the link would work and show up
    // as a wrong value instead of an error.
    SettingsStore elsewhere(Outside() / "other.db");
    ASSERT_TRUE(elsewhere.SetInt("score0", 77));
  }
  const std::string before = ReadAll(Outside() / "other.db");
  fs::create_symlink(Outside() / "other.db", File());
  LogCapture log;
  {
    SettingsStore store(File());
    EXPECT_EQ(store.Backing(), SettingsBacking::Memory);
    EXPECT_EQ(log.Count("leads outside"), 1u);
    EXPECT_EQ(store.GetInt("score0", 0), 0) << "nothing was read through the link";
    // Accepted into memory; the byte comparison below shows that it did not reach the target.
    EXPECT_TRUE(store.SetInt("score0", 5));
  }
  EXPECT_EQ(ReadAll(Outside() / "other.db"), before);
  EXPECT_TRUE(fs::is_symlink(File())) << "the link is left as it is";
  // SQLite puts its side files beside the real database, so one here would show that the link had
  // been followed.
  EXPECT_FALSE(fs::exists(Outside() / "other.db-wal"));
}

TEST_F(SettingsStoreLinkTest, ALinkToNothingCreatesNoFile) {
  // The database and both of its side files are tried, because SQLite may create any of the three
  // and would do so through a link whose target does not exist yet.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    SCOPED_TRACE(suffix);
    fs::path link = File();
    link += suffix;
    fs::create_symlink(Outside() / "made-here", link);
    LogCapture log;
    {
      SettingsStore store(File());
      EXPECT_EQ(store.Backing(), SettingsBacking::Memory);
      EXPECT_EQ(log.Count("leads outside"), 1u);
      EXPECT_TRUE(store.SetInt("score0", 5));
    }
    EXPECT_TRUE(fs::is_empty(Outside())) << "a file was created through the link";
    // Removed so that the next suffix is tested alone; a link left behind would cause the refusal
    // in its place.
    fs::remove(link);
  }
}

TEST_F(SettingsStoreLinkTest, ALinkInsideTheFolderIsUsed) {
  // A relative target is resolved from the link's own folder, so this one stays inside.
  fs::create_symlink("real.db", File());  // to a file not made yet
  {
    SettingsStore store(File());
    EXPECT_EQ(store.Backing(), SettingsBacking::File);
    ASSERT_TRUE(store.SetInt("score0", 9));
  }
  // Opened by its real name to prove that the value was written to the link's target and did not
  // replace the link.
  SettingsStore reopened(Data() / "real.db");
  EXPECT_EQ(reopened.GetInt("score0", 0), 9);
}

// Runs `body` in a child process that cannot write what its owner made: as root (which writes
// anywhere) the child becomes the unprivileged "nobody" first. Returns what `body` printed.
std::string RunWithoutWriteRights(const std::function<void(std::FILE*)>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    return "pipe failed";
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    std::FILE* out = ::fdopen(pipeFds[1], "w");
    // Root ignores permission bits, so it has to be given up. The groups go first: once the user
    // id is changed, the process no longer has the right to change them.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
         ::setresuid(65534, 65534, 65534) != 0)) {
      std::fputs("cannot drop root", out);
    } else {
      body(out);
    }
    // Flushes the buffered text into the pipe. It must come before _exit, which ends the child
    // without flushing streams or running the exit handlers inherited from the test program.
    std::fclose(out);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string printed;
  char buffer[256];
  ssize_t n = 0;
  // The loop ends when no write end is open any more, which is why the parent has closed its own.
  // Reading before waiting also keeps a child with much output from blocking on a full pipe.
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    printed.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return printed;
}

TEST(SettingsStoreReadOnly, AReadOnlyFolderShowsTheStoredValuesAndWritesNothing) {
  testsupport::TempFolder dir;
  const fs::path folder = dir.Path() / "data";
  fs::create_directories(folder);
  const fs::path file = folder / "settings.db";
  {
    SettingsStore store(file);
    for (int lv = 0; lv < 4; ++lv) {
      ASSERT_TRUE(store.SetInt("score" + std::to_string(lv), 10 + lv));
    }
    ASSERT_TRUE(store.SetString("loadedJsonTime", "t"));
  }
  const std::string before = ReadAll(file);
  fs::permissions(dir.Path(), fs::perms::all, fs::perm_options::replace);  // the child may enter
  // Takes the write right from everyone, the owner included. The execute right stays, because
  // without it the files in the folder could not be opened.
  fs::permissions(folder,
                  fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace);

  // Everything is gathered into one line inside the child, its own log capture included, since a
  // failed expectation there would not reach the parent's test result.
  const std::string printed = RunWithoutWriteRights([&](std::FILE* out) {
    LogCapture log;
    SettingsStore store(file);
    std::fprintf(out, "backing=%d", static_cast<int>(store.Backing()));
    for (int lv = 0; lv < 4; ++lv) {
      std::fprintf(out, " score%d=%d", lv, store.GetInt("score" + std::to_string(lv), -1));
    }
    std::fprintf(out, " text=%s", store.GetString("loadedJsonTime", "").c_str());
    // The write succeeds and later reads see 99, but only within this store; the file keeps 10.
    const bool set = store.SetInt("score0", 99);
    std::fprintf(out, " set=%d now=%d", set ? 1 : 0, store.GetInt("score0", -1));
    std::fprintf(out, " said=%zu", log.Count("cannot be written"));
    std::fprintf(out, " lines=%zu", log.Lines().size());
  });
  // Opening and then writing together give one log line, so the store says once that the file
  // cannot be written and not again for each change.
  EXPECT_EQ(printed, "backing=" + std::to_string(static_cast<int>(SettingsBacking::ReadOnlyFile)) +
                         " score0=10 score1=11 score2=12 score3=13 text=t set=1 now=99 said=1"
                         " lines=1");
  EXPECT_EQ(ReadAll(file), before) << "the read-only file was written";
  EXPECT_FALSE(fs::exists(fs::path(file) += "-wal"));
}

TEST(SettingsStoreReadOnly, AReadOnlyFolderShowsWhatTheWalStillHolds) {
  testsupport::TempFolder dir;
  const fs::path folder = dir.Path() / "data";
  fs::create_directories(folder);
  const fs::path file = folder / "settings.db";
  // A store whose last change is still only in its WAL, copied as the folder had it when the
  // program ended without a checkpoint: the database and the WAL, no index.
  {
    const fs::path live = dir.Path() / "live.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value)"
                           " WITHOUT ROWID;"
                           "INSERT INTO settings VALUES ('score0', 111), ('score1', 5);"
                           "PRAGMA wal_checkpoint(TRUNCATE);"
                           "UPDATE settings SET value = 4444 WHERE key = 'score0';"
                           "INSERT INTO settings VALUES ('loadedJsonTime', 't');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::copy_file(live, file);
    fs::copy_file(fs::path(live) += "-wal", fs::path(file) += "-wal");
    sqlite3_close(db);
  }
  // A torn frame after the last commit counts for nothing.
  {
    std::ofstream wal(fs::path(file) += "-wal", std::ios::binary | std::ios::app);
    wal << std::string(4096 + 24, '\x5a');
  }
  const std::string before = ReadAll(file);
  const std::string walBefore = ReadAll(fs::path(file) += "-wal");
  fs::permissions(dir.Path(), fs::perms::all, fs::perm_options::replace);
  fs::permissions(folder,
                  fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace);

  const std::string printed = RunWithoutWriteRights([&](std::FILE* out) {
    LogCapture log;
    SettingsStore store(file);
    std::fprintf(out, "backing=%d score0=%d score1=%d text=%s said=%zu lines=%zu",
                 static_cast<int>(store.Backing()), store.GetInt("score0", -1),
                 store.GetInt("score1", -1), store.GetString("loadedJsonTime", "").c_str(),
                 log.Count("cannot be written"), log.Lines().size());
  });
  EXPECT_EQ(printed, "backing=" + std::to_string(static_cast<int>(SettingsBacking::ReadOnlyFile)) +
                         " score0=4444 score1=5 text=t said=1 lines=1");
  EXPECT_EQ(ReadAll(file), before);
  EXPECT_EQ(ReadAll(fs::path(file) += "-wal"), walBefore);
  EXPECT_FALSE(fs::exists(fs::path(file) += "-shm"));
}

}  // namespace
}  // namespace engine
