// The sizes a run takes, from outside: screens and windows as large as real displays and no
// larger, a headless picture whose memory is bounded, and safe-area insets that leave the screen.

#include <gtest/gtest.h>

#include "RunBinary.h"

namespace e2e {
namespace {

struct BoundCase {
  std::vector<std::string> args;
  bool accepted;
  const char* mentions;  // in the refusal
};

TEST(Bounds, ScreenWindowAndSafeAreaSizesAreThoseOfRealDisplays) {
  TempDir dir;
  const std::string data = dir / "data";
  const std::string picture = dir / "p.png";
  WriteFile(dir / "resize.jsonl",
            "{\"at\": 2, \"do\": \"resize\", \"width\": 8192, "
            "\"height\": 8192}\n");
  WriteFile(dir / "too-wide.jsonl",
            "{\"at\": 2, \"do\": \"resize\", \"width\": 8193, "
            "\"height\": 720}\n");
  const BoundCase cases[] = {
      {{"--window", "8193x720"}, false, "--window"},
      {{"--window", "16384x16384"}, false, "--window"},
      {{"--headless", "--screenshot", picture, "--window", "8192x8192"}, false, "4096x4096"},
      {{"--safe-area", "4096,4096,4096,4096"}, false, "--safe-area"},
      {{"--safe-area", "641,0,0,0"}, false, "at most 640 pixels"},
      {{"--window", "800x600", "--safe-area", "0,0,0,301"}, false, "the top and bottom ones 300"},
      {{"--script", dir / "too-wide.jsonl"}, false, "1 to 8192 pixels"},
      {{"--headless", "--screenshot", picture, "--script", dir / "resize.jsonl"},
       false,
       "resize: a headless picture may have at most"},
      {{"--safe-area", "640,360,640,360"}, true, ""},
      {{"--window", "8192x720"}, true, ""},
      {{"--script", dir / "resize.jsonl"}, true, ""},
  };
  for (const BoundCase& c : cases) {
    std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", data};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const std::string& a : c.args)
      shown += a + " ";
    const RunResult r = RunBossDash(args);
    if (c.accepted) {
      EXPECT_EQ(r.exitCode, 0) << shown << "\n" << r.output;
      continue;
    }
    EXPECT_EQ(r.exitCode, 2) << shown << "\n" << r.output;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << shown << "\n" << r.output;
  }
}

}  // namespace
}  // namespace e2e
