// Runs the real asset generator and checks its output the way the game reads it: every atlas
// against its decoded PNG, the frame counts the character state tables need, the pivot formula
// of the sprite-sheet clip, the sounds' WAV headers and peaks, the music's OGG copies, the
// catalogue server layout, and that two runs give the same bytes.

#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
// The decoder is in the stb library; this is only its interface.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The fixture runs the generator once before its tests and keeps the output folder and exit status
// in static members; its tests then read that run's files from disk. A few small readers turn
// those files into bytes, JSON, pixels or samples, and they signal a bad file by an empty or
// invalid result, so a test has to check that result before it digs into it. The repeat-run test
// writes a second folder beside the first, under the same root. The command-line test stands
// outside the fixture because it needs runs that fail.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the generator with the given arguments, without a shell; returns its exit status.
int RunGenerator(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {ASSETGEN_PATH};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& arg : args) {
    // These pointers lead into the strings of `args`, so the vector must be complete before they
    // are taken and must outlive the spawn: adding to it later could move the strings.
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  pid_t child = -1;
  // posix_spawn returns an error number and not -1, so anything but 0 means that no child was
  // started and there is nothing to wait for.
  if (posix_spawn(&child, ASSETGEN_PATH, nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit status; it is reported as -1, so a crash is not taken
  // for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream file(path);
  // With exceptions switched off, text that does not parse, or a missing file, gives a discarded
  // value. is_object() is false for it, which is what the callers test.
  return nlohmann::json::parse(file, nullptr, false);
}

// Every regular file under `root`, as paths relative to it.
std::set<std::string> ListFiles(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      // Forward slashes on every platform let the result be compared with the paths in the
      // manifest. Folders are left out, so an empty one does not show up in a comparison.
      files.insert(fs::relative(entry.path(), root).generic_string());
    }
  }
  return files;
}

// Pixels lie row by row from the top, four bytes each, with no padding between rows. Pixel (3, 2)
// of an image 10 wide starts at byte (2 * 10 + 3) * 4 = 92, and its alpha is byte 95. Coordinates
// are not checked, so callers must stay within width and height.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint8_t Alpha(int x, int y) const {
    return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
  }
  // Packs the four channels into one number so that a single comparison covers colour and alpha
  // together.
  std::uint32_t Pixel(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
  }
};

Image LoadPng(const fs::path& path) {
  Image image;
  int channels = 0;
  // The last argument asks for four channels whatever the file holds, which the indexing in Image
  // depends on. The smart pointer hands the buffer back to stb_image's own release function; a
  // failed load leaves `rgba` empty.
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load(path.c_str(), &image.width, &image.height, &channels, 4), stbi_image_free);
  if (pixels) {
    image.rgba.assign(pixels.get(),
                      pixels.get() + static_cast<std::size_t>(image.width) * image.height * 4);
  }
  return image;
}

class AssetgenTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes that run side by side out of each other's folders. A
    // folder left by an earlier process with the same id is removed first, or its stale files
    // would be listed as output.
    root_ = new fs::path(fs::path(testing::TempDir()) / ("assetgen-" + std::to_string(getpid())));
    fs::remove_all(*root_);
    // The status is only stored here; SetUp asserts it before each test, so after a failed run
    // every test fails at once instead of reading a partial folder.
    status_ = RunGenerator({"--out", (*root_ / "a").string(), "--jobs", "4"});
  }
  static void TearDownTestSuite() {
    std::error_code error;
    // The overload with an error code does not throw, so a failed clean-up cannot disturb the test
    // results.
    fs::remove_all(*root_, error);
    delete root_;
    root_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(status_, 0) << "the generator failed"; }

  static fs::path Out() { return *root_ / "a"; }

  // Searches below `sprites` recursively, so the language pictures in `sprites/lang` are included.
  // Directory order is unspecified; sorting makes failures appear in a steady order.
  static std::vector<fs::path> Atlases() {
    std::vector<fs::path> atlases;
    for (const auto& entry : fs::recursive_directory_iterator(Out() / "sprites")) {
      if (entry.path().extension() == ".json") {
        atlases.push_back(entry.path());
      }
    }
    std::sort(atlases.begin(), atlases.end());
    return atlases;
  }

  // Owned by the suite: valid from SetUpTestSuite to TearDownTestSuite and null outside them, so
  // Out() and Atlases() may be called only from within tests.
  static inline fs::path* root_ = nullptr;
  static inline int status_ = -1;
};

TEST_F(AssetgenTest, TwoRunsGiveTheSameBytes) {
  // The second run uses another thread count, so no result may depend on scheduling.
  const fs::path second = *root_ / "b";
  ASSERT_EQ(RunGenerator({"--out", second.string(), "--jobs", "1"}), 0);
  const std::set<std::string> first = ListFiles(Out());
  // The lists must match before the contents are compared, since a file absent from one run would
  // otherwise be read as empty bytes.
  ASSERT_EQ(first, ListFiles(second));
  for (const std::string& file : first) {
    // Comparing inside EXPECT_TRUE keeps a failure to the file's name instead of printing the
    // bytes of both files.
    EXPECT_TRUE(ReadBytes(Out() / file) == ReadBytes(second / file)) << file << " differs";
  }
}

TEST_F(AssetgenTest, ManifestListsExactlyTheFilesWritten) {
  const nlohmann::json manifest = ReadJson(Out() / "manifest.json");
  ASSERT_TRUE(manifest.is_object());
  std::set<std::string> listed;
  for (const auto& file : manifest["files"]) {
    const std::string path = file["path"];
    listed.insert(path);
    // file_size throws for a listed file that does not exist, which also fails the test.
    EXPECT_EQ(fs::file_size(Out() / path), file["bytes"].get<std::uintmax_t>()) << path;
  }
  std::set<std::string> present = ListFiles(Out());
  // The manifest does not list itself. After this the two sets must be equal, which catches both
  // files written but not listed and files listed but not written.
  present.erase("manifest.json");
  EXPECT_EQ(listed, present);
}

TEST_F(AssetgenTest, EveryAtlasFrameLiesInsideItsImage) {
  const std::vector<fs::path> atlases = Atlases();
  // Without a minimum, an empty sprites folder would let the loop pass without checking anything.
  ASSERT_GE(atlases.size(), 10u);
  for (const fs::path& path : atlases) {
    SCOPED_TRACE(path.filename().string());
    const nlohmann::json atlas = ReadJson(path);
    ASSERT_TRUE(atlas.contains("frames"));
    // The image name in the atlas is relative to the folder of the JSON file, not to the output
    // root.
    const Image image = LoadPng(path.parent_path() / atlas["meta"]["image"].get<std::string>());
    ASSERT_GT(image.width, 0) << "the atlas image does not decode";
    EXPECT_EQ(atlas["meta"]["size"]["w"], image.width);
    EXPECT_EQ(atlas["meta"]["size"]["h"], image.height);
    ASSERT_FALSE(atlas["frames"].empty());
    for (const auto& record : atlas["frames"]) {
      const auto& f = record["frame"];
      const int x = f["x"], y = f["y"], w = f["w"], h = f["h"];
      // The pixel and pivot tests read w and h as upright sizes, so no frame may be stored turned.
      EXPECT_FALSE(record["rotated"].get<bool>());
      EXPECT_GT(w, 0);
      EXPECT_GT(h, 0);
      EXPECT_GE(x, 0);
      EXPECT_GE(y, 0);
      // The right and bottom edges are exclusive: a frame at x = 90 with w = 10 just fits an image
      // 100 wide.
      EXPECT_LE(x + w, image.width);
      EXPECT_LE(y + h, image.height);
      const auto& source = record["sourceSize"];
      const auto& place = record["spriteSourceSize"];
      EXPECT_LE(place["x"].get<int>() + w, source["w"].get<int>());
      EXPECT_LE(place["y"].get<int>() + h, source["h"].get<int>());
      // The flag must agree with the sizes both ways: a 64x64 source cut to 40x60 has to say
      // trimmed, and a frame as large as its source must not.
      EXPECT_EQ(record["trimmed"].get<bool>(), w != source["w"] || h != source["h"]);
    }
  }
}

TEST_F(AssetgenTest, TrimmedFramesAreCutToTheirVisiblePixels) {
  // A tight trim has some visible pixel on each of its four edges; a loose one leaves margins
  // that shift the pivot, a cut-off one loses part of the figure.
  int trimmed = 0;
  for (const fs::path& path : Atlases()) {
    const nlohmann::json atlas = ReadJson(path);
    const Image image = LoadPng(path.parent_path() / atlas["meta"]["image"].get<std::string>());
    for (std::size_t i = 0; i < atlas["frames"].size(); ++i) {
      const auto& record = atlas["frames"][i];
      // An untrimmed frame may rightly have transparent edges, so only cut frames are held to the
      // tight fit.
      if (!record["trimmed"].get<bool>()) {
        continue;
      }
      ++trimmed;
      const auto& f = record["frame"];
      // x1 and y1 are the last column and row inside the frame: x = 10 with w = 5 gives 14.
      const int x0 = f["x"], y0 = f["y"], x1 = x0 + f["w"].get<int>() - 1,
                y1 = y0 + f["h"].get<int>() - 1;
      bool top = false, bottom = false, left = false, right = false;
      for (int x = x0; x <= x1; ++x) {
        top = top || image.Alpha(x, y0) > 0;
        bottom = bottom || image.Alpha(x, y1) > 0;
      }
      for (int y = y0; y <= y1; ++y) {
        left = left || image.Alpha(x0, y) > 0;
        right = right || image.Alpha(x1, y) > 0;
      }
      EXPECT_TRUE(top && bottom && left && right) << path.filename() << " frame " << i;
    }
  }
  // Guards against a run in which hardly any frame is marked as trimmed and the loop above checks
  // next to nothing.
  EXPECT_GT(trimmed, 100);
}

TEST_F(AssetgenTest, PivotFormulaLandsEveryFrameOnItsSourceCentre) {
  // The clip's pivot, in fractions of the cut frame, must point at the same place of the
  // untrimmed source in every frame, or the figure jumps as it animates.
  for (const fs::path& path : Atlases()) {
    const nlohmann::json atlas = ReadJson(path);
    for (std::size_t i = 0; i < atlas["frames"].size(); ++i) {
      const auto& record = atlas["frames"][i];
      const float fw = record["frame"]["w"].get<int>(), fh = record["frame"]["h"].get<int>();
      const auto& s = record["spriteSourceSize"];
      const float sx = s["x"].get<int>(), sy = s["y"].get<int>();
      const float sw = s["w"].get<int>(), sh = s["h"].get<int>();
      // For a source 100 wide with the cut starting at 30 and 20 wide, the pivot is (50 - 30) / 20
      // = 1.0, and 30 + 1.0 * 20 returns to 50. This works only if spriteSourceSize holds the full
      // source width: with the cut width 20 there, the result would be 10.
      const float pivotX = (sw * 0.5f - sx) / fw;
      // The pivot counts upwards while image rows count downwards, so the gap below the cut is
      // used. With sh = 200, sy = 40 and fh = 100 the gap is 60, the pivot (100 - 60) / 100 = 0.4,
      // and 60 + 40 gives the centre, 100.
      const float pivotY = (sh * 0.5f - (sh - sy - fh)) / fh;
      const float sourceW = record["sourceSize"]["w"].get<int>();
      const float sourceH = record["sourceSize"]["h"].get<int>();
      // Back to source pixels: from the left, and from the bottom.
      EXPECT_NEAR(sx + pivotX * fw, sourceW / 2, 1e-3) << path.filename() << " frame " << i;
      EXPECT_NEAR((sourceH - sy - fh) + pivotY * fh, sourceH / 2, 1e-3)
          << path.filename() << " frame " << i;
    }
  }
}

// State ranges are first and last frame, both inclusive, so {41, 53} is 13 frames. Equal minimum
// and maximum demand an exact count, and an empty `states` checks the count alone.
struct SheetExpectation {
  const char* path;
  int minimumFrames;
  int maximumFrames;
  std::map<std::string, std::pair<int, int>> states;
};

TEST_F(AssetgenTest, SheetsHaveTheFramesTheirStateTablesUse) {
  // Where states are given they cover the sheet without gaps, so the last index is the frame count
  // less one: the runner's 57 frames end at 56. A change to one range shifts those after it and
  // the count.
  const SheetExpectation sheets[] = {
      {"sprites/runner.json",
       57,
       57,
       {{"stand", {0, 0}},
        {"move", {1, 40}},
        {"run", {41, 53}},
        {"jump", {54, 54}},
        {"fall", {55, 55}},
        {"hurt", {56, 56}}}},
      {"sprites/boss.json",
       63,
       63,
       {{"stand", {0, 0}},
        {"standBack", {1, 1}},
        {"standBackAnger", {2, 2}},
        {"move", {3, 42}},
        {"standAnger", {43, 43}},
        {"run", {44, 56}},
        {"attack", {57, 62}}}},
      {"sprites/basketball_player.json",
       11,
       11,
       {{"stand0", {0, 0}},
        {"attack", {1, 3}},
        {"dance", {4, 7}},
        {"stand1", {8, 8}},
        {"hurt0", {9, 9}},
        {"hurt1", {10, 10}}}},
      {"sprites/muscle_player.json", 2, 2, {{"stand", {0, 0}}, {"hurt", {1, 1}}}},
      {"sprites/muscle_face.json", 5, 5, {{"strain", {0, 3}}, {"hurt", {4, 4}}}},
      {"sprites/muscle_arrow.json", 2, 2, {}},
      {"sprites/runner_fly.json", 10, 30, {}},
      {"sprites/basketball_arm.json", 1, 1, {}},
      {"sprites/basketball_palm.json", 1, 1, {}},
      {"sprites/muscle_arm.json", 1, 1, {}},
  };
  for (const SheetExpectation& sheet : sheets) {
    SCOPED_TRACE(sheet.path);
    const nlohmann::json atlas = ReadJson(Out() / sheet.path);
    ASSERT_TRUE(atlas.is_object());
    const int frames = static_cast<int>(atlas["frames"].size());
    EXPECT_GE(frames, sheet.minimumFrames);
    EXPECT_LE(frames, sheet.maximumFrames);
    for (const auto& [name, range] : sheet.states) {
      // Must be fatal: `atlas` is const, and operator[] on a const object may not be used with a
      // key it lacks. States beyond those expected are accepted.
      ASSERT_TRUE(atlas["meta"]["states"].contains(name)) << name;
      EXPECT_EQ(atlas["meta"]["states"][name][0].get<int>(), range.first) << name;
      EXPECT_EQ(atlas["meta"]["states"][name][1].get<int>(), range.second) << name;
    }
  }
  // Language pictures: English frame 0 and Chinese frame 1, which must differ.
  int pairs = 0;
  for (const auto& entry : fs::directory_iterator(Out() / "sprites/lang")) {
    if (entry.path().extension() != ".json") {
      continue;
    }
    ++pairs;
    const nlohmann::json atlas = ReadJson(entry.path());
    ASSERT_EQ(atlas["frames"].size(), 2u) << entry.path().filename();
    const Image image =
        LoadPng(entry.path().parent_path() / atlas["meta"]["image"].get<std::string>());
    const auto& a = atlas["frames"][0]["frame"];
    const auto& b = atlas["frames"][1]["frame"];
    int different = 0;
    // Frame 0's size drives the walk over both frames, so the comparison relies on the two being
    // equally large.
    for (int y = 0; y < a["h"].get<int>(); ++y) {
      for (int x = 0; x < a["w"].get<int>(); ++x) {
        // Each comparison adds 1 when the pixels differ, so the sum is the number of differing
        // pixels.
        different += image.Pixel(a["x"].get<int>() + x, a["y"].get<int>() + y) !=
                     image.Pixel(b["x"].get<int>() + x, b["y"].get<int>() + y);
      }
    }
    EXPECT_GT(different, 100) << entry.path().filename() << ": both languages look the same";
  }
  EXPECT_GE(pairs, 5);
}

TEST_F(AssetgenTest, CharactersAreDrawnAtGameScale) {
  // At 100 px per unit the runner is about 170 px tall and the boss about 1.3 times that; the
  // standing frame's trimmed height is the figure's height.
  const auto standingHeight = [&](const char* sheet) {
    const nlohmann::json atlas = ReadJson(Out() / sheet);
    // Frame 0 is the standing pose in both sheets, as their state tables above require.
    return atlas["frames"][0]["frame"]["h"].get<int>();
  };
  const int runner = standingHeight("sprites/runner.json");
  const int boss = standingHeight("sprites/boss.json");
  EXPECT_GE(runner, 150);
  EXPECT_LE(runner, 195);
  EXPECT_GE(boss, 195);
  EXPECT_LE(boss, 250);
  // The two ranges alone would accept a runner and a boss both 195 tall. The ratio ties them
  // together: a runner of 170 needs a boss of at least 196.
  EXPECT_GT(boss, runner * 1.15);
}

TEST_F(AssetgenTest, TextPicturesComeInBothLanguages) {
  int pairs = 0;
  for (const std::string& file : ListFiles(Out())) {
    if (!file.ends_with("_en.png")) {
      continue;
    }
    ++pairs;
    // The 7 characters removed are "_en.png", so "ui/tips/tip0_en.png" leads to
    // "ui/tips/tip0_cn.png".
    const std::string chinese = file.substr(0, file.size() - 7) + "_cn.png";
    ASSERT_TRUE(fs::exists(Out() / chinese)) << chinese;
    const Image en = LoadPng(Out() / file), cn = LoadPng(Out() / chinese);
    EXPECT_EQ(en.width, cn.width) << file;
    EXPECT_EQ(en.height, cn.height) << file;
    // This also fails when neither picture decodes, because two empty pixel buffers are equal.
    EXPECT_NE(en.rgba, cn.rgba) << file;
  }
  EXPECT_GE(pairs, 20);
  for (int tip = 0; tip < 5; ++tip) {
    // The English file is enough here, as the loop above has already demanded a Chinese partner
    // for each.
    EXPECT_TRUE(fs::exists(Out() / ("ui/tips/tip" + std::to_string(tip) + "_en.png")));
  }
}

struct Wav {
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::vector<std::int16_t> samples;
  bool valid = false;
};

// Accepts only the plain 44-byte header, with the data chunk directly after the format chunk; a
// file with further chunks in between comes back with `valid` false and no samples.
Wav ParseWav(const std::vector<std::uint8_t>& bytes) {
  Wav wav;
  // Reads little-endian values without checking bounds, so the size test must stay first in the
  // condition below.
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                      bytes[at + 3] << 24);
  };
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
  };
  // Both stored lengths must match the file: 1000 samples of 16 bits make 2000 data bytes and a
  // file of 2044, so the fields hold 2036 at offset 4 and 2000 at offset 40.
  if (bytes.size() < 44 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 16) != "WAVEfmt " ||
      u32(4) != bytes.size() - 8 || std::string(bytes.begin() + 36, bytes.begin() + 40) != "data" ||
      u32(40) != bytes.size() - 44) {
    return wav;
  }
  wav.format = u16(20);
  wav.channels = u16(22);
  wav.rate = u32(24);
  wav.bits = u16(34);
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    // The cast turns the unsigned pair of bytes into a signed sample, so 0xFFFF becomes -1.
    wav.samples.push_back(static_cast<std::int16_t>(u16(at)));
  }
  wav.valid = true;
  return wav;
}

TEST_F(AssetgenTest, SoundsAreShortQuietEnoughAndDistinct) {
  const char* names[] = {"win",       "fail",   "mouse_down", "mouse_up", "man_hurt",
                         "man_anger", "attack", "dog",        "cat",      "fly",
                         "laugh",     "jump",   "warn",       "dog_hurt", "ring"};
  const int ceiling = static_cast<int>(32767 * std::pow(10.0, -3.0 / 20.0));  // -3 dBFS.
  std::set<std::vector<std::uint8_t>> seen;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes =
        ReadBytes(Out() / "sounds" / (std::string(name) + ".wav"));
    const Wav wav = ParseWav(bytes);
    ASSERT_TRUE(wav.valid) << "bad WAV header";
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 44100u);
    EXPECT_EQ(wav.bits, 16);
    const double seconds = static_cast<double>(wav.samples.size()) / 44100;
    EXPECT_GE(seconds, 0.025);
    EXPECT_LE(seconds, 0.8);
    int peak = 0;
    for (std::int16_t s : wav.samples) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_LE(peak, ceiling);
    EXPECT_GT(peak, ceiling / 4) << "nearly silent";
    // 10 ms linear fades: the level may rise no faster than from silence to the ceiling over
    // the first 441 samples, and must fall as slowly over the last 441.
    const int fade = 441;
    const int n = static_cast<int>(wav.samples.size());
    for (int i = 0; i < fade; ++i) {
      const int bound = ceiling * i / fade + 2;
      EXPECT_LE(std::abs(static_cast<int>(wav.samples[i])), bound) << "sample " << i;
      EXPECT_LE(std::abs(static_cast<int>(wav.samples[n - 1 - i])), bound)
          << "sample " << n - 1 - i;
    }
    EXPECT_TRUE(seen.insert(bytes).second) << "same as another sound";
  }

  // The interface buttons' press, beside the fifteen: 40 ms, soft, peaking near -12 dBFS.
  const std::vector<std::uint8_t> pressBytes = ReadBytes(Out() / "sounds/button_press.wav");
  const Wav press = ParseWav(pressBytes);
  ASSERT_TRUE(press.valid);
  EXPECT_NEAR(static_cast<double>(press.samples.size()) / 44100, 0.04, 0.001);
  int pressPeak = 0;
  for (std::int16_t s : press.samples)
    pressPeak = std::max(pressPeak, std::abs(static_cast<int>(s)));
  EXPECT_NEAR(20 * std::log10(pressPeak / 32767.0), -12.0, 1.0);
  EXPECT_TRUE(seen.insert(pressBytes).second) << "the press is one of the listed sounds";

  // Two music tracks, each 30 s or more, and not the same music.
  const Wav title = ParseWav(ReadBytes(Out() / "sounds/music_title.wav"));
  const Wav level = ParseWav(ReadBytes(Out() / "sounds/music_level.wav"));
  for (const Wav* music : {&title, &level}) {
    ASSERT_TRUE(music->valid);
    EXPECT_EQ(music->channels, 1);
    EXPECT_EQ(music->rate, 44100u);
    EXPECT_GE(music->samples.size(), 44100u * 30);
  }
  EXPECT_NE(title.samples, level.samples);

  // Each track's OGG Vorbis copy (the page's) is the same music: as long to the sample, at the
  // same rate, and close to the WAV all through (lossy, so within a small share of its level).
  for (const auto& [name, wav] :
       {std::pair{"music_title", &title}, std::pair{"music_level", &level}}) {
    SCOPED_TRACE(name);
    const fs::path copy = Out() / "sounds" / (std::string(name) + ".ogg");
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_filename(copy.c_str(), &channels, &rate, &decoded);
    std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    ASSERT_GT(frames, 0) << "the copy does not decode";
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 44100);
    ASSERT_EQ(static_cast<std::size_t>(frames), wav->samples.size());
    double signal = 0, error = 0;
    for (int i = 0; i < frames; ++i) {
      const double s = wav->samples[static_cast<std::size_t>(i)];
      signal += s * s;
      error += (decoded[i] - s) * (decoded[i] - s);
    }
    EXPECT_LT(std::sqrt(error / signal), 0.2) << "the copy strays from the WAV";
    EXPECT_LT(fs::file_size(copy), wav->samples.size() * 2 / 8) << "not much smaller than the WAV";
  }
}

TEST_F(AssetgenTest, CatalogueIsLaidOutAsTheServerFolder) {
  const fs::path app = Out() / "catalogue/app";
  for (const char* store : {"ios", "android", "transsion", "amazon", "huawei", "onestore"}) {
    SCOPED_TRACE(store);
    const nlohmann::json catalogue = ReadJson(app / "jsons" / (std::string(store) + ".json"));
    ASSERT_TRUE(catalogue.is_object());
    EXPECT_TRUE(catalogue["updated"].is_number_integer());
    const auto& list = catalogue["moreGamesList"];
    ASSERT_GE(list.size(), 3u);
    bool self = false;
    int videos = 0;
    for (const auto& item : list) {
      ASSERT_TRUE(item["id"].is_string());
      std::string icon = item["imgURL"];
      // The address may end in a query, which is no part of the file name: "a.png?v=2" becomes
      // "a.png". Without a '?', find gives npos and substr keeps the whole string.
      icon = icon.substr(0, icon.find('?'));
      const std::string stem = fs::path(icon).stem().string();
      self = self || stem == "bossdash";
      const Image image = LoadPng(app / icon);
      EXPECT_EQ(image.width, 300) << icon;
      EXPECT_EQ(image.height, 300) << icon;
      // The icon is a rounded square: nothing of it lies beyond the rounded corners, where a
      // panel's background shows through.
      if (image.width == 300 && image.height == 300) {
        // Each point lies 8 pixels in from its two nearest edges; 291 is 299 - 8. The size check
        // around the loop keeps the reads inside the image.
        for (const auto& [x, y] : {std::pair{8, 8}, {291, 8}, {8, 291}, {291, 291}})
          EXPECT_EQ(image.Alpha(x, y), 0) << icon << " at " << x << "," << y;
      }
      if (item.contains("videoURL")) {
        ++videos;
        const std::vector<std::uint8_t> video =
            ReadBytes(app / item["videoURL"].get<std::string>());
        // Fatal, since the next check reads bytes 4 to 7 and would run past the end of an empty
        // file.
        ASSERT_GT(video.size(), 1000u) << item["videoURL"];
        // An MP4 file opens with a box made of a 4-byte size and then its type, so "ftyp" stands
        // at offset 4.
        EXPECT_EQ(std::string(video.begin() + 4, video.begin() + 8), "ftyp") << "not an MP4";
      }
    }
    EXPECT_TRUE(self) << "this game's own entry is missing";
    EXPECT_GE(videos, 2);
    // Together with the minimum above, a list of 3 entries must have exactly 2 videos.
    EXPECT_LT(videos, static_cast<int>(list.size())) << "some game should have no video";
  }
}

// The page plays the demo videos with the browser's own decoder: they must be H.264 of a profile
// and picture format every browser with H.264 decodes, phones' hardware decoders too (8-bit
// 4:2:0, at most High; Chromium alone would also take 4:4:4, which a phone's Safari refuses).
TEST_F(AssetgenTest, DemoVideosAreH264ThatEveryBrowserPlays) {
  if (std::system("ffprobe -version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "the ffprobe program is not installed";
  const nlohmann::json catalogue = ReadJson(Out() / "catalogue/app/jsons/android.json");
  int videos = 0;
  for (const auto& item : catalogue["moreGamesList"]) {
    if (!item.contains("videoURL"))
      continue;
    ++videos;
    const fs::path video = Out() / "catalogue/app" / item["videoURL"].get<std::string>();
    SCOPED_TRACE(video.filename().string());
    const std::string command =
        "ffprobe -v error -select_streams v:0 -show_entries "
        "stream=codec_name,profile,pix_fmt -of csv=p=0 '" +
        video.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> probe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(probe, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, probe.get()), nullptr);
    std::string described(line);
    described.erase(described.find_last_not_of("\r\n") + 1);
    EXPECT_TRUE(described == "h264,High,yuv420p" || described == "h264,Main,yuv420p" ||
                described == "h264,Constrained Baseline,yuv420p")
        << described;
  }
  EXPECT_GE(videos, 2);
}

TEST(AssetgenCommandLine, ReportsFailureWhenTheFolderCannotBeMade) {
  // The output folder lies below a regular file, so nothing can be written there.
  const fs::path blocker =
      fs::path(testing::TempDir()) / ("assetgen-blocker-" + std::to_string(getpid()));
  // The temporary stream closes at the end of this statement, so the file is in place before the
  // generator starts. A regular file as parent stops the folder from being made whatever rights
  // the user has.
  std::ofstream(blocker) << "not a folder";
  EXPECT_NE(RunGenerator({"--out", (blocker / "assets").string(), "--jobs", "2"}), 0);
  EXPECT_NE(RunGenerator({"--jobs", "2"}), 0) << "no output folder given";
  fs::remove(blocker);
}

}  // namespace
