#include <gtest/gtest.h>

#include <climits>

#include "engine/render/Texture.h"

namespace {

using engine::Rgba;
using engine::Texture;

// A 6 x 4 texture whose pixel (x, y) reads {x, y, 0, 255}.
std::shared_ptr<Texture> Ramp() {
  auto t = Texture::Create(6, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x)
      t->SetPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
  }
  return t;
}

TEST(Texture, CutCopiesABlockWhollyInsideAndRefusesEveryOtherBlock) {
  const auto source = Ramp();
  const auto cut = Texture::Cut(*source, 2, 1, 3, 2);
  ASSERT_NE(cut, nullptr);
  ASSERT_EQ(cut->Width(), 3);
  ASSERT_EQ(cut->Height(), 2);
  EXPECT_EQ(cut->GetPixel(0, 0), (Rgba{2, 1, 0, 255}));
  EXPECT_EQ(cut->GetPixel(2, 1), (Rgba{4, 2, 0, 255}));
  EXPECT_NE(Texture::Cut(*source, 0, 0, 6, 4), nullptr) << "the whole texture is inside";

  struct Case {
    int x, y, w, h;
  };
  const Case refused[] = {{4, 0, 3, 1},
                          {0, 3, 1, 2},
                          {-1, 0, 2, 2},
                          {0, 0, 0, 2},
                          {0, 0, 2, -1},
                          {INT_MAX, 0, 2, 1},
                          {2, 0, INT_MAX, 1},
                          {0, 1, 1, INT_MAX},
                          {INT_MIN, 0, INT_MAX, 1},
                          {0, 0, INT_MAX, INT_MAX}};
  for (const Case& c : refused) {
    EXPECT_EQ(Texture::Cut(*source, c.x, c.y, c.w, c.h), nullptr)
        << c.x << "," << c.y << " " << c.w << " x " << c.h;
  }
}

TEST(Texture, CopyPixelsClipsBlocksNearTheIntRangeWithoutWrapping) {
  const auto source = Ramp();
  Texture target(4, 4);
  // x + w overflows int: only the part inside the source may be copied, from x 3 on.
  EXPECT_TRUE(target.CopyPixels(*source, 3, 0, INT_MAX, 1, 0, 0));
  EXPECT_EQ(target.GetPixel(0, 0), (Rgba{3, 0, 0, 255}));
  EXPECT_EQ(target.GetPixel(2, 0), (Rgba{5, 0, 0, 255}));
  EXPECT_EQ(target.GetPixel(3, 0), (Rgba{}));
  EXPECT_FALSE(target.CopyPixels(*source, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0));
  EXPECT_TRUE(target.CopyPixels(*source, 0, 0, 2, 2, INT_MAX, INT_MAX)) << "lands outside";
}

TEST(Texture, CopiesKeepTheirOwnPixelsAndNewTexturesAreTransparent) {
  const auto source = Ramp();
  Texture copy = *source;
  copy.SetPixel(0, 0, {9, 9, 9, 9});
  EXPECT_EQ(source->GetPixel(0, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(copy.GetPixel(5, 3), (Rgba{5, 3, 0, 255}));
  EXPECT_EQ(Texture(3, 3).GetPixel(1, 1), (Rgba{}));
}

}  // namespace
