#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/render/AlphaMask.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace enginetest {
namespace {

// An alpha for every pixel that no pattern of words or rows lines up with.
std::uint8_t AlphaAt(int x, int y) {
  return static_cast<std::uint8_t>((x * 37 + y * 101 + (x * y) % 7) & 0xFF);
}

TEST(AlphaMask, EveryPixelMatchesItsAlphaForAnyRectangleAndThreshold) {
  auto texture = engine::Texture::Create(150, 90);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 150; ++x)
      texture->SetPixel(x, y, {1, 2, 3, AlphaAt(x, y)});
  struct Case {
    engine::Rect rect;
    std::uint8_t threshold;
  };
  // Widths that are not whole words, rectangles reaching off each side of the texture, and a
  // threshold other than the half-opaque one.
  const Case cases[] = {{{0, 0, 150, 90}, 128},   {{3, 5, 67, 40}, 128}, {{-10, -4, 80, 30}, 128},
                        {{120, 70, 64, 33}, 128}, {{7, 1, 129, 88}, 60}, {{-3, 60, 200, 45}, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE("rect at " + std::to_string(c.rect.x) + "," + std::to_string(c.rect.y) +
                 " threshold " + std::to_string(c.threshold));
    auto mask = engine::AlphaMask::Cut(*texture, c.rect, c.threshold);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->Width(), static_cast<int>(c.rect.width));
    ASSERT_EQ(mask->Height(), static_cast<int>(c.rect.height));
    int wrong = 0;
    for (int y = 0; y < mask->Height(); ++y) {
      for (int x = 0; x < mask->Width(); ++x) {
        const int tx = static_cast<int>(c.rect.x) + x;
        const int ty = static_cast<int>(c.rect.y) + y;
        const bool inside = tx >= 0 && tx < 150 && ty >= 0 && ty < 90;
        const bool want = inside && AlphaAt(tx, ty) >= c.threshold;
        wrong += mask->Covers(x, y) != want;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(mask->Covers(-1, 0));
    EXPECT_FALSE(mask->Covers(0, mask->Height()));
  }
}

TEST(AlphaMask, MasksCutAfterThePixelsWentMatchTheOnesCutFromThePixels) {
  // Wider than two words a row, so rows start at every bit offset of the kept mask; the right
  // half opaque, so a part of it is opaque too.
  const auto paint = [] {
    auto t = engine::Texture::Create(150, 90);
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 150; ++x)
        t->SetPixel(x, y, {1, 2, 3, x >= 100 ? std::uint8_t{255} : AlphaAt(x, y)});
    return t;
  };
  const auto withPixels = paint();
  auto released = paint();
  released->SetReload([&](std::string&) { return paint(); });
  released->ReleasePixels();
  ASSERT_TRUE(released->IsReleased());
  ASSERT_NE(released->ReleasedMask(), nullptr);
  EXPECT_EQ(released->ReleasedMask()->ByteSize(), (150u * 90u + 63u) / 64u * 8u)
      << "a bit a pixel, 1/32 of the pixels' bytes";

  const engine::Rect rects[] = {{0, 0, 150, 90},   {3, 5, 67, 40},   {-10, -4, 80, 30},
                                {120, 70, 64, 33}, {101, 0, 49, 90}, {63, 1, 65, 88},
                                {-3, 60, 200, 45}, {149, 89, 1, 1},  {150, 0, 10, 10}};
  for (const engine::Rect& rect : rects) {
    SCOPED_TRACE("rect at " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " size " +
                 std::to_string(rect.width) + " x " + std::to_string(rect.height));
    const auto want = engine::AlphaMask::Cut(*withPixels, rect);
    const auto got = engine::AlphaMask::Cut(*released, rect);
    ASSERT_NE(want, nullptr);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->Width(), want->Width());
    ASSERT_EQ(got->Height(), want->Height());
    int wrong = 0;
    for (int y = 0; y < want->Height(); ++y)
      for (int x = 0; x < want->Width(); ++x)
        wrong += got->Covers(x, y) != want->Covers(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(got->ByteSize(), want->ByteSize()) << "opaque parts keep no bits either way";
  }
  EXPECT_EQ(engine::AlphaMask::Cut(*released, {0, 0, 150, 90}), released->ReleasedMask())
      << "the whole picture shares the kept mask";
  EXPECT_EQ(engine::AlphaMask::Cut(*released, {0, 0, 10, 10}, 60), nullptr)
      << "the kept mask knows only the default threshold";
}

TEST(AlphaMask, OpaqueKeepsNoBitsAndATextureWithoutPixelsHasNoMask) {
  auto opaque = engine::Texture::Create(100, 10);
  for (engine::Rgba& p : opaque->MutablePixels())
    p = {9, 9, 9, 255};
  auto mask = engine::AlphaMask::Cut(*opaque, {0, 0, 100, 10});
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->ByteSize(), 0u);
  EXPECT_TRUE(mask->Covers(99, 9));
  EXPECT_EQ(mask->DrawnCentre(), (engine::Vec2{50.0f, 5.0f}));

  opaque->Destroy();
  EXPECT_EQ(engine::AlphaMask::Cut(*opaque, {0, 0, 100, 10}), nullptr);
  // A sprite made then has no mask (presses count on its rectangle), and says so.
  EXPECT_EQ(engine::Sprite::Create(opaque, {0, 0, 100, 10}, {0.5f, 0.5f})->Mask(), nullptr);
}

TEST(AlphaMask, TheDrawnCentreLiesOnTheDrawing) {
  // A ring: its middle is clear, so the centre of the drawn area is the nearest drawn pixel.
  auto ring = engine::Texture::Create(40, 40);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const int dx = x - 20, dy = y - 20;
      const int r2 = dx * dx + dy * dy;
      ring->SetPixel(x, y, {0, 0, 0, static_cast<std::uint8_t>(r2 > 100 && r2 < 300 ? 255 : 0)});
    }
  }
  auto mask = engine::AlphaMask::Cut(*ring, {0, 0, 40, 40});
  ASSERT_NE(mask, nullptr);
  const engine::Vec2 c = mask->DrawnCentre();
  EXPECT_TRUE(mask->Covers(static_cast<int>(c.x), static_cast<int>(c.y)));
  EXPECT_NEAR((c - engine::Vec2{20.0f, 20.0f}).Length(), 10.5f, 1.0f);
}

}  // namespace
}  // namespace enginetest
