// OutputFile on real files, devices and FIFOs: what may be opened, that opening never waits for
// a reader, and that a failed write is reported rather than lost.

#include "engine/core/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OutputFile, OpensFilesAndDevicesAndRefusesFifosAndFoldersWithoutWaiting) {
  testsupport::TempFolder dir;
  ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0644), 0);
  fs::create_directories(dir.Path() / "folder");
  fs::create_symlink(dir.Path() / "target.txt", dir.Path() / "link");
  struct Case {
    fs::path path;
    LastLink lastLink;
    bool opens;
  };
  const Case cases[] = {
      {dir.Path() / "new.txt", LastLink::Follow, true},
      {"/dev/null", LastLink::Follow, true},
      {dir.Path() / "link", LastLink::Follow, true},
      {dir.Path() / "fifo", LastLink::Follow, false},
      {dir.Path() / "folder", LastLink::Follow, false},
      {dir.Path() / "link", LastLink::Refuse, false},
      {dir.Path() / "missing" / "x.txt", LastLink::Follow, false},
  };
  for (const Case& c : cases) {
    std::string why;
    const bool opened = OutputFile::Open(c.path, OutputMode::Append, c.lastLink, why).has_value();
    EXPECT_EQ(opened, c.opens) << c.path << ": " << why;
    if (!c.opens) {
      EXPECT_FALSE(why.empty()) << c.path;
    }
  }
  EXPECT_TRUE(fs::exists(dir.Path() / "target.txt")) << "the followed link made its target";
}

TEST(OutputFile, ReplaceEmptiesAFileAndAppendKeepsIt) {
  testsupport::TempFolder dir;
  const fs::path file = dir.Path() / "f.txt";
  std::ofstream(file) << "old\n";
  std::string why;
  {
    auto out = OutputFile::Open(file, OutputMode::Append, LastLink::Follow, why);
    ASSERT_TRUE(out && out->Write("more\n", why)) << why;
  }
  EXPECT_EQ(ReadAll(file), "old\nmore\n");
  {
    auto out = OutputFile::Open(file, OutputMode::Replace, LastLink::Follow, why);
    ASSERT_TRUE(out && out->Write("new\nhalf", why)) << why;
    EXPECT_TRUE(out->Truncate(4));
  }
  EXPECT_EQ(ReadAll(file), "new\n");
}

TEST(OutputFile, AWriteToAFullDeviceFailsWithTheReason) {
  std::string why;
  auto out = OutputFile::Open("/dev/full", OutputMode::Replace, LastLink::Follow, why);
  ASSERT_TRUE(out.has_value()) << why;
  EXPECT_FALSE(out->Write("a line\n", why));
  EXPECT_NE(why.find("No space left"), std::string::npos) << why;
}

}  // namespace
}  // namespace engine
