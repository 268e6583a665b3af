// Pictures from files in a window keep their pixels on the drawing side only: the SDL backend lets
// ours go once it holds them, and gets them back from the file when its copy is lost. These tests
// pin the dummy video driver and the software renderer, as the other pixel tests do.

#include <SDL.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/io/ImageCodec.h"
#include "engine/render/SpriteHitTest.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/render/sdl/SdlWindow.h"

namespace rendertest {
namespace {

namespace fs = std::filesystem;
using engine::Vec2;

// A ring between radius 20 and 45 around the middle of a 100 x 100 picture, its colour changing
// row by row, see-through inside and outside it.
std::shared_ptr<engine::Texture> Ring() {
  auto ring = engine::Texture::Create(100, 100);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const float d = std::hypot(static_cast<float>(x) - 49.5f, static_cast<float>(y) - 49.5f);
      if (d >= 20.0f && d <= 45.0f) {
        ring->SetPixel(
            x, y,
            {static_cast<std::uint8_t>(2 * y), 80, static_cast<std::uint8_t>(250 - 2 * y), 255});
      }
    }
  }
  ring->Apply();
  return ring;
}

class ReleasedPixelsTest : public SceneFixture {
 protected:
  void SetUp() override {
    // Before SDL starts: the tests must not depend on a display being present.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SceneFixture::SetUp();
    folder_ = fs::temp_directory_path() / ("bossdash-released-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    auto created =
        engine::SdlWindow::Create(engine, {.width = 1280,
                                           .height = 720,
                                           .driver = engine::VideoDriver::Dummy,
                                           .renderer = engine::RendererKind::Software,
                                           .visibility = engine::WindowVisibility::Hidden});
    ASSERT_NE(created, nullptr);
    window_ = created.get();
    UseNewBackend();
    engine.Add(std::move(created));
    camera_ = &AddCamera();
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void UseNewBackend() {
    auto backend = window_->CreateBackend();
    backend_ = backend.get();
    engine.Get<engine::Renderer>().SetBackend(std::move(backend));
  }

  // The ring written as a PNG file and decoded from it, as the game loads its pictures.
  std::shared_ptr<engine::Texture> RingFromFile() {
    const fs::path file = folder_ / "ring.png";
    EXPECT_TRUE(engine::ImageCodec::EncodePngFile(*Ring(), file));
    auto texture = engine::ImageCodec::DecodeFile(file);
    EXPECT_NE(texture, nullptr);
    return texture;
  }

  engine::Texture Frame() {
    engine.Step(1.0 / 60);
    engine::Texture picture(0, 0);
    EXPECT_TRUE(backend_->Capture(engine.Get<engine::Renderer>().LastFrame(), picture));
    return picture;
  }

  static void PushRenderEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
  }

  // Pixels of the two frames that differ at all.
  static int Differences(const engine::Texture& a, const engine::Texture& b) {
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    int differ = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        differ += !(a.GetPixel(x, y) == b.GetPixel(x, y));
    return differ;
  }

  // The screen pixels of `world`'s ring colour that are drawn.
  int RingPixelsAround(const engine::Texture& frame, engine::Vec3 world) const {
    const Vec2 centre = camera_->WorldToScreen(world);
    const int half = static_cast<int>(0.5f * camera_->PixelsPerUnit());
    int drawn = 0;
    for (int y = -half; y < half; ++y) {
      for (int x = -half; x < half; ++x) {
        const engine::Rgba p =
            frame.GetPixel(static_cast<int>(centre.x) + x, static_cast<int>(centre.y) + y);
        drawn += p.g > 60 && p.g < 100 && (p.r > 120 || p.b > 120);
      }
    }
    return drawn;
  }

  fs::path folder_;
  engine::SdlWindow* window_ = nullptr;
  engine::SdlRenderBackend* backend_ = nullptr;
  engine::Camera* camera_ = nullptr;
};

TEST_F(ReleasedPixelsTest, APictureFromAFileLetsItsPixelsGoAndStillTakesPressesOnlyOnItsRing) {
  auto fromFile = RingFromFile();
  auto madeInCode = Ring();
  AddSprite("FromFile", engine::Sprite::FromTexture(fromFile), {-2, 0, 0});
  AddSprite("MadeInCode", engine::Sprite::FromTexture(madeInCode), {2, 0, 0});
  const engine::Texture frame = Frame();
  EXPECT_TRUE(fromFile->IsReleased());
  EXPECT_TRUE(fromFile->Pixels().empty());
  EXPECT_FALSE(madeInCode->IsReleased()) << "pictures made in code keep their pixels";
  EXPECT_FALSE(madeInCode->Pixels().empty());
  // Both drawn all the same.
  EXPECT_GT(RingPixelsAround(frame, {-2, 0, 0}), 1000);
  EXPECT_EQ(RingPixelsAround(frame, {-2, 0, 0}), RingPixelsAround(frame, {2, 0, 0}));

  // Points from each sprite's centre, in world units (1 unit is 100 picture pixels).
  struct Case {
    Vec2 offset;
    bool hit;
  };
  const Case cases[] = {{{0.0f, 0.0f}, false},    {{0.1f, 0.1f}, false},   {{0.33f, 0.0f}, true},
                        {{0.0f, -0.4f}, true},    {{-0.22f, 0.22f}, true}, {{0.45f, 0.45f}, false},
                        {{-0.48f, -0.1f}, false}, {{0.0f, 0.47f}, false}};
  const engine::SpriteHitTest hits(engine);
  for (const float centreX : {-2.0f, 2.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("at " + std::to_string(centreX + c.offset.x) + "," + std::to_string(c.offset.y));
      std::vector<engine::SceneObject*> found;
      hits.ObjectsAt({centreX + c.offset.x, c.offset.y}, found);
      EXPECT_EQ(found.size(), c.hit ? 1u : 0u);
    }
  }
}

TEST_F(ReleasedPixelsTest, LostUploadsAreMadeAgainFromTheFileAndDrawTheSamePixels) {
  auto fromFile = RingFromFile();
  AddSprite("FromFile", engine::Sprite::FromTexture(fromFile), {-2, 0, 0});
  AddSprite("MadeInCode", engine::Sprite::FromTexture(Ring()), {2, 0, 0});
  const engine::Texture before = Frame();
  ASSERT_TRUE(fromFile->IsReleased());

  struct Case {
    const char* what;
    std::function<void()> lose;
  };
  const Case cases[] = {
      {"the render device was reset", [] { PushRenderEvent(SDL_RENDER_DEVICE_RESET); }},
      {"the render targets were reset", [] { PushRenderEvent(SDL_RENDER_TARGETS_RESET); }},
      {"another backend draws", [this] { UseNewBackend(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.lose();
    // Counted from here: a new backend counts from 0.
    const std::uint64_t uploads = backend_->UploadCount();
    const engine::Texture after = Frame();
    EXPECT_EQ(backend_->UploadCount() - uploads, 2u) << "both pictures are uploaded again";
    EXPECT_EQ(Differences(before, after), 0);
    EXPECT_TRUE(fromFile->IsReleased()) << "let go again once uploaded";
    Frame();
    EXPECT_EQ(backend_->UploadCount() - uploads, 2u) << "and only once";
  }
}

TEST_F(ReleasedPixelsTest, AFileThatNoLongerDecodesIsToldOnceAndItsPictureDrawsNothing) {
  auto fromFile = RingFromFile();
  AddSprite("FromFile", engine::Sprite::FromTexture(fromFile), {-2, 0, 0});
  AddSprite("MadeInCode", engine::Sprite::FromTexture(Ring()), {2, 0, 0});
  ASSERT_GT(RingPixelsAround(Frame(), {-2, 0, 0}), 1000);

  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
  };
  const Case cases[] = {
      {"the file is gone", [](const fs::path& file) { fs::remove(file); }},
      {"the file is no picture", [](const fs::path& file) { std::ofstream(file) << "not a png"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil(folder_ / "ring.png");
    engine::LogCapture log;
    PushRenderEvent(SDL_RENDER_DEVICE_RESET);
    Frame();
    const engine::Texture frame = Frame();
    EXPECT_EQ(log.Count("cannot get its pixels back"), 1u);
    EXPECT_TRUE(log.Contains("ring.png"));
    EXPECT_EQ(RingPixelsAround(frame, {-2, 0, 0}), 0);
    EXPECT_GT(RingPixelsAround(frame, {2, 0, 0}), 1000) << "the rest of the frame draws on";
  }

  // Once the file is back, the next loss of the uploads brings the picture back too.
  ASSERT_TRUE(engine::ImageCodec::EncodePngFile(*Ring(), folder_ / "ring.png"));
  PushRenderEvent(SDL_RENDER_DEVICE_RESET);
  EXPECT_GT(RingPixelsAround(Frame(), {-2, 0, 0}), 1000);
}

TEST_F(ReleasedPixelsTest, ANewScenesPicturesDoNotPileOnTheUploadsOfTheLastOnes) {
  engine::SceneObject& shown = AddSprite("Shown", engine::Sprite::FromTexture(Ring()), {0, 0, 0});
  AddSprite("Stays", engine::Sprite::FromTexture(Ring()), {2, 0, 0});
  Frame();
  ASSERT_EQ(backend_->CachedTextureCount(), 2u);
  // The first picture goes and another comes in its place, as when one scene follows another.
  shown.GetComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::FromTexture(Ring());
  Frame();
  EXPECT_EQ(backend_->CachedTextureCount(), 2u) << "the dead picture's upload went first";
  // Frames without new pictures leave the uploads alone.
  Frame();
  EXPECT_EQ(backend_->CachedTextureCount(), 2u);
}

TEST_F(ReleasedPixelsTest, TallPicturesUploadInBandsWithEveryRowInItsPlace) {
  // 7 stripes of 100 rows, 200 pixels wide: more pixels than one band of an upload holds.
  const engine::Rgba stripes[] = {{255, 0, 0, 255},    {0, 255, 0, 255},   {0, 0, 255, 255},
                                  {255, 255, 0, 255},  {0, 255, 255, 255}, {255, 0, 255, 255},
                                  {255, 255, 255, 255}};
  auto tall = engine::Texture::Create(200, 700);
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 200; ++x)
      tall->SetPixel(x, y, stripes[y / 100]);
  tall->Apply();
  // At one picture pixel a screen pixel: 360 pixels from the middle to the top edge.
  camera_->orthographicSize = 3.6f;
  AddSprite("Tall", engine::Sprite::FromTexture(tall), {0, 0, 0});
  const engine::Texture frame = Frame();
  const Vec2 bottom = camera_->WorldToScreen({0, -3.5f, 0});
  for (int stripe = 0; stripe < 7; ++stripe) {
    SCOPED_TRACE("stripe " + std::to_string(stripe));
    const int y = static_cast<int>(bottom.y) + stripe * 100 + 50;
    EXPECT_EQ(frame.GetPixel(static_cast<int>(bottom.x), y), stripes[stripe]);
  }
}

}  // namespace
}  // namespace rendertest
