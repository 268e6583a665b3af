#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "RunBinary.h"

namespace e2e {
namespace {

// A PNG file begins with its eight-byte signature, then the IHDR chunk with width and height.
struct PngSize {
  bool valid = false;
  unsigned width = 0, height = 0;
};

PngSize ReadPngSize(const std::string& path) {
  std::string bytes = ReadFile(path);
  PngSize size;
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
    return size;
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3]));
  };
  size.valid = true;
  size.width = be32(16);
  size.height = be32(20);
  return size;
}

bool HaveXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

TEST(Window, SixtyFramesUnderXvfbLeaveAScreenshotOfTheWindow) {
  if (!HaveXvfb())
    GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  RunResult r = RunBossDash({"--frames", "60", "--data-dir", dir / "data", "--window", "1280x720",
                             "--screenshot", dir / "shot.png"},
                            /*underXvfb=*/true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  PngSize size = ReadPngSize(dir / "shot.png");
  ASSERT_TRUE(size.valid) << "no PNG written";
  EXPECT_EQ(size.width, 1280u);
  EXPECT_EQ(size.height, 720u);
}

TEST(Window, HeadlessRunsTakeScreenshotsWithoutADisplay) {
  TempDir dir;
  RunResult r = RunBossDash({"--headless", "--frames", "10", "--data-dir", dir / "data", "--window",
                             "960x540", "--screenshot", dir / "shot.png"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  PngSize size = ReadPngSize(dir / "shot.png");
  ASSERT_TRUE(size.valid) << "no PNG written";
  EXPECT_EQ(size.width, 960u);
  EXPECT_EQ(size.height, 540u);
}

}  // namespace
}  // namespace e2e
