// Fuzz target of the settings store's values: a settings file is made with whatever keys, kinds of
// value and table shape the input says (or is the input's bytes themselves), then opened, read and
// changed as the game would. Everything the store accepted must read back the same, also after the
// store is opened again.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <variant>

#include "FuzzFolder.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"

namespace {

void Check(bool condition) {
  if (!condition)
    std::abort();
}

// Takes the input apart front to back; past its end every read gives zeros and empty texts.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return pos_ >= size_; }
  std::uint8_t Byte() { return Done() ? 0 : data_[pos_++]; }
  std::string Text() {
    const std::size_t wanted = Byte() % 48;
    const std::size_t n = std::min(wanted, size_ - std::min(pos_, size_));
    std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return out;
  }
  std::int64_t Int64() {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
      value = (value << 8) | Byte();
    return static_cast<std::int64_t>(value);
  }
  std::string Rest() {
    std::string out(reinterpret_cast<const char*>(data_ + pos_), size_ - std::min(pos_, size_));
    pos_ = size_;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Table shapes: the one the store makes, and ones a hand-edited or foreign file may have. A foreign
// table may change what is stored (a column of integer affinity turns the text "1" into a number),
// so values read back exactly only from the store's own shape.
constexpr const char* kTables[] = {
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
    "CREATE TABLE settings (key, value)",
    "CREATE TABLE settings (key TEXT UNIQUE, value INTEGER)",
    "CREATE TABLE settings (value, key TEXT PRIMARY KEY)",
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value, extra NOT NULL)",
    "CREATE TABLE other (key, value)",
};

// Makes a settings file of the rows the input lists; true when its table has the store's own shape.
bool WriteRows(const std::filesystem::path& file, Input& in) {
  sqlite3* db = nullptr;
  Check(sqlite3_open(file.c_str(), &db) == SQLITE_OK);
  const std::uint8_t shape = in.Byte() % std::size(kTables);
  sqlite3_exec(db, kTables[shape], nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", -1,
                     &insert, nullptr);
  const int rows = in.Byte() % 16;
  for (int i = 0; i < rows && insert != nullptr; ++i) {
    const std::string key = in.Text();
    const std::uint8_t kind = in.Byte();
    sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    switch (kind % 6) {
      case 0:
        sqlite3_bind_int64(insert, 2, in.Int64());
        break;
      case 1: {
        const std::int64_t bits = in.Int64();
        double real = 0;
        std::memcpy(&real, &bits, sizeof real);
        sqlite3_bind_double(insert, 2, real);
        break;
      }
      case 2: {
        const std::string text = in.Text();
        sqlite3_bind_text64(insert, 2, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
      case 3: {
        const std::string blob = in.Text();
        sqlite3_bind_blob64(insert, 2, blob.data(), blob.size(), SQLITE_TRANSIENT);
        break;
      }
      case 4:
        sqlite3_bind_null(insert, 2);
        break;
      default:
        sqlite3_bind_int64(insert, 2, static_cast<std::int8_t>(in.Byte()));
        break;
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return shape == 0;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What a store reads must agree with its own listing.
void CheckListing(const engine::SettingsStore& store) {
  for (const engine::SettingsEntry& entry : store.Entries()) {
    Check(store.HasKey(entry.key));
    if (const int* number = std::get_if<int>(&entry.value)) {
      Check(store.GetInt(entry.key, *number == 0 ? 1 : 0) == *number);
    } else {
      const std::string& text = std::get<std::string>(entry.value);
      Check(store.GetString(entry.key, text + "x") == text);
      // Texts such as the catalogue's confirmation time are read as dates.
      engine::DateTime::Parse(text, engine::DateTime::Kind::Utc);
    }
  }
}

using Expected = std::map<std::string, std::variant<int, std::string>, std::less<>>;

// Changes the store as the input says; with `exact`, each accepted change must read back as made.
void ChangeAndCheck(engine::SettingsStore& store, Input& in, bool exact, Expected& expected) {
  for (int op = 0; op < 32 && !in.Done(); ++op) {
    const std::uint8_t what = in.Byte() % 4;
    const std::string key = in.Text();
    if (what == 0) {
      const int value = static_cast<int>(in.Int64());
      if (store.SetInt(key, value)) {
        Check(!exact || store.GetInt(key, value == 0 ? 1 : 0) == value);
        expected[key] = value;
      }
    } else if (what == 1) {
      const std::string value = in.Text();
      if (store.SetString(key, value)) {
        Check(!exact || store.GetString(key, value + "x") == value);
        expected[key] = value;
      }
    } else if (what == 2) {
      if (store.DeleteKey(key)) {
        Check(!store.HasKey(key));
        expected.erase(key);
      }
    } else {
      // Counters are read, then written one higher, as the game counts.
      const int value = store.GetInt(key, 0);
      if (value < INT32_MAX && store.SetInt(key, value + 1))
        expected[key] = value + 1;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::filesystem::path folder = fuzz::ProcessFolder();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    std::filesystem::remove_all(entry.path(), ec);
  const std::filesystem::path file = folder / "settings.db";

  Input in(data, size);
  bool exact = true;
  if (in.Byte() % 4 == 0) {
    WriteBytes(file, in.Rest());
  } else {
    exact = WriteRows(file, in);
  }

  Expected expected;
  bool onDisk = false;
  {
    engine::SettingsStore store(file);
    CheckListing(store);
    ChangeAndCheck(store, in, exact, expected);
    if (expected.empty() && store.SetInt("score0", 1))
      expected["score0"] = 1;
    CheckListing(store);
    onDisk = store.Backing() == engine::SettingsBacking::File;
  }
  // Every change the store reported as done is on disk for the next run.
  engine::SettingsStore reopened(file);
  if (onDisk && exact) {
    Check(reopened.Backing() == engine::SettingsBacking::File);
    for (const auto& [key, value] : expected) {
      if (const int* number = std::get_if<int>(&value)) {
        Check(reopened.GetInt(key, *number == 0 ? 1 : 0) == *number);
      } else {
        const std::string& text = std::get<std::string>(value);
        Check(reopened.GetString(key, text + "x") == text);
      }
    }
  }
  CheckListing(reopened);
  return 0;
}
