// Tests of asset lookup by path: extension-less paths, byte content, and refusal of paths that
// leave the assets folder.

#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A temporary assets folder is filled with files whose names compete or differ only by extension,
// and a Resources object rooted there is asked for them by path. Each lookup is checked through
// several calls, since loading, existence and full path must agree on the same file. One file is
// placed beside the folder, so a path that escapes would find something real. The log is checked
// as well: a missing resource and a refused path are reported differently.
class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() : resources_(dir_.Path() / "assets") {
    Put("Anim/boss.json", R"({"frames": []})");
    Put("Texts/tip.txt", "tip");
    Put("Anim/both", "as given");
    Put("Anim/both.json", "json");
    Put("Anim/pair.json", "json wins");
    Put("Anim/pair.txt", "txt");
    // The length of 6 is given because the content holds a NUL, at which a plain literal would be
    // cut to four bytes.
    Put("Images/icon.png", std::string("\x89PNG\0\x01", 6));
    Put("secret.txt", "outside the assets");  // beside the folder, not in it
    fs::rename(dir_.Path() / "assets" / "secret.txt", dir_.Path() / "secret.txt");
    // A folder whose name ends in .json: trying extensions must accept regular files only, or
    // "Folder" would be found.
    fs::create_directories(dir_.Path() / "assets" / "Folder.json");
  }
  void Put(const std::string& path, const std::string& content) {
    const fs::path file = dir_.Path() / "assets" / path;
    // An output stream does not create folders, so the parent must exist before the file is
    // opened.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

  // Must stay declared before resources_, whose initializer uses its path; members are initialized
  // in declaration order.
  testsupport::TempFolder dir_;
  Resources resources_;
};

TEST_F(ResourcesTest, FindsPathsAsGivenThenWithJsonThenTxt) {
  struct Case {
    const char* path;
    const char* text;
  };
  // The path as given wins over "both.json", and .json wins over .txt for "pair". Doubled slashes
  // and a ".." that stays inside the folder are accepted.
  for (const Case& c :
       {Case{"Anim/boss", R"({"frames": []})"}, Case{"Anim/boss.json", R"({"frames": []})"},
        Case{"Texts/tip", "tip"}, Case{"Anim/both", "as given"}, Case{"Anim/pair", "json wins"},
        Case{"Anim/pair.txt", "txt"}, Case{"./Texts//tip", "tip"},
        Case{"Anim/../Texts/tip", "tip"}}) {
    EXPECT_EQ(resources_.LoadText(c.path), c.text) << c.path;
    EXPECT_TRUE(resources_.Exists(c.path)) << c.path;
    ASSERT_TRUE(resources_.FullPath(c.path)) << c.path;
    EXPECT_TRUE(fs::is_regular_file(*resources_.FullPath(c.path))) << c.path;
  }
  EXPECT_EQ(resources_.FullPath("Anim/boss"), resources_.Root() / "Anim" / "boss.json");
}

TEST_F(ResourcesTest, BytesKeepEveryByte) {
  const auto bytes = resources_.LoadBytes("Images/icon.png");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 1}));
}

TEST_F(ResourcesTest, MissingResourcesAndFoldersGiveNothing) {
  LogCapture log;
  EXPECT_FALSE(resources_.Exists("Anim/nobody"));
  EXPECT_FALSE(resources_.Exists("Anim")) << "a folder is not a resource";
  EXPECT_FALSE(resources_.Exists("Folder")) << "nor a folder named like a text file";
  EXPECT_TRUE(log.Lines().empty()) << "Exists stays quiet";
  EXPECT_EQ(resources_.LoadText("Anim/nobody"), std::nullopt);
  EXPECT_EQ(resources_.LoadBytes("Anim/nobody"), std::nullopt);
  // One line from each of the two loads; the earlier Exists calls added none.
  EXPECT_EQ(log.Count("no resource 'Anim/nobody'"), 2u);
}

TEST_F(ResourcesTest, PathsLeavingTheFolderAreRefused) {
  // "../secret" would match once .txt is added, so the check must also cover paths without an
  // extension. The empty path, "." and "Anim/.." lead to the assets folder itself.
  for (const std::string& path :
       {std::string("../secret.txt"), std::string("../secret"), std::string("Anim/../../secret"),
        (dir_.Path() / "secret.txt").string(), std::string("/etc/passwd"), std::string(""),
        std::string("."), std::string("Anim/..")}) {
    LogCapture log;
    EXPECT_EQ(resources_.LoadText(path), std::nullopt) << path;
    EXPECT_EQ(resources_.LoadBytes(path), std::nullopt) << path;
    EXPECT_FALSE(resources_.Exists(path)) << path;
    EXPECT_EQ(resources_.FullPath(path), std::nullopt) << path;
    // One line from each of the four calls: Exists is quiet about a missing resource but does
    // report a refused path.
    EXPECT_EQ(log.Count("refused"), 4u) << path;
  }
}

TEST(ResourcesDefaultTest, DefaultFolderIsAssetsBesideTheProgram) {
  // On Linux this link names the running executable, so the expected folder does not depend on the
  // working directory.
  const fs::path program = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(Resources::DefaultRoot(), program.parent_path() / "assets");
  EXPECT_EQ(Resources().Root(), Resources::DefaultRoot());
}

}  // namespace
}  // namespace engine
