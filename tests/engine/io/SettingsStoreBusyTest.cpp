// Tests of the settings store when the file cannot take a write for a while: another connection
// holds its write lock, the disk is full. The change is kept, shown, and in the file once the lock
// or the space is back; a value raised by two writers keeps the higher one.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

#include "StoredValue.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Another program holding the file's write lock (an open write transaction) until released.
class WriteLock {
 public:
  explicit WriteLock(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~WriteLock() {
    Release();
    sqlite3_close(db_);
  }
  bool Held() const { return held_; }
  void Release() {
    if (held_) {
      sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
      held_ = false;
    }
  }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

// Calls RetryPending once a frame (60 a second) until nothing waits, for at most `limit`.
bool FramesUntilWritten(SettingsStore& store, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!store.RetryPending()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(16ms);
  }
  return true;
}

class SettingsStoreBusyTest : public ::testing::Test {
 protected:
  fs::path File() const { return dir_.Path() / "settings.db"; }
  testsupport::TempFolder dir_;
};

TEST_F(SettingsStoreBusyTest, AWriteLockHeldForTwoSecondsDelaysTheBestButLosesNothing) {
  SettingsStore store(File());
  ASSERT_TRUE(store.SetInt("score2", 2));
  ASSERT_TRUE(store.SetInt("rate", 1));

  LogCapture log;
  std::atomic<bool> released = false;
  std::thread other([&] {
    WriteLock lock(File());
    EXPECT_TRUE(lock.Held());
    std::this_thread::sleep_for(2s);
    released = true;
  });
  std::this_thread::sleep_for(100ms);  // the other program takes the lock

  EXPECT_FALSE(store.RaiseInt("score2", 7)) << "the file is locked, the best is not durable yet";
  EXPECT_FALSE(store.SetInt("rate", 2));
  EXPECT_FALSE(store.SetString("loadedJsonTime", "t"));
  EXPECT_TRUE(store.HasPending());
  // Shown as the player made them, though the file still holds the old values.
  EXPECT_EQ(store.GetInt("score2", 0), 7);
  EXPECT_EQ(store.GetInt("rate", 0), 2);
  EXPECT_EQ(store.GetString("loadedJsonTime", ""), "t");
  EXPECT_TRUE(store.HasKey("loadedJsonTime"));
  const std::vector<SettingsEntry> shown = {
      {"loadedJsonTime", std::string("t")}, {"rate", 2}, {"score2", 7}};
  EXPECT_EQ(store.Entries(), shown);
  EXPECT_EQ(testsupport::StoredValue(File(), "score2"), 2);
  // A lower raise meanwhile does not take the waiting best down.
  EXPECT_FALSE(store.RaiseInt("score2", 4));
  EXPECT_EQ(store.GetInt("score2", 0), 7);

  EXPECT_FALSE(store.RetryPending()) << "still locked";
  EXPECT_TRUE(FramesUntilWritten(store, 10s));
  EXPECT_TRUE(released) << "written while the other program held the lock";
  other.join();
  EXPECT_FALSE(store.HasPending());
  EXPECT_EQ(testsupport::StoredValue(File(), "score2"), 7);
  EXPECT_EQ(testsupport::StoredValue(File(), "rate"), 2);
  EXPECT_EQ(log.Count("cannot take changes now"), 1u) << "said once, not once per write";
  EXPECT_EQ(log.Count("database is locked"), 1u);
  EXPECT_EQ(log.Count("kept changes are written"), 1u);
}

TEST_F(SettingsStoreBusyTest, ChangesStillWaitingAtTheEndAreWrittenThen) {
  {
    SettingsStore store(File());
    ASSERT_TRUE(store.SetInt("score0", 1));
    std::thread other([&] {
      WriteLock lock(File());
      std::this_thread::sleep_for(300ms);
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(store.RaiseInt("score0", 30));
    EXPECT_FALSE(store.DeleteKey("game1.mp4"));
    // The store ends while the other program still holds the lock: its end waits for it.
    other.detach();
  }
  EXPECT_EQ(testsupport::StoredValue(File(), "score0"), 30);
}

TEST_F(SettingsStoreBusyTest, TwoWritersRaisingOneValueKeepTheHigher) {
  LogCapture log;
  SettingsStore first(File());
  SettingsStore second(File());
  EXPECT_EQ(log.Count("another copy of the program is using"), 1u);
  ASSERT_TRUE(first.SetInt("score1", 0));
  // Both saw 0; the first stores 30, the second then a lower best of its own.
  ASSERT_TRUE(first.RaiseInt("score1", 30));
  ASSERT_TRUE(second.RaiseInt("score1", 12));
  EXPECT_EQ(testsupport::StoredValue(File(), "score1"), 30);
  EXPECT_EQ(second.GetInt("score1", 0), 30);
  ASSERT_TRUE(second.RaiseInt("score1", 31));
  EXPECT_EQ(first.GetInt("score1", 0), 31);
  // A value of another kind is replaced by the raise.
  ASSERT_TRUE(first.SetString("score3", "x"));
  ASSERT_TRUE(second.RaiseInt("score3", 4));
  EXPECT_EQ(first.GetInt("score3", 0), 4);
}

// A layer under SQLite whose writes report a full disk while `full` is set, over the system's
// own file layer.
struct FullDisk {
  static inline std::atomic<bool> full = false;
  static inline sqlite3_vfs* base = nullptr;
  static inline sqlite3_vfs vfs{};

  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Close(sqlite3_file* f) {
    const int rc = Real(f)->pMethods->xClose(Real(f));
    sqlite3_free(Real(f));
    return rc;
  }
  static int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), out, n, at);
  }
  static int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), in, n, at);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
  }
  static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
  }
  static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
  static int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
  }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
  }
  static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
  }

  static inline const sqlite3_io_methods methods = {2,
                                                    Close,
                                                    Read,
                                                    Write,
                                                    Truncate,
                                                    Sync,
                                                    FileSize,
                                                    Lock,
                                                    Unlock,
                                                    CheckReservedLock,
                                                    FileControl,
                                                    SectorSize,
                                                    DeviceCharacteristics,
                                                    ShmMap,
                                                    ShmLock,
                                                    ShmBarrier,
                                                    ShmUnmap,
                                                    nullptr,
                                                    nullptr};

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->base.pMethods = nullptr;
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(base->szOsFile));
    if (file->real == nullptr) {
      return SQLITE_NOMEM;
    }
    std::memset(file->real, 0, static_cast<std::size_t>(base->szOsFile));
    const int rc = base->xOpen(base, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK || file->real->pMethods == nullptr) {
      sqlite3_free(file->real);
      return rc;
    }
    file->base.pMethods = &methods;
    return SQLITE_OK;
  }

  // Makes the layer the default one for the test's lifetime.
  FullDisk() {
    base = sqlite3_vfs_find(nullptr);
    vfs = *base;
    vfs.zName = "full-disk";
    vfs.szOsFile = sizeof(File);
    vfs.xOpen = Open;
    sqlite3_vfs_register(&vfs, 1);
  }
  ~FullDisk() {
    full = false;
    sqlite3_vfs_unregister(&vfs);
    sqlite3_vfs_register(base, 1);
  }
};

TEST_F(SettingsStoreBusyTest, ABestWrittenOnAFullDiskIsInTheFileOnceThereIsSpace) {
  FullDisk disk;
  LogCapture log;
  SettingsStore store(File());
  ASSERT_TRUE(store.SetInt("score1", 5));

  FullDisk::full = true;
  EXPECT_FALSE(store.RaiseInt("score1", 30));
  EXPECT_EQ(store.GetInt("score1", 0), 30) << "shown while it waits";
  EXPECT_FALSE(store.RetryPending());
  std::this_thread::sleep_for(150ms);
  EXPECT_FALSE(store.RetryPending()) << "the disk is still full";
  EXPECT_EQ(testsupport::StoredValue(File(), "score1"), 5);
  EXPECT_TRUE(log.Contains("disk is full"));

  FullDisk::full = false;
  EXPECT_TRUE(FramesUntilWritten(store, 5s));
  EXPECT_EQ(testsupport::StoredValue(File(), "score1"), 30);
  EXPECT_EQ(store.Backing(), SettingsBacking::File);
  EXPECT_FALSE(fs::exists(fs::path(File()) += ".corrupt-1")) << "a full disk is no damage";
}

// The same on a real small file system filled up, where the machine lets the test make one.
TEST_F(SettingsStoreBusyTest, ABestWrittenOnAFullTmpfsIsInTheFileOnceThereIsSpace) {
  const fs::path mountPoint = dir_.Path() / "small";
  fs::create_directories(mountPoint);
  if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mountPoint};
  const fs::path file = mountPoint / "settings.db";
  {
    SettingsStore store(file);
    ASSERT_TRUE(store.SetInt("score3", 12));
    // Fill the rest of the file system.
    const fs::path filler = mountPoint / "filler";
    {
      std::ofstream out(filler, std::ios::binary);
      const std::string block(4096, 'x');
      for (int i = 0; i < 1024 && out; ++i) {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        out.flush();
      }
    }
    // Big enough values that the WAL must grow past what it holds.
    bool waited = false;
    for (int i = 0; i < 64 && !waited; ++i) {
      waited = !store.SetString("filler" + std::to_string(i), std::string(4000, 'y'));
    }
    ASSERT_TRUE(waited) << "the file system never filled up";
    EXPECT_FALSE(store.RaiseInt("score3", 40));
    EXPECT_EQ(store.GetInt("score3", 0), 40);
    EXPECT_EQ(testsupport::StoredValue(file, "score3"), 12);

    fs::remove(filler);
    EXPECT_TRUE(FramesUntilWritten(store, 5s));
    EXPECT_EQ(testsupport::StoredValue(file, "score3"), 40);
  }
  SettingsStore reopened(file);
  EXPECT_EQ(reopened.GetInt("score3", 0), 40);
  EXPECT_EQ(reopened.Backing(), SettingsBacking::File);
}

}  // namespace
}  // namespace engine
