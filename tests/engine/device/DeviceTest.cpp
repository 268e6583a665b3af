// Tests of the device profile's defaults, its language taken from the environment, and the
// process memory counters.

#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/device/MemoryCounters.h"

namespace engine {
namespace {

// Listed from the highest priority to the lowest. The test's values array is matched to these
// names by index, so both must keep the same order.
constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Clears the locale variables for one test and puts the old values back afterwards.
class LanguageEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kLocaleVariables) {
      const char* value = std::getenv(name);
      // The value is copied because the pointer from getenv may not survive the unsetenv that
      // follows. An empty optional records that the variable was unset, which differs from set but
      // empty.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  // Runs even when an assertion in the test body has failed, so later tests in the process see the
  // original environment.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A null field means the variable is unset; an empty string means it is set to nothing. Both must
// be passed over.
struct LanguageCase {
  const char* language;
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  const char* expected;
};

// LANGUAGE may hold a list split by colons, of which the first entry counts: "zh_CN:en_US" gives
// "zh_CN", while ":en" starts with an empty entry and falls through to LANG. A plain "POSIX" still
// wins over LANG and gives "en". "Ca_ES" shows that starting with C is not enough to be plain.
TEST_F(LanguageEnvironmentTest, FirstNonEmptyVariableWinsAndPlainLocalesMeanEnglish) {
  const LanguageCase cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "zh_CN.UTF-8"},
      {nullptr, nullptr, "ja_JP.UTF-8", "zh_CN.UTF-8", "ja_JP.UTF-8"},
      {nullptr, "zh_TW.UTF-8", "ja_JP.UTF-8", "de_DE", "zh_TW.UTF-8"},
      {"zh-Hans", "de_DE", "ja_JP", "fr_FR", "zh-Hans"},
      {"zh_CN:en_US", nullptr, nullptr, "de_DE", "zh_CN"},
      {"", "", "fr_FR.UTF-8", "de_DE", "fr_FR.UTF-8"},
      {":en", nullptr, nullptr, "de_DE", "de_DE"},
      {nullptr, nullptr, nullptr, "C", "en"},
      {nullptr, "POSIX", nullptr, "zh_CN", "en"},
      {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "Ca_ES", "Ca_ES"},
  };
  for (const LanguageCase& c : cases) {
    const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
    for (int i = 0; i < 4; ++i) {
      // All four are set or cleared for each case, so nothing carries over from the case before.
      values[i] ? ::setenv(kLocaleVariables[i], values[i], 1) : ::unsetenv(kLocaleVariables[i]);
    }
    EXPECT_EQ(Device::LanguageFromEnvironment(), c.expected) << "case expecting " << c.expected;
    // A new Device reads the environment as it is built, so it must be created after the variables
    // are set.
    EXPECT_EQ(Device().Language(), c.expected);
  }
}

TEST(DeviceTest, DefaultsAndSettersHoldTheirValues) {
  Device device;
  EXPECT_EQ(device.GetPlatform(), Platform::Android);
  EXPECT_TRUE(device.IsPhone());
  // The program sets its own; the platform layer knows none.
  EXPECT_EQ(device.PackageId(), "");
  EXPECT_EQ(device.Screen(), (ScreenSize{1280, 720}));
  EXPECT_EQ(device.SafeArea(), (Rect{0, 0, 1280, 720}));
  EXPECT_TRUE(device.IsLandscape());

  device.SetPlatform(Platform::Other);
  EXPECT_FALSE(device.IsPhone());
  device.SetPlatform(Platform::IOS);
  EXPECT_TRUE(device.IsPhone());
  device.SetLanguage("zh-Hant");
  EXPECT_EQ(device.Language(), "zh-Hant");
  device.SetPackageId("com.example.game1");
  EXPECT_EQ(device.PackageId(), "com.example.game1");
  device.SetOrientation(Orientation::Portrait);
  EXPECT_FALSE(device.IsLandscape());
}

TEST(DeviceTest, NewScreenResetsTheSafeAreaToTheWholeScreen) {
  Device device;
  device.SetSafeArea({44, 0, 1192, 720});
  EXPECT_EQ(device.SafeArea(), (Rect{44, 0, 1192, 720}));
  // The order of calls matters: a safe area set before the screen size is lost, so it has to be
  // set again afterwards.
  device.SetScreen({2400, 1080});
  EXPECT_EQ(device.SafeArea(), (Rect{0, 0, 2400, 1080}));
  device.SetSafeArea({80, 0, 2240, 1080});
  EXPECT_EQ(device.SafeArea(), (Rect{80, 0, 2240, 1080}));
  // A negative side becomes 0 and the other side is kept.
  device.SetScreen({-5, 100});
  EXPECT_EQ(device.Screen(), (ScreenSize{0, 100}));
}

TEST(DeviceTest, PlatformNamesFromTheCommandLine) {
  EXPECT_EQ(Device::ParsePlatform("android"), Platform::Android);
  EXPECT_EQ(Device::ParsePlatform("ANDROID"), Platform::Android);
  EXPECT_EQ(Device::ParsePlatform("ios"), Platform::IOS);
  EXPECT_EQ(Device::ParsePlatform("iOS"), Platform::IOS);
  EXPECT_EQ(Device::ParsePlatform("desktop"), Platform::Other);
  EXPECT_EQ(Device::ParsePlatform("other"), Platform::Other);
  EXPECT_EQ(Device::ParsePlatform("Web"), Platform::Web);
  for (const char* name : {"", "linux", "android ", "i0s"}) {
    EXPECT_EQ(Device::ParsePlatform(name), std::nullopt) << name;
  }
}

TEST(DeviceTest, APlatformBringsTheKeyboardItUsuallyHasUntilToldOtherwise) {
  Device device;
  EXPECT_FALSE(device.HasKeyboard()) << "the default is a phone";
  const std::pair<Platform, bool> cases[] = {{Platform::Other, true},
                                             {Platform::Web, true},
                                             {Platform::Android, false},
                                             {Platform::IOS, false}};
  for (const auto& [platform, keyboard] : cases) {
    device.SetPlatform(platform);
    EXPECT_EQ(device.HasKeyboard(), keyboard) << static_cast<int>(platform);
  }
  device.SetPlatform(Platform::Web);
  device.SetKeyboard(false);
  EXPECT_FALSE(device.HasKeyboard()) << "a page on a touch screen";
}

TEST(MemoryCountersTest, ResidentAndHeapGrowWithTouchedMemory) {
  const long long residentBefore = MemoryCounters::ResidentBytes();
  const long long heapBefore = MemoryCounters::HeapInUseBytes();
  ASSERT_GT(residentBefore, 0);
  constexpr std::size_t kSize = 64 << 20;
  auto block = std::make_unique<char[]>(kSize);
  // Writing to the whole block makes the system back its pages with real memory; space merely
  // reserved need not count as resident.
  std::memset(block.get(), 1, kSize);
  // Half of the 64 MiB is enough here, since other pages of the process may leave memory in the
  // meantime.
  EXPECT_GE(MemoryCounters::ResidentBytes(), residentBefore + static_cast<long long>(kSize / 2));
#ifndef BOSSDASH_SANITIZED
  // AddressSanitizer replaces the C library's allocator, whose figures this counter reads.
  EXPECT_GE(MemoryCounters::HeapInUseBytes(), heapBefore + static_cast<long long>(kSize));
#else
  static_cast<void>(heapBefore);
#endif
  // The peak is read second: resident memory may grow between the two reads, the peak never
  // falls below what was resident before.
  const long long resident = MemoryCounters::ResidentBytes();
  EXPECT_GE(MemoryCounters::PeakResidentBytes(), resident);
  // Reading the block last keeps it in use until all the counters have been read.
  EXPECT_EQ(block[kSize - 1], 1);
}

TEST(MemoryCountersTest, TextureBytesAddUpAcrossThreads) {
  const long long before = MemoryCounters::TextureBytes();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 10000; ++i) {
        // Each pass adds 4096 and takes off 4095, a net 1, so four threads of 10000 passes leave
        // 40000. An update lost between threads would change the sum.
        MemoryCounters::AddTextureBytes(4096);
        MemoryCounters::AddTextureBytes(-4096 + 1);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(MemoryCounters::TextureBytes(), before + 40000);
  // The counter is shared by the whole process, so the test gives back what it added.
  MemoryCounters::AddTextureBytes(-40000);
  EXPECT_EQ(MemoryCounters::TextureBytes(), before);
}

}  // namespace
}  // namespace engine
