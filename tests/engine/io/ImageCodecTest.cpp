#include "engine/io/ImageCodec.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace nettest {
namespace {

using engine::ImageCodec;
using engine::Rgba;
using engine::Texture;

// A picture whose every pixel differs, so a flipped, mirrored or shifted copy cannot match.
std::shared_ptr<Texture> Pattern(int width, int height) {
  auto texture = Texture::Create(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // In a 5 x 3 picture, pixel (2, 1) becomes 80, 60, 7, 234. Larger values wrap in the casts
      // (x = 7 gives 280, stored as 24), but blue numbers the pixels and stays unique up to 256 of
      // them. Alpha varies too, so a codec that drops it is caught.
      texture->SetPixel(x, y,
                        Rgba{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
                             static_cast<std::uint8_t>(x + y * width),
                             static_cast<std::uint8_t>(255 - x * 10 - y)});
    }
  }
  return texture;
}

void ExpectSamePixels(const Texture& expected, const Texture& actual) {
  // The sizes are asserted first so that the loops read only coordinates both textures have. A
  // failed assert returns from this helper only; the calling test carries on.
  ASSERT_EQ(expected.Width(), actual.Width());
  ASSERT_EQ(expected.Height(), actual.Height());
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      EXPECT_EQ(expected.GetPixel(x, y), actual.GetPixel(x, y)) << "at " << x << "," << y;
    }
  }
}

// The stb writer may deliver a file in several pieces, so each call appends to the vector passed
// as context.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), begin, begin + size);
}

TEST(ImageCodec, PngRoundTripKeepsPixelsAndSize) {
  const auto original = Pattern(5, 3);
  const std::vector<std::uint8_t> png = ImageCodec::EncodePng(*original);
  ASSERT_FALSE(png.empty());
  const auto decoded = ImageCodec::Decode(png);
  ASSERT_NE(decoded, nullptr);
  ExpectSamePixels(*original, *decoded);
}

TEST(ImageCodec, PngFileRowsRunTopDownAsImageFilesDo) {
  // Read the encoded file with stb directly: a texture's top row (highest y) must be the file's
  // first row. A round trip alone would not notice an encoder and decoder that both skip the flip.
  const auto original = Pattern(4, 3);
  const std::vector<std::uint8_t> png = ImageCodec::EncodePng(*original);
  int width = 0, height = 0, channels = 0;
  // The final 4 asks stb for RGBA whatever the file holds, which is why the index below steps four
  // bytes per pixel. The buffer belongs to the caller until stbi_image_free.
  stbi_uc* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height,
                                       &channels, 4);
  ASSERT_NE(raw, nullptr);
  ASSERT_EQ(width, 4);
  ASSERT_EQ(height, 3);
  for (int fileRow = 0; fileRow < height; ++fileRow) {
    for (int x = 0; x < width; ++x) {
      const stbi_uc* p = raw + (fileRow * width + x) * 4;
      // With height 3, file row 0 must match y = 2 and file row 2 must match y = 0.
      EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), original->GetPixel(x, height - 1 - fileRow))
          << "file row " << fileRow << " x " << x;
    }
  }
  stbi_image_free(raw);
}

TEST(ImageCodec, PngFileRoundTripLeavesOnlyTheFile) {
  testsupport::TempFolder folder;
  const auto original = Pattern(6, 2);
  const auto path = folder.Path() / "icon.png";
  ASSERT_TRUE(ImageCodec::EncodePngFile(*original, path));
  // An exact match of the listing also proves that no temporary file stays beside the picture.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"icon.png"});
  const auto decoded = ImageCodec::DecodeFile(path);
  ASSERT_NE(decoded, nullptr);
  ExpectSamePixels(*original, *decoded);
}

TEST(ImageCodec, DecodedPictureSetsTheTextureSize) {
  // The catalogue client makes a 300 x 300 icon first; the file's own size must win.
  const std::vector<std::uint8_t> png = ImageCodec::EncodePng(*Pattern(4, 2));
  Texture texture(300, 300);
  // The version has to grow when the content is replaced, so it is read before decoding.
  const std::uint64_t versionBefore = texture.Version();
  ASSERT_TRUE(ImageCodec::DecodeInto(texture, png));
  EXPECT_EQ(texture.Width(), 4);
  EXPECT_EQ(texture.Height(), 2);
  EXPECT_GT(texture.Version(), versionBefore);
  ExpectSamePixels(*Pattern(4, 2), texture);
}

TEST(ImageCodec, JpegDecodesWithItsSizeAndColoursTheRightWayUp) {
  // A 16 x 16 JPEG whose top half is red and bottom half blue, written top row first.
  constexpr int kSide = 16;
  // The vector starts zeroed, so green stays 0 and only red and blue need writing.
  std::vector<std::uint8_t> rgb(kSide * kSide * 3);
  for (int row = 0; row < kSide; ++row) {
    for (int x = 0; x < kSide; ++x) {
      std::uint8_t* p = &rgb[(row * kSide + x) * 3];
      p[0] = row < kSide / 2 ? 255 : 0;
      p[2] = row < kSide / 2 ? 0 : 255;
    }
  }
  std::vector<std::uint8_t> jpeg;
  ASSERT_TRUE(stbi_write_jpg_to_func(AppendBytes, &jpeg, kSide, kSide, 3, rgb.data(), 95));
  const auto decoded = ImageCodec::Decode(jpeg);
  ASSERT_NE(decoded, nullptr);
  ASSERT_EQ(decoded->Width(), kSide);
  ASSERT_EQ(decoded->Height(), kSide);
  // JPEG is lossy: judge the colour away from the edge between the halves.
  const Rgba top = decoded->GetPixel(3, kSide - 3);
  // The samples sit at y = 13 and y = 2, which are file rows 2 and 13, each well inside its half.
  // A missing flip would swap the two colours.
  const Rgba bottom = decoded->GetPixel(3, 2);
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 60);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 60);
  // JPEG carries no alpha, so decoded pixels must come out opaque.
  EXPECT_EQ(top.a, 255);
  EXPECT_EQ(bottom.a, 255);
}

// Sets the width or height field of a PNG's header (big-endian, at bytes 16 and 20).
std::vector<std::uint8_t> WithHeaderSize(std::vector<std::uint8_t> png, int width, int height) {
  // Both fields are written, highest byte first: the shifts run 24, 16, 8, 0, so a width of 8
  // becomes 0, 0, 0, 8. The header's checksum is not recomputed. The picture is taken by value, so
  // the caller's bytes stay intact.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(static_cast<unsigned>(width) >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(static_cast<unsigned>(height) >> (24 - 8 * i));
  }
  return png;
}

struct BadImageCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // Text that must appear both in the log and in the reason handed back to the caller.
  const char* logged;
};

TEST(ImageCodec, BadDataIsRefusedWithOneClearLineAndLeavesTheTextureAlone) {
  const std::vector<std::uint8_t> png = ImageCodec::EncodePng(*Pattern(8, 8));
  ASSERT_GT(png.size(), 40u);
  const std::string text = "<html>not found</html>";
  // A PNG signature is 8 bytes long, and the end chunk is 12: length, type and checksum of 4 bytes
  // each, with no data. Dropping the last 12 bytes therefore leaves the pixel data whole, and the
  // picture must still be refused. The size cases go one past MAX_SIDE in one direction at a time.
  const std::vector<BadImageCase> cases = {
      {"empty", {}, "no data"},
      {"text", std::vector<std::uint8_t>(text.begin(), text.end()), "not a readable image"},
      {"signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
       "not a readable image"},
      {"cut in the pixel data", std::vector<std::uint8_t>(png.begin(), png.begin() + 45),
       "damaged or truncated"},
      {"cut before the end chunk", std::vector<std::uint8_t>(png.begin(), png.end() - 12),
       "damaged or truncated"},
      {"too wide", WithHeaderSize(png, ImageCodec::MAX_SIDE + 1, 8), "outside"},
      {"too tall", WithHeaderSize(png, 8, ImageCodec::MAX_SIDE + 1), "outside"},
      {"zero wide", WithHeaderSize(png, 0, 8), ""},
  };
  for (const BadImageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case keeps the counts below from including lines of earlier cases.
    engine::LogCapture log;
    Texture texture(3, 2);
    // This marker pixel and the odd 3 x 2 size show whether a failed decode touched the texture.
    texture.SetPixel(1, 1, Rgba{9, 8, 7, 6});
    EXPECT_FALSE(ImageCodec::DecodeInto(texture, c.bytes));
    EXPECT_EQ(ImageCodec::Decode(c.bytes), nullptr);
    EXPECT_EQ(texture.Width(), 3);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_EQ(texture.GetPixel(1, 1), (Rgba{9, 8, 7, 6}));
    EXPECT_TRUE(log.Contains(c.logged));
    // One line comes from DecodeInto and one from Decode.
    EXPECT_EQ(log.Count("image decode failed"), 2u);
    // A caller that reports the failure itself gets the same reason and no extra line.
    std::string why;
    EXPECT_EQ(ImageCodec::Decode(c.bytes, &why), nullptr);
    EXPECT_NE(why.find(c.logged), std::string::npos) << why;
    // The total is still the two lines from before, so the call that took a reason string logged
    // nothing.
    EXPECT_EQ(log.Lines().size(), 2u);
  }
}

TEST(ImageCodec, MissingFileAndEmptyTextureFailCleanly) {
  testsupport::TempFolder folder;
  engine::LogCapture log;
  EXPECT_EQ(ImageCodec::DecodeFile(folder.Path() / "absent.png"), nullptr);
  // The message gives the bare file name directly after "cannot read", without the folder path.
  EXPECT_TRUE(log.Contains("cannot read absent.png"));

  const Texture empty(0, 0);
  // A texture without pixels encodes to no bytes, and the file variant must then fail without
  // creating an empty file.
  EXPECT_TRUE(ImageCodec::EncodePng(empty).empty());
  EXPECT_FALSE(ImageCodec::EncodePngFile(empty, folder.Path() / "empty.png"));
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(ImageCodec, PngFileIntoMissingFolderFailsWithoutLeavingParts) {
  testsupport::TempFolder folder;
  engine::LogCapture log;
  EXPECT_FALSE(ImageCodec::EncodePngFile(*Pattern(2, 2), folder.Path() / "no-such" / "a.png"));
  EXPECT_TRUE(log.Contains("PNG write failed"));
  // An empty listing shows that neither a partial file nor the missing folder itself was created.
  EXPECT_TRUE(folder.Entries().empty());
}

// A picture of one colour, as PNG bytes.
std::vector<std::uint8_t> FlatPng(int width, int height, Rgba colour) {
  auto texture = Texture::Create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      texture->SetPixel(x, y, colour);
  return ImageCodec::EncodePng(*texture);
}

// One picture size, the box it must fit into, and the size that should result.
struct FitCase {
  const char* name;
  int width, height;  // of the picture
  int fitWidth, fitHeight;
  int expectedWidth, expectedHeight;  // 0: refused
};

// The bound is on the decoded pixels' memory, whatever the shape; a side past MAX_SIDE is refused
// too. Everything within is scaled down to the box.
TEST(ImageCodec, DecodeToFitRefusesPicturesPastTheMemoryBoundAndScalesTheRestDownToTheBox) {
  const Rgba green{20, 200, 60, 255};
  constexpr std::uint64_t BOUND = std::uint64_t{1024} * 1024 * 4;
  const FitCase cases[] = {
      {"smaller stays", 50, 40, 300, 300, 50, 40},
      {"square scaled", 600, 600, 300, 300, 300, 300},
      {"wide keeps its shape", 800, 200, 300, 300, 300, 75},
      {"tall keeps its shape", 100, 1000, 300, 300, 30, 300},
      {"at the bound", 1024, 1024, 300, 300, 300, 300},
      {"at the bound, another shape", 4096, 256, 300, 300, 300, 19},
      {"a long strip", 8000, 8, 300, 300, 300, 1},
      {"past the bound", 1025, 1024, 300, 300, 0, 0},
      {"past the widest side", ImageCodec::MAX_SIDE + 1, 1, 300, 300, 0, 0},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string failure;
    const auto texture = ImageCodec::DecodeToFit(FlatPng(c.width, c.height, green), BOUND,
                                                 c.fitWidth, c.fitHeight, failure);
    if (c.expectedWidth == 0) {
      EXPECT_EQ(texture, nullptr);
      EXPECT_TRUE(failure.find("more than 4194304") != std::string::npos ||
                  failure.find("outside 1..8192") != std::string::npos)
          << failure;
      continue;
    }
    ASSERT_NE(texture, nullptr) << failure;
    EXPECT_EQ(texture->Width(), c.expectedWidth);
    EXPECT_EQ(texture->Height(), c.expectedHeight);
    EXPECT_EQ(texture->GetPixel(texture->Width() / 2, texture->Height() / 2), green);
  }
}

TEST(ImageCodec, ScalingAveragesColoursByTheirCoverage) {
  // Left column opaque red, right column fully transparent (black): one pixel of half cover.
  auto texture = Texture::Create(2, 2);
  for (int y = 0; y < 2; ++y) {
    texture->SetPixel(0, y, Rgba{255, 0, 0, 255});
    texture->SetPixel(1, y, Rgba{0, 0, 0, 0});
  }
  std::string failure;
  const auto scaled =
      ImageCodec::DecodeToFit(ImageCodec::EncodePng(*texture), 1 << 20, 1, 1, failure);
  ASSERT_NE(scaled, nullptr) << failure;
  ASSERT_EQ(scaled->Width(), 1);
  EXPECT_EQ(scaled->GetPixel(0, 0), (Rgba{255, 0, 0, 128})) << "no dark fringe from the clear part";
  // Rows keep their order: a picture with a red top and a blue bottom halves stays so.
  auto halves = Texture::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      halves->SetPixel(x, y, y >= 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255});
  const auto small =
      ImageCodec::DecodeToFit(ImageCodec::EncodePng(*halves), 1 << 20, 2, 2, failure);
  ASSERT_NE(small, nullptr) << failure;
  EXPECT_EQ(small->GetPixel(0, 1), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(small->GetPixel(0, 0), (Rgba{0, 0, 255, 255}));
}

}  // namespace
}  // namespace nettest
