#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/AlphaMask.h"
#include "engine/render/Texture.h"

namespace {

using engine::Rgba;
using engine::Texture;

// A 6 x 4 texture whose pixel (x, y) reads {x, y, 0, 255}.
std::shared_ptr<Texture> Ramp() {
  // Width and height differ so that swapped axes cannot go unnoticed. Later tests rely on the
  // size: 6 x 4 is 24 pixels, or 96 bytes.
  auto t = Texture::Create(6, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x)
      t->SetPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
  }
  return t;
}

TEST(Texture, CutCopiesABlockWhollyInsideAndRefusesEveryOtherBlock) {
  const auto source = Ramp();
  // The block covers x 2 to 4 and y 1 to 2, so its first pixel reads {2, 1} and its last, (2, 1),
  // reads {4, 2}.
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
  // The first two blocks start inside but end past the edge: 4 + 3 is 7 of 6 columns, 3 + 2 is 5
  // of 4 rows. With INT_MAX a plain x + w could wrap to a negative number and pass as inside.
  // INT_MIN + INT_MAX is -1, which does not overflow and lies below the width, so only a check of
  // x itself refuses that block.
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
  // The source has only columns 3, 4 and 5 left to give, so the target's fourth column stays
  // transparent.
  EXPECT_EQ(target.GetPixel(3, 0), (Rgba{}));
  // The two results differ on purpose: a block with no part inside the source is a failure, while
  // a good block that lands wholly outside the target still counts as success.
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

// Ramp() as a picture from a file: its reload makes the ramp anew and counts the reloads.
struct Sourced {
  std::shared_ptr<Texture> texture = Ramp();
  std::shared_ptr<int> reloads = std::make_shared<int>(0);
  Sourced() {
    // The failure test searches the log for this name.
    texture->name = "ramp.png";
    // The counter is captured by value as a shared pointer, so the callback does not depend on
    // this struct and works the same from copies of the texture and from blocks cut out of it.
    texture->SetReload([reloads = reloads](std::string&) {
      ++*reloads;
      return Ramp();
    });
  }
};

// Copies the pixels into a list of its own, which still holds them for comparison after the
// texture has released its buffer.
std::vector<Rgba> PixelsOf(const Texture& texture) {
  return {texture.Pixels().begin(), texture.Pixels().end()};
}

TEST(Texture, ReleasedPixelsGoAndComeBackFromTheReloadWhileSizeNameAndVersionStay) {
  Sourced picture;
  Texture& t = *picture.texture;
  const std::vector<Rgba> before = PixelsOf(t);
  const std::uint64_t version = t.Version();
  ASSERT_TRUE(t.CanRelease());

  t.ReleasePixels();
  EXPECT_TRUE(t.IsReleased());
  EXPECT_FALSE(t.CanRelease());
  EXPECT_EQ(t.Width(), 6);
  EXPECT_EQ(t.Height(), 4);
  EXPECT_EQ(t.name, "ramp.png");
  EXPECT_EQ(t.Version(), version) << "the backend's copy is still the current one";
  EXPECT_TRUE(t.Pixels().empty());
  EXPECT_EQ(t.ByteSize(), 0u);
  EXPECT_EQ(t.GetPixel(2, 1), (Rgba{})) << "reads see no pixels";
  EXPECT_NE(t.ReleasedMask(), nullptr);
  // Neither the release nor the reads above may run the reload; the count moves only once
  // RestorePixels is called.
  EXPECT_EQ(*picture.reloads, 0);

  ASSERT_TRUE(t.RestorePixels());
  EXPECT_EQ(*picture.reloads, 1);
  EXPECT_FALSE(t.IsReleased());
  EXPECT_EQ(t.ReleasedMask(), nullptr);
  EXPECT_EQ(PixelsOf(t), before);
  EXPECT_TRUE(t.CanRelease()) << "still the file's pixels: they may go again";

  // A copy of a released texture shares the way back rather than holding pixels.
  t.ReleasePixels();
  Texture copy = t;
  EXPECT_TRUE(copy.IsReleased());
  ASSERT_TRUE(copy.RestorePixels());
  EXPECT_EQ(PixelsOf(copy), before);
  // Restoring the copy must not bring back the original's pixels: the two share the reload, not
  // the released state.
  EXPECT_TRUE(t.IsReleased());
}

// A reload can go wrong in three ways: a null result with the reason in its string argument, a
// picture of another size, or an exception. Each must end as a false return and a log entry naming
// the texture, with the exception kept inside RestorePixels.
TEST(Texture, AReloadThatFailsOrChangesSizeLogsAndLeavesTheTextureReleased) {
  struct Case {
    const char* what;
    Texture::Reload reload;
    const char* logged;
  };
  const Case cases[] = {
      {"fails",
       [](std::string& failure) {
         failure = "cannot read ramp.png";
         return std::shared_ptr<Texture>();
       },
       "cannot read ramp.png"},
      {"gives another size", [](std::string&) { return Texture::Create(3, 3); }, "3 x 3"},
      {"throws",
       [](std::string&) -> std::shared_ptr<Texture> { throw std::runtime_error("disk gone"); },
       "disk gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sourced picture;
    picture.texture->ReleasePixels();
    // The working reload stays in place until the pixels are gone, because a release needs one;
    // the failing reload is swapped in afterwards.
    picture.texture->SetReload(c.reload);
    engine::LogCapture log;
    EXPECT_FALSE(picture.texture->RestorePixels());
    EXPECT_EQ(log.Count("ramp.png"), 1u);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(picture.texture->IsReleased());
    EXPECT_TRUE(picture.texture->Pixels().empty());
    EXPECT_EQ(picture.texture->Width(), 6);
  }
}

TEST(Texture, ChangesInCodeKeepThePixelsForGoodAndBringReleasedOnesBackFirst) {
  const std::vector<Rgba> one(24, Rgba{1, 1, 1, 255});
  const auto ramp = Ramp();
  struct Case {
    const char* what;
    std::function<void(Texture&)> change;
    // The pixel (2, 1) after the change: a ramp pixel when the change left it alone.
    Rgba at21;
  };
  const Case cases[] = {
      {"SetPixel",
       [](Texture& t) {
         t.SetPixel(0, 0, {7, 7, 7, 7});
       },
       {2, 1, 0, 255}},
      {"SetPixels", [&](Texture& t) { EXPECT_TRUE(t.SetPixels(one)); }, {1, 1, 1, 255}},
      {"MutablePixels",
       [](Texture& t) {
         t.MutablePixels()[0] = {7, 7, 7, 7};
       },
       {2, 1, 0, 255}},
      {"CopyPixels into it",
       [&](Texture& t) { EXPECT_TRUE(t.CopyPixels(*ramp, 0, 0, 1, 1, 5, 3)); },
       {2, 1, 0, 255}},
      {"Replace",
       [](Texture& t) {
         Texture::PixelBuffer p(static_cast<Rgba*>(std::calloc(24, sizeof(Rgba))));
         EXPECT_TRUE(t.Replace(6, 4, std::move(p)));
       },
       {0, 0, 0, 0}},
      {"LoadTopDown",
       [](Texture& t) { t.LoadTopDown(6, 4, std::vector<std::uint8_t>(96, 3)); },
       {3, 3, 3, 3}},
  };
  for (const bool releasedFirst : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (releasedFirst ? " on released pixels" : ""));
      Sourced picture;
      Texture& t = *picture.texture;
      if (releasedFirst)
        t.ReleasePixels();
      c.change(t);
      EXPECT_FALSE(t.IsReleased());
      EXPECT_EQ(t.GetPixel(2, 1), c.at21);
      EXPECT_FALSE(t.CanRelease()) << "the file no longer makes these pixels";
      t.ReleasePixels();
      EXPECT_FALSE(t.IsReleased());
      EXPECT_EQ(t.GetPixel(2, 1), c.at21);
    }
  }
}

TEST(Texture, TexturesMadeInCodeNeverRelease) {
  const auto created = Ramp();
  const auto adopted =
      Texture::Adopt(2, 2, Texture::PixelBuffer(static_cast<Rgba*>(std::calloc(4, sizeof(Rgba)))));
  const auto cut = Texture::Cut(*created, 1, 1, 2, 2);
  const Texture copy = *created;
  Sourced picture;
  // Without its reload, even a named picture has no way back and must keep its pixels.
  picture.texture->SetReload(nullptr);
  for (Texture* t : {created.get(), adopted.get(), cut.get(), const_cast<Texture*>(&copy),
                     picture.texture.get()}) {
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->CanRelease());
    t->ReleasePixels();
    EXPECT_FALSE(t->IsReleased());
    EXPECT_FALSE(t->Pixels().empty());
  }
}

TEST(Texture, ABlockCutFromAFilesPictureComesBackAsThatBlock) {
  Sourced picture;
  const auto block = Texture::Cut(*picture.texture, 2, 1, 3, 2);
  ASSERT_NE(block, nullptr);
  const std::vector<Rgba> before = PixelsOf(*block);
  // The block inherits a way back from its picture: reload the whole, then cut the same block
  // again.
  ASSERT_TRUE(block->CanRelease());
  block->ReleasePixels();
  ASSERT_TRUE(block->RestorePixels());
  EXPECT_EQ(PixelsOf(*block), before);

  // Cutting from released pixels reloads the picture for the cut.
  picture.texture->ReleasePixels();
  const auto later = Texture::Cut(*picture.texture, 2, 1, 3, 2);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(PixelsOf(*later), before);
  EXPECT_TRUE(picture.texture->IsReleased());
  EXPECT_TRUE(later->CanRelease());
}

TEST(Texture, BlocksOfOnePictureComingBackTogetherReloadItOnce) {
  Sourced picture;
  std::vector<std::shared_ptr<Texture>> blocks;
  // Gives three blocks, at x 0, 2 and 4, which together cover the picture.
  for (int x = 0; x < 6; x += 2)
    blocks.push_back(Texture::Cut(*picture.texture, x, 0, 2, 4));
  const auto restoreAll = [&] {
    // All blocks are released before the first is restored, so none can lean on another's pixels.
    for (const auto& block : blocks)
      block->ReleasePixels();
    for (const auto& block : blocks)
      ASSERT_TRUE(block->RestorePixels());
  };
  // The counts add up over the test: three blocks alone make 3, the batch adds one for 4, and
  // three more after it make 7.
  restoreAll();
  EXPECT_EQ(*picture.reloads, 3) << "alone, each block reloads the picture";
  {
    const Texture::ReloadBatch batch;
    // A batch inside another must be allowed and must not cause a second reload.
    const Texture::ReloadBatch nested;
    restoreAll();
  }
  EXPECT_EQ(*picture.reloads, 4) << "in a batch, once for all";
  // The third block starts at x 4, so its pixel (1, 3) is the picture's (5, 3).
  EXPECT_EQ(blocks[2]->GetPixel(1, 3), (Rgba{5, 3, 0, 255}));
  restoreAll();
  EXPECT_EQ(*picture.reloads, 7) << "the batch holds nothing once gone";
}

}  // namespace
