// The engine is a platform layer for any game: nothing under engine/ may name the product it is
// used for. The program hands it the window title, the data folder's name, the package identifier
// and the rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The product's names as they have been written in code: spaced, joined, in any letter case, and
// the Chinese title.
const std::vector<std::string> PRODUCT_NAMES = {"boss dash", "bossdash", "boss_dash", "boss-dash",
                                                "老板快跑"};

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

TEST(EngineSources, NameNoProduct) {
  const fs::path engineDir = fs::path(BOSSDASH_SOURCE_DIR) / "engine";
  ASSERT_TRUE(fs::is_directory(engineDir)) << engineDir;
  for (const auto& entry : fs::recursive_directory_iterator(engineDir)) {
    if (!entry.is_regular_file())
      continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string lowered = Lowered(line);
      for (const std::string& name : PRODUCT_NAMES) {
        EXPECT_EQ(lowered.find(name), std::string::npos)
            << fs::relative(entry.path(), BOSSDASH_SOURCE_DIR).string() << ":" << number
            << " names the product: " << line;
      }
    }
  }
}

}  // namespace
