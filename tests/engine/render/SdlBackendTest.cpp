// Pixel tests of the SDL backend. They pin the dummy video driver and the software renderer, so
// they draw the same pixels with and without a display.

#include <SDL.h>
#include <stb_image.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "RenderFixture.h"
#include "engine/core/ButtonInput.h"
#include "engine/core/Pointer.h"
#include "engine/render/sdl/FontLocator.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/render/sdl/SdlWindow.h"

namespace rendertest {
namespace {

using engine::Vec2;

// Sky blue, the default clear colour.
constexpr engine::Rgba kSky{0xBF, 0xE6, 0xFF, 255};

// Compares red, green and blue separately and ignores alpha, so a translucent and an opaque pixel
// of the same colour count as equal. With the default tolerance of 8, a red of 191 matches 199 but
// not 200.
bool Near(engine::Rgba a, engine::Rgba b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Feeds hand-built draw items to the renderer next to the scene's sprites. The items are copied
// out on each call and stay until a test replaces them, so several frames can show the same
// overlay. The tests register the address of a local object, so they must call RemoveSource before
// it goes out of scope.
class TextSource final : public engine::DrawSource {
 public:
  void AppendDrawItems(engine::DrawList& list) override {
    for (const auto& item : items)
      list.items.push_back(item);
  }
  std::vector<engine::DrawItem> items;
};

// Runs each test against a real SDL window that is hidden. SetUp opens the window, a test then
// adds sprites or pushes SDL events, and Frame or engine.Step carries them through the engine.
class SdlBackendTest : public SceneFixture {
 protected:
  void SetUp() override {
    // Before SDL starts: the tests must not depend on a display being present.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SceneFixture::SetUp();
    OpenWindow(1280, 720);
  }

  // Creates the window, takes its backend, then hands the window to the engine and the backend to
  // the renderer. A failed ASSERT leaves only this function, but because it is called from SetUp,
  // gtest then skips the test body and the null pointers are not used.
  void OpenWindow(int w, int h) {
    auto created =
        engine::SdlWindow::Create(engine, {.width = w,
                                           .height = h,
                                           .driver = engine::VideoDriver::Dummy,
                                           .renderer = engine::RendererKind::Software,
                                           .visibility = engine::WindowVisibility::Hidden});
    ASSERT_NE(created, nullptr);
    // The backend has to be made while `created` still holds the window, because the move into the
    // engine below empties it.
    auto backend = created->CreateBackend();
    // The raw pointer is taken before the move for the same reason. The tests need it for Capture
    // and the cache counters.
    backend_ = backend.get();
    window_ = &engine.Add(std::move(created));
    engine.Get<engine::Renderer>().SetBackend(std::move(backend));
  }

  // Draws one frame and reads it back, bottom row first, so (x, y) are screen pixels y up.
  engine::Texture Frame() {
    // The step handles the queued SDL events and draws, so events pushed before a call to Frame
    // are already visible in the picture it returns.
    engine.Step(1.0 / 60);
    // The 0 x 0 size is only a starting value, as Capture sizes the texture to the whole window,
    // bars included.
    engine::Texture picture(0, 0);
    // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(backend_->Capture(engine.Get<engine::Renderer>().LastFrame(), picture));
    return picture;
  }

  // Counts the pixels of an area that are near a colour. The area is in screen pixels with y up
  // and excludes its far edges: {200, 300, 700, 120} covers x 200 to 899 and y 300 to 419. The
  // area must lie inside the picture, since the loop does not clip it.
  static int CountNear(const engine::Texture& picture, engine::Rect area, engine::Rgba colour,
                       int tolerance = 60) {
    int count = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
      for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
        if (Near(picture.GetPixel(x, y), colour, tolerance))
          ++count;
      }
    }
    return count;
  }

  // Neither pointer owns its object. They are set by OpenWindow and stay valid only while the
  // engine keeps the window and the renderer keeps the backend.
  engine::SdlWindow* window_ = nullptr;
  engine::SdlRenderBackend* backend_ = nullptr;
};

TEST_F(SdlBackendTest, WindowUsesTheDummyDriverSoftwareRendererAndItsSize) {
  EXPECT_TRUE(window_->UsesDummyDriver());
  EXPECT_TRUE(window_->UsesSoftwareRenderer());
  EXPECT_EQ(window_->Pacing(), engine::PacingMode::Sleep);
  // SDL itself is asked about vsync, to confirm the pacing reported above: when the loop paces
  // itself by sleeping, presenting must not wait for the display as well.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window_->NativeRenderer(), &info);
  EXPECT_EQ(info.flags & SDL_RENDERER_PRESENTVSYNC, 0u);
  EXPECT_EQ(engine.ScreenSize(), (Vec2{1280, 720}));
  EXPECT_EQ(backend_->Size(), (Vec2{1280, 720}));
}

// The camera stands at x = 1 and not at the origin, so a backend that ignored the camera's
// position would draw all three sprites in the wrong place. They share one two-coloured texture,
// which makes a mirrored or turned picture tell itself apart from a plain one.
TEST_F(SdlBackendTest, MirroredAndRotatedSpritesLandWhereTheCameraPutsThem) {
  engine::Camera& camera = AddCamera({1, 0, -10});
  auto texture = SplitTexture(80, 40, kRed, kBlue);
  auto sprite = engine::Sprite::FromTexture(texture);
  engine::SceneObject& mirrored = AddSprite("Mirrored", sprite, {-3, 1, 0});
  mirrored.GetComponent<engine::SpriteRenderer>()->flipX = true;
  engine::SceneObject& turned = AddSprite("Turned", sprite, {3, -1, 0});
  turned.GetTransform().SetLocalEulerAngles({0, 0, 90});
  AddSprite("Plain", sprite, {0, 3, 0});

  const engine::Texture picture = Frame();
  const Vec2 m = camera.WorldToScreen({-3, 1, 0});
  const Vec2 t = camera.WorldToScreen({3, -1, 0});
  const Vec2 p = camera.WorldToScreen({0, 3, 0});
  // The sprite is 0.8 x 0.4 units: half its length and half its thickness on screen.
  const float halfLength = 0.4f * camera.PixelsPerUnit();
  const float halfThickness = 0.2f * camera.PixelsPerUnit();
  // Reads the pixel at an offset from a sprite's centre, with positive dy pointing up the screen.
  auto at = [&](Vec2 centre, float dx, float dy) {
    return picture.GetPixel(static_cast<int>(centre.x + dx), static_cast<int>(centre.y + dy));
  };
  // In world units `in` is 0.2, the middle of one coloured half, and `out` is 0.52, past the
  // sprite's end at 0.4. Sampling away from the edges keeps rounding to whole pixels from changing
  // the result.
  const float in = halfLength * 0.5f;
  const float out = halfLength * 1.3f;
  // Unmirrored: red on the left. Mirrored: blue on the left.
  EXPECT_TRUE(Near(at(p, -in, 0), kRed));
  EXPECT_TRUE(Near(at(p, in, 0), kBlue));
  EXPECT_TRUE(Near(at(m, -in, 0), kBlue));
  EXPECT_TRUE(Near(at(m, in, 0), kRed));
  EXPECT_TRUE(Near(at(m, -out, 0), kSky));
  // 0.3 units above the centre is outside the sprite's half thickness of 0.2.
  EXPECT_TRUE(Near(at(m, 0, halfThickness * 1.5f), kSky));
  // A quarter turn counter-clockwise stands the sprite up: its left end (red) at the bottom.
  EXPECT_TRUE(Near(at(t, 0, -in), kRed));
  EXPECT_TRUE(Near(at(t, 0, in), kBlue));
  // 0.3 units to the side would still be on the sprite if it had not been turned, since its half
  // length is 0.4. Sky here proves that the thin side now lies across.
  EXPECT_TRUE(Near(at(t, halfThickness * 1.5f, 0), kSky));
  EXPECT_TRUE(Near(at(t, 0, out), kSky));
  // The reverse check: 0.36 units up is on the sprite only because its long side stands upright.
  EXPECT_TRUE(Near(at(t, 0, halfLength * 0.9f), kBlue));
}

// Follows the upload counter through sharing, an edit without Apply, Apply and a new texture. The
// counter only grows, while the cached count falls again when a texture is released.
TEST_F(SdlBackendTest, TexturesUploadOnceAndAgainOnlyWhenTheirVersionChanges) {
  auto texture = SolidTexture(16, 16, kRed);
  engine::SceneObject& object = AddSprite("S", engine::Sprite::FromTexture(texture), {0, 0, 0});
  AddSprite("SameTexture", engine::Sprite::FromTexture(texture), {1, 0, 0});
  Frame();
  Frame();
  // Two sprites over two frames share one upload, so the cache goes by texture and not by sprite
  // or frame.
  EXPECT_EQ(backend_->UploadCount(), 1u);
  EXPECT_TRUE(Near(Frame().GetPixel(640, 360), kRed));

  // Pixels changed without Apply are not drawn yet.
  for (auto& px : texture->MutablePixels())
    px = kGreen;
  EXPECT_TRUE(Near(Frame().GetPixel(640, 360), kRed));
  EXPECT_EQ(backend_->UploadCount(), 1u);
  texture->Apply();
  EXPECT_TRUE(Near(Frame().GetPixel(640, 360), kGreen));
  // Apply is what makes the new pixels count: the next frame uploads them once more, replacing the
  // red ones on screen.
  EXPECT_EQ(backend_->UploadCount(), 2u);

  // A dead texture's upload is freed.
  object.GetComponent<engine::SpriteRenderer>()->sprite =
      engine::Sprite::FromTexture(SolidTexture(8, 8, kYellow));
  Frame();
  // The three uploads are red, the same texture again in green, and yellow. Two textures stay
  // cached, because the second sprite still draws the green one.
  EXPECT_EQ(backend_->UploadCount(), 3u);
  EXPECT_EQ(backend_->CachedTextureCount(), 2u);
  // The sprite held the last reference to the yellow texture, so dropping it lets the texture die.
  // The green one must survive the release, as it is still in use.
  object.GetComponent<engine::SpriteRenderer>()->sprite.reset();
  Frame();
  backend_->ReleaseDeadTextures();
  EXPECT_EQ(backend_->CachedTextureCount(), 1u);
}

// A loader uploads a scene's pictures while its bar runs: the frame that first draws one uploads
// nothing more, and the uploads of textures gone with the scene before go first.
TEST_F(SdlBackendTest, ATextureUploadedAheadIsDrawnWithoutAnotherUpload) {
  auto gone = SolidTexture(8, 8, kYellow);
  EXPECT_TRUE(backend_->UploadAhead(gone));
  // A frame with a new upload of its own, then the old scene's texture goes.
  AddSprite("Shown", engine::Sprite::FromTexture(SolidTexture(4, 4, kBlue)), {-3, 0, 0});
  Frame();
  gone.reset();
  auto texture = SolidTexture(16, 16, kRed);
  EXPECT_TRUE(backend_->UploadAhead(texture));
  EXPECT_EQ(backend_->CachedTextureCount(), 2u) << "the dead texture's upload stayed";
  EXPECT_FALSE(backend_->UploadAhead(texture)) << "held as it is: nothing to upload";
  AddSprite("S", engine::Sprite::FromTexture(texture), {0, 0, 0});
  EXPECT_TRUE(Near(Frame().GetPixel(640, 360), kRed));
  EXPECT_EQ(backend_->UploadCount(), 3u);

  for (auto& px : texture->MutablePixels())
    px = kGreen;
  texture->Apply();
  EXPECT_TRUE(backend_->UploadAhead(texture)) << "a new version is uploaded again";
  EXPECT_TRUE(Near(Frame().GetPixel(640, 360), kGreen));
  EXPECT_EQ(backend_->UploadCount(), 4u);
}

// Checks three things in one picture: a clip rectangle on a quad that would otherwise fill the
// screen, a turned quad without a clip, and a sprite tinted by its colour.
TEST_F(SdlBackendTest, ColourModulatesAndClipRectsCut) {
  TextSource overlay;
  engine::DrawQuad quad;  // solid: no texture
  // Quads are placed by their centre, so this one covers the full 1280 x 720 screen and only its
  // clip limits it.
  quad.position = {640, 360};
  quad.size = {1280, 720};
  quad.color = engine::Color{0, 1, 0, 1};
  // The clip keeps x 100 to 299 and y 100 to 149. Of the points read below, (150, 120) is inside,
  // (90, 120) is left of it and (150, 160) is above it.
  overlay.items.push_back({quad, engine::Rect{100, 100, 200, 50}});
  engine::DrawQuad turned;
  turned.position = {1000, 500};
  turned.size = {100, 20};
  // Turned, the 100 x 20 quad spans x 990 to 1010 and y 450 to 550. So (1000, 540) is yellow,
  // while (1040, 500), which the unturned quad would cover, shows the sky.
  turned.rotationDegrees = 90;
  turned.color = engine::Color{1, 1, 0, 1};
  overlay.items.push_back({turned, std::nullopt});
  engine.Get<engine::Renderer>().AddSource(&overlay);
  // White times the tint gives the tint itself, so a pixel that comes out red shows that the
  // sprite's colour reached the backend.
  auto white = SolidTexture(10, 10, {255, 255, 255, 255});
  AddSprite("Tinted", engine::Sprite::FromTexture(white), {-5, 3, 0})
      .GetComponent<engine::SpriteRenderer>()
      ->color = engine::Color{1, 0, 0, 1};

  const engine::Texture picture = Frame();
  EXPECT_TRUE(Near(picture.GetPixel(150, 120), kGreen));
  EXPECT_TRUE(Near(picture.GetPixel(90, 120), kSky));
  EXPECT_TRUE(Near(picture.GetPixel(150, 160), kSky));
  EXPECT_TRUE(Near(picture.GetPixel(1000, 540), kYellow));  // turned upright
  EXPECT_TRUE(Near(picture.GetPixel(1040, 500), kSky));
  const Vec2 tinted = engine.Get<engine::Renderer>().MainView().WorldToScreen({-5, 3});
  EXPECT_TRUE(Near(picture.GetPixel(static_cast<int>(tinted.x), static_cast<int>(tinted.y)), kRed));
  engine.Get<engine::Renderer>().RemoveSource(&overlay);
}

// Opaque fills (the clear colour, solid quads) are written without blending; whatever is drawn
// after them translucently must still blend with what is under it.
TEST_F(SdlBackendTest, TranslucentQuadsBlendOverOpaqueFillsAndTheClearColour) {
  // The green square spans 100 to 300 on both axes. The veil spans x 200 to 600 and y 150 to 250,
  // so (150, 150) is plain green, (250, 200) is veil over green and (500, 200) is veil over sky.
  TextSource overlay;
  engine::DrawQuad solid;
  solid.position = {200, 200};
  solid.size = {200, 200};
  solid.color = engine::Color{0, 1, 0, 1};
  engine::DrawQuad veil;  // half over the green square, half over the sky
  veil.position = {400, 200};
  veil.size = {400, 100};
  veil.color = engine::Color{1, 0, 0, 0.5f};
  // The opaque quad is queued first so that the veil is drawn over it.
  overlay.items.push_back({solid, std::nullopt});
  overlay.items.push_back({veil, std::nullopt});
  engine.Get<engine::Renderer>().AddSource(&overlay);
  const engine::Texture picture = Frame();
  engine.Get<engine::Renderer>().RemoveSource(&overlay);
  EXPECT_TRUE(Near(picture.GetPixel(150, 150), kGreen));
  // At an alpha of 0.5 blending is the average of both colours. Red over green gives (127, 127,
  // 0), and red over the sky gives (223, 115, 127).
  const auto half = [](int a, int b) { return static_cast<unsigned char>((a + b) / 2); };
  EXPECT_TRUE(Near(picture.GetPixel(250, 200), {half(255, 0), half(0, 255), 0, 255}))
      << "over the green square";
  EXPECT_TRUE(
      Near(picture.GetPixel(500, 200), {half(255, kSky.r), half(0, kSky.g), half(0, kSky.b), 255}))
      << "over the clear colour";
}

// A picture with no transparent pixel is copied without blending when nothing makes it see-through:
// the same pixels as blending gives. Whatever could show what is under it still blends: a
// transparent pixel, a translucent colour, the corners around a turned copy.
TEST_F(SdlBackendTest, OpaquePicturesReplaceWhatIsUnderThemOnlyWhereBlendingWould) {
  // A gradient, so a copy that changed any pixel would show.
  auto opaque = engine::Texture::Create(40, 40);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x)
      opaque->SetPixel(x, y,
                       {static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 6),
                        static_cast<std::uint8_t>(255 - x * 3), 255});
  }
  opaque->Apply();
  // The same with its lower left pixel transparent, which is drawn blended.
  auto holed = std::make_shared<engine::Texture>(*opaque);
  holed->SetPixel(0, 0, {0, 0, 0, 0});
  holed->Apply();

  TextSource overlay;
  engine::DrawQuad ground;  // green under everything
  ground.position = {640, 360};
  ground.size = {1280, 720};
  ground.color = engine::Color{0, 1, 0, 1};
  overlay.items.push_back({ground, std::nullopt});
  auto quad = [](std::shared_ptr<engine::Texture> texture, Vec2 position, float alpha,
                 float degrees = 0.0f) {
    engine::DrawQuad q;
    q.texture = std::move(texture);
    q.position = position;
    q.size = {200, 200};  // scaled five times: a source pixel is a 5 x 5 block
    q.color = engine::Color{1, 1, 1, alpha};
    q.rotationDegrees = degrees;
    return q;
  };
  overlay.items.push_back({quad(opaque, {200, 200}, 1.0f), std::nullopt});
  overlay.items.push_back({quad(holed, {500, 200}, 1.0f), std::nullopt});
  overlay.items.push_back({quad(opaque, {800, 200}, 0.5f), std::nullopt});
  overlay.items.push_back({quad(opaque, {1100, 200}, 1.0f, 45.0f), std::nullopt});
  engine.Get<engine::Renderer>().AddSource(&overlay);
  const engine::Texture picture = Frame();
  engine.Get<engine::Renderer>().RemoveSource(&overlay);

  // Pixel for pixel the same as the blended copy, but for the hole.
  int differing = 0;
  for (int y = 105; y < 295; ++y) {
    for (int x = 105; x < 295; ++x)
      differing += picture.GetPixel(x, y) != picture.GetPixel(x + 300, y);
  }
  EXPECT_EQ(differing, 0);
  const engine::Rgba expected{0, 0, 255, 255};  // the gradient's lower left pixel
  EXPECT_EQ(picture.GetPixel(102, 102), expected);
  struct Case {
    const char* what;
    int x, y;
    engine::Rgba colour;
  };
  const Case cases[] = {
      {"the transparent pixel shows the ground", 402, 102, kGreen},
      {"a translucent copy lets the ground through", 702, 102, {0, 128, 128, 255}},
      {"a turned copy's corner shows the ground", 1002, 102, kGreen},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(picture.GetPixel(c.x, c.y), c.colour, 4)) << c.what;

  // A picture that gains a transparent pixel is blended from its next upload on.
  opaque->SetPixel(0, 0, {0, 0, 0, 0});
  opaque->Apply();
  engine.Get<engine::Renderer>().AddSource(&overlay);
  const engine::Texture after = Frame();
  engine.Get<engine::Renderer>().RemoveSource(&overlay);
  EXPECT_EQ(after.GetPixel(102, 102), kGreen);
}

// The software renderer scales a block drawn at the same size again once, into a copy drawn at its
// own size. The copy holds the pixels the scaled copy picks: an opaque picture, and one with
// transparent edges running off the screen, come out the same pixel for pixel; blended wholly on
// screen, edge pixels may round a step or two apart.
TEST_F(SdlBackendTest, ABlockDrawnScaledAgainComesFromACopyScaledOnceWithTheSamePixels) {
  auto gradient = engine::Texture::Create(40, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x)
      gradient->SetPixel(x, y,
                         {static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 8),
                          static_cast<std::uint8_t>(200 - x), 255});
  }
  gradient->Apply();
  // A red disc fading out at its rim, transparent around it.
  auto disc = engine::Texture::Create(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const float d = std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f);
      const float alpha = std::clamp((15.0f - d) / 4.0f, 0.0f, 1.0f);
      disc->SetPixel(x, y, {255, 40, 0, static_cast<std::uint8_t>(std::lround(alpha * 255))});
    }
  }
  disc->Apply();

  auto quad = [](std::shared_ptr<engine::Texture> texture, Vec2 corner, Vec2 size) {
    engine::DrawQuad q;
    q.texture = std::move(texture);
    q.pivot = {0, 0};
    q.position = corner;  // fractions where cutting the size and cutting the far edge differ
    q.size = size;
    return q;
  };
  engine::DrawList list;
  list.clearColor = engine::Color{0.2f, 0.5f, 0.3f, 1};
  list.items.push_back({quad(gradient, {100.7f, 100.6f}, {123.6f, 77.7f}), std::nullopt});
  list.items.push_back({quad(disc, {-40.3f, 300.8f}, {101.4f, 99.6f}), std::nullopt});
  engine::DrawList onScreen = list;
  onScreen.items.push_back({quad(disc, {600.6f, 300.3f}, {77.3f, 83.8f}), std::nullopt});

  engine::Texture scaled(0, 0), fromCopies(0, 0);
  ASSERT_TRUE(backend_->Capture(list, scaled));
  EXPECT_EQ(backend_->ScaledCopyCount(), 0u) << "a size drawn once gets no copy";
  ASSERT_TRUE(backend_->Capture(list, fromCopies));
  EXPECT_EQ(backend_->ScaledCopyCount(), 2u);
  int differing = 0;
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x)
      differing += scaled.GetPixel(x, y) != fromCopies.GetPixel(x, y);
  }
  EXPECT_EQ(differing, 0);

  ASSERT_TRUE(backend_->Capture(onScreen, scaled));
  ASSERT_TRUE(backend_->Capture(onScreen, fromCopies));
  EXPECT_EQ(backend_->ScaledCopyCount(), 3u);
  int largest = 0;
  for (int y = 290; y < 400; ++y) {
    for (int x = 590; x < 690; ++x) {
      const engine::Rgba a = scaled.GetPixel(x, y);
      const engine::Rgba b = fromCopies.GetPixel(x, y);
      largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
  }
  EXPECT_LE(largest, 2);

  // New pixels are drawn from the next upload on, not the copy of the old ones.
  for (auto& p : gradient->MutablePixels())
    p = kYellow;
  gradient->Apply();
  ASSERT_TRUE(backend_->Capture(list, fromCopies));
  ASSERT_TRUE(backend_->Capture(list, fromCopies));
  EXPECT_EQ(fromCopies.GetPixel(160, 140), kYellow);

  // A size that changes every frame gets none; copies not drawn for a while go.
  for (int i = 0; i < 3; ++i) {
    engine::DrawList growing;
    growing.items.push_back({quad(disc, {800, 300}, {50.0f + 10.0f * i, 50}), std::nullopt});
    ASSERT_TRUE(backend_->Capture(growing, scaled));
  }
  EXPECT_EQ(backend_->ScaledCopyCount(), 3u);
  for (int i = 0; i < 130; ++i)
    backend_->BeginFrame();
  backend_->ReleaseDeadTextures();
  EXPECT_EQ(backend_->ScaledCopyCount(), 0u);
}

// One picture drawn at several sizes at once (a street's tiles) keeps a copy for each from frame to
// frame instead of making them again; the copies of a small picture stay within their bound.
TEST_F(SdlBackendTest, ScaledCopiesOfOnePictureAreKeptPerSizeWithinABound) {
  auto tiles = SolidTexture(320, 100, kBlue);
  engine::DrawList street;
  for (int i = 0; i < 6; ++i) {
    engine::DrawQuad tile;
    tile.texture = tiles;
    tile.source = {static_cast<float>(i * 20), 0, 100, 100};
    tile.position = {100.0f + 200.0f * i, 300};
    tile.size = {72.0f + 4.0f * i, 72};
    street.items.push_back({tile, std::nullopt});
  }
  engine::Texture picture(0, 0);
  for (int frame = 0; frame < 3; ++frame) {
    backend_->BeginFrame();
    ASSERT_TRUE(backend_->Capture(street, picture));
  }
  EXPECT_EQ(backend_->ScaledCopyCount(), 6u);

  // 16 x 16 pixels may have 256 x 256 of copies: one of 200 x 200, not a second of 200 x 150.
  auto small = SolidTexture(16, 16, kRed);
  engine::DrawList grown;
  for (const Vec2 size : {Vec2{200, 200}, Vec2{200, 150}}) {
    engine::DrawQuad q;
    q.texture = small;
    q.position = {640, 360};
    q.size = size;
    grown.items.push_back({q, std::nullopt});
  }
  for (int frame = 0; frame < 3; ++frame) {
    backend_->BeginFrame();
    ASSERT_TRUE(backend_->Capture(grown, picture));
  }
  EXPECT_EQ(backend_->ScaledCopyCount(), 6u + 1u);
  EXPECT_EQ(picture.GetPixel(640, 360), kRed);
}

// Under the last picture that replaces the whole screen nothing is drawn, not even the clear
// colour. A picture that misses a column of whole pixels, lets anything through or has a hole is
// drawn over the rest as usual. Each frame follows an all-green one, which shows wherever a frame
// left pixels undrawn.
TEST_F(SdlBackendTest, WhatAPictureOverTheWholeScreenHidesIsNotDrawnAndTheRestIs) {
  auto blue = SolidTexture(64, 36, kBlue);
  auto holed = SolidTexture(64, 36, kBlue);
  holed->SetPixel(0, 35, {0, 0, 0, 0});  // the top left corner
  holed->Apply();
  const engine::Rgba sky{51, 128, 204, 255};
  struct Case {
    const char* what;
    std::shared_ptr<engine::Texture> texture;  // null: a solid blue fill
    float left, width, alpha;
    int probeX, probeY;  // screen pixels, y up
    engine::Rgba expected;
  };
  const Case cases[] = {
      {"a picture over all of it", blue, 0.0f, 1280.0f, 1.0f, 640, 360, kBlue},
      {"a fill over all of it", nullptr, 0.0f, 1280.0f, 1.0f, 640, 360, kBlue},
      {"a left edge cut to the first column", blue, -0.4f, 1280.2f, 1.0f, 0, 360, kBlue},
      {"one column short at the left", blue, 1.0f, 1279.0f, 1.0f, 0, 200, sky},
      {"a right edge cut short of the last column", blue, 0.6f, 1279.5f, 1.0f, 1279, 360, sky},
      {"see-through", blue, 0.0f, 1280.0f, 0.5f, 200, 200, {26, 64, 230, 255}},
      {"a transparent pixel", holed, 0.0f, 1280.0f, 1.0f, 5, 715, kRed},
  };
  for (const Case& c : cases) {
    engine::DrawList green;
    green.clearColor = engine::Color{0, 1, 0, 1};
    engine::Texture picture(0, 0);
    ASSERT_TRUE(backend_->Capture(green, picture));

    engine::DrawList list;
    list.clearColor = engine::Color{0.2f, 0.5f, 0.8f, 1};
    engine::DrawQuad red;  // the upper left quarter
    red.position = {0, 360};
    red.pivot = {0, 0};
    red.size = {640, 360};
    red.color = engine::Color{1, 0, 0, 1};
    list.items.push_back({red, std::nullopt});
    engine::DrawQuad cover;
    cover.texture = c.texture;
    cover.pivot = {0, 0};
    cover.position = {c.left, 0};
    cover.size = {c.width, 720};
    cover.color = c.texture ? engine::Color{1, 1, 1, c.alpha} : engine::Color{0, 0, 1, c.alpha};
    list.items.push_back({cover, std::nullopt});
    ASSERT_TRUE(backend_->Capture(list, picture));
    EXPECT_TRUE(Near(picture.GetPixel(c.probeX, c.probeY), c.expected, 3)) << c.what;
    if (c.alpha < 1.0f) {
      EXPECT_TRUE(Near(picture.GetPixel(200, 600), {128, 0, 128, 255}, 3)) << c.what;
    }
  }
}

// A translucent fill over the whole picture straight on the clear colour (the loading overlay once
// the scene under it has gone) is drawn as one opaque colour: the very pixels blending it over the
// clear colour gives, and what is drawn over it still blends over the dim.
TEST_F(SdlBackendTest, ADimStraightOnTheClearColourGivesThePixelsBlendingItWould) {
  struct Case {
    const char* what;
    engine::Color clear, dim;
  };
  const Case cases[] = {
      {"the loading overlay's dim", engine::Color::Hex(0xBFE6FF),
       engine::Color::Hex(0x1E1E28, 0.6f)},
      {"almost clear", engine::Color{0.2f, 0.5f, 0.8f, 1}, engine::Color{1, 0, 0, 0.01f}},
      {"almost opaque", engine::Color{0.9f, 0.1f, 0.3f, 1}, engine::Color{0, 0.7f, 1, 0.99f}},
      {"half over black", engine::Color{0, 0, 0, 1}, engine::Color{1, 1, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    engine::DrawQuad dim;
    dim.pivot = {0, 0};
    dim.position = {-0.3f, 0};
    dim.size = {1280.6f, 720};
    dim.color = c.dim;
    engine::DrawQuad veil;  // translucent, over part of the dim
    veil.position = {640, 360};
    veil.size = {300, 100};
    veil.color = engine::Color{0, 1, 0, 0.5f};

    engine::DrawList straight;
    straight.clearColor = c.clear;
    straight.items.push_back({dim, std::nullopt});
    straight.items.push_back({veil, std::nullopt});
    engine::Texture folded(0, 0);
    ASSERT_TRUE(backend_->Capture(straight, folded));

    // The same picture with the clear colour drawn as an opaque fill first, so the dim is blended
    // over it pixel by pixel.
    engine::DrawList blended = straight;
    blended.clearColor = engine::Color{1, 0, 1, 1};
    engine::DrawQuad ground = dim;
    ground.color = c.clear;
    blended.items.insert(blended.items.begin(), {ground, std::nullopt});
    engine::Texture reference(0, 0);
    ASSERT_TRUE(backend_->Capture(blended, reference));

    ASSERT_EQ(folded.Width(), reference.Width());
    int differing = 0;
    for (int y = 0; y < reference.Height(); y += 7) {
      for (int x = 0; x < reference.Width(); x += 7)
        differing += folded.GetPixel(x, y) != reference.GetPixel(x, y);
    }
    EXPECT_EQ(differing, 0) << c.what;
    EXPECT_NE(folded.GetPixel(640, 360), folded.GetPixel(100, 100)) << c.what << ": the veil shows";
  }
}

TEST_F(SdlBackendTest, TextDrawsLatinAndChineseGlyphsInsideItsRectangle) {
  // Without a face for Chinese the glyph checks below would mean nothing, so the test stops here.
  ASSERT_TRUE(engine::FontLocator::CjkFace().has_value());
  const engine::Rect rect{200, 300, 700, 120};
  // With CountNear's tolerance of 60 this ink takes in red values up to 90. The sky's red is 191,
  // so the background is not counted as ink.
  const engine::Rgba ink{0x1E, 0x1E, 0x28, 255};
  TextSource overlay;
  engine.Get<engine::Renderer>().AddSource(&overlay);
  auto draw = [&](const std::string& text) {
    engine::DrawText item;
    item.text = text;
    item.rect = rect;
    item.fontSize = 48;
    item.color = engine::Color::Hex(0x1E1E28);
    item.align = engine::TextAlign::MiddleLeft;
    // Replaces the list and does not add to it, so each picture holds one text only.
    overlay.items = {{item, std::nullopt}};
    return Frame();
  };

  const engine::Texture full = draw("最高分 Best 12m");
  const engine::Texture latin = draw("Best 12m");
  const int fullInk = CountNear(full, rect, ink);
  const int latinInk = CountNear(latin, rect, ink);
  EXPECT_GT(latinInk, 200);
  EXPECT_GT(fullInk, latinInk + 300);  // three Chinese glyphs add ink
  // The strips below and above the rectangle, y 0 to 299 and y 420 to 719, must hold no ink at
  // all.
  EXPECT_EQ(CountNear(full, {0, 0, 1280, rect.y}, ink), 0);
  EXPECT_EQ(CountNear(full, {0, rect.y + rect.height, 1280, 720 - rect.y - rect.height}, ink), 0);

  // Real glyphs differ from one another; a font without them would draw the same box twice.
  const engine::Texture most = draw("最");
  const engine::Texture high = draw("高");
  int differing = 0;
  // Only the left 100 columns of the rectangle are compared, because the text is aligned left and
  // one glyph at size 48 fits in them.
  for (int y = 300; y < 420; ++y) {
    for (int x = 200; x < 300; ++x) {
      if (!Near(most.GetPixel(x, y), high.GetPixel(x, y), 40))
        ++differing;
    }
  }
  EXPECT_GT(differing, 100);
  EXPECT_GT(backend_->CachedTextLineCount(), 0u);
  engine.Get<engine::Renderer>().RemoveSource(&overlay);
}

TEST_F(SdlBackendTest, TextWrapsAndAlignsInItsRectangle) {
  // Sky and white are close in green and blue, and only red tells them apart, by 64. The counts
  // below therefore use a tolerance of 30.
  const engine::Rgba ink{255, 255, 255, 255};
  TextSource overlay;
  engine.Get<engine::Renderer>().AddSource(&overlay);
  engine::DrawText item;
  item.text = "Tap fast to lift the dumbbells";
  // The rectangle spans x 100 to 359 and y 100 to 499. With y up, its top is at 500, so the first
  // line of text is looked for in y 455 to 499 and the second in y 405 to 449.
  item.rect = {100, 100, 260, 400};
  item.fontSize = 40;
  item.color = engine::Color::White();
  item.align = engine::TextAlign::UpperRight;
  overlay.items = {{item, std::nullopt}};
  const engine::Texture wrapped = Frame();
  // Upper: the lines hang from the rectangle's top, nothing in its lower half.
  EXPECT_EQ(CountNear(wrapped, {100, 100, 260, 200}, ink, 30), 0);
  // Wrapped: two lines of ink, and nothing overflowing the rectangle on either side.
  EXPECT_GT(CountNear(wrapped, {100, 455, 260, 45}, ink, 30), 50);
  EXPECT_GT(CountNear(wrapped, {100, 405, 260, 45}, ink, 30), 50);
  EXPECT_EQ(CountNear(wrapped, {0, 0, 100, 720}, ink, 30), 0);
  EXPECT_EQ(CountNear(wrapped, {360, 0, 920, 720}, ink, 30), 0);
  // Right-aligned: both lines end near the right edge.
  EXPECT_GT(CountNear(wrapped, {340, 405, 20, 95}, ink, 30), 20);
  engine.Get<engine::Renderer>().RemoveSource(&overlay);
}

TEST_F(SdlBackendTest, ScreenshotIsAValidPngOfTheFrame) {
  AddSprite("S", engine::Sprite::FromTexture(SolidTexture(100, 100, kRed)), {0, 0, 0});
  engine.Step(1.0 / 60);
  // The process id in the name keeps test processes that run at the same time from overwriting
  // each other's picture.
  const auto path = std::filesystem::temp_directory_path() /
                    ("bossdash-render-shot-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(engine.Get<engine::Renderer>().SaveScreenshot(path));
  int w = 0, h = 0, channels = 0;
  // The 4 makes stb_image return four bytes per pixel whatever the file holds; `channels` receives
  // the file's own count, so it must not be used to step through the data.
  unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // PNG rows come top first, unlike the picture from Capture, so y counts down here. Pixel (10,
  // 10) starts at byte (10 * 1280 + 10) * 4 = 51240.
  auto pixel = [&](int x, int yDown) {
    const unsigned char* p = pixels + (static_cast<std::size_t>(yDown) * w + x) * 4;
    return engine::Rgba{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(Near(pixel(640, 360), kRed));
  EXPECT_TRUE(Near(pixel(10, 10), kSky));
  stbi_image_free(pixels);
  std::filesystem::remove(path);

  engine::LogCapture log;
  // The folder does not exist, so the file cannot be written. The failure has to come back as
  // false with a log line.
  EXPECT_FALSE(engine.Get<engine::Renderer>().SaveScreenshot(
      std::filesystem::temp_directory_path() / "no-such-folder-bossdash" / "shot.png"));
  EXPECT_TRUE(log.Contains("Screenshot failed"));
}

// SDL counts y down from the top and the engine counts it up from the bottom, so a press at y = 20
// in a window 720 high arrives at 700.
TEST_F(SdlBackendTest, MouseEventsBecomeThePointerWithYUp) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 20;
  SDL_PushEvent(&down);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(engine.GetPointer().PressedThisFrame());
  EXPECT_EQ(engine.GetPointer().Position(), (Vec2{100, 700}));

  // The copy keeps the button and y = 20. Only x moves, with no motion event in between, so the
  // new position must come from the release itself.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.x = 300;
  SDL_PushEvent(&up);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(engine.GetPointer().ReleasedThisFrame());
  EXPECT_EQ(engine.GetPointer().Position(), (Vec2{300, 700}));
}

TEST_F(SdlBackendTest, FingersDriveThePointerOneAtATime) {
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is ignored
  engine.Step(1.0 / 60);
  EXPECT_TRUE(engine.GetPointer().IsHeld());
  EXPECT_EQ(engine.GetPointer().Position(), (Vec2{320, 540}));
  // Lifting the finger that was ignored must not release the pointer, which still belongs to
  // finger 7.
  finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(engine.GetPointer().IsHeld());
  finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(engine.GetPointer().IsHeld());
  // The lift carries its own position, and the pointer ends there: half of each side is (640,
  // 360).
  EXPECT_EQ(engine.GetPointer().Position(), (Vec2{640, 360}));
}

TEST_F(SdlBackendTest, MinimiseSuspendsRestoreResumesAndQuitIsRequested) {
  auto windowEvent = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  };
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // The events are polled directly, without a frame, so the effect on the window and the engine is
  // seen by itself.
  window_->PollEvents();
  EXPECT_TRUE(window_->IsMinimized());
  EXPECT_TRUE(engine.IsSuspended());
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  // A timeout of 0 keeps the test from blocking. The restore event must not get lost in the wait:
  // it has to have taken effect once PollEvents returns.
  window_->WaitForEvent(0);
  window_->PollEvents();
  EXPECT_FALSE(window_->IsMinimized());
  EXPECT_FALSE(engine.IsSuspended());

  // A restore after a suspension the window did not cause leaves it in place.
  engine.Suspend(true);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  window_->PollEvents();
  EXPECT_TRUE(engine.IsSuspended());
  // Lifts the suspension set by hand, so that the quit event below is handled by an engine that is
  // running normally.
  engine.Suspend(false);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(engine.QuitRequested());
}

// At rest the window shows what it showed: a frame whose list is the one on screen is neither
// drawn nor presented, until something on it changes or the window's picture may be gone.
TEST_F(SdlBackendTest, AFrameLikeTheOneShownIsNeitherDrawnNorPresentedAgain) {
  auto texture = SolidTexture(16, 16, kRed);
  engine::SceneObject& object = AddSprite("S", engine::Sprite::FromTexture(texture), {0, 0, 0});
  engine.Step(1.0 / 60);
  EXPECT_TRUE(backend_->PresentedLastFrame());
  engine.Step(1.0 / 60);
  EXPECT_FALSE(backend_->PresentedLastFrame()) << "nothing changed";
  // A screenshot draws its frame whatever the window shows.
  EXPECT_TRUE(Near(Frame().GetPixel(640, 360), kRed));

  object.GetTransform().SetPosition({1, 0, 0});
  engine.Step(1.0 / 60);
  EXPECT_TRUE(backend_->PresentedLastFrame()) << "the sprite moved";
  engine.Step(1.0 / 60);
  EXPECT_FALSE(backend_->PresentedLastFrame());

  // The same texture with new pixels is a new picture.
  for (auto& px : texture->MutablePixels())
    px = kGreen;
  texture->Apply();
  engine.Step(1.0 / 60);
  EXPECT_TRUE(backend_->PresentedLastFrame()) << "the texture's pixels changed";

  // Uncovered, the window's picture may be gone.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&exposed);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(backend_->PresentedLastFrame()) << "drawn again after an expose";
  engine.Step(1.0 / 60);
  EXPECT_FALSE(backend_->PresentedLastFrame());
  backend_->UploadsLost();
  engine.Step(1.0 / 60);
  EXPECT_TRUE(backend_->PresentedLastFrame()) << "drawn again once the uploads were lost";
}

// A window of another shape than 4:3 to 16:9 shows the game boxed in its middle: the engine's
// screen is the box, presses are mapped into it, and the bars are black.
class SquareWindowTest : public SdlBackendTest {
 protected:
  // Calls SceneFixture::SetUp and skips the direct parent's SetUp, which would open a 1280 x 720
  // window first.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SceneFixture::SetUp();
    OpenWindow(1000, 1000);
  }
};

// A width of 1000 at 4:3 gives a box 750 high, which leaves bars of (1000 - 750) / 2 = 125 pixels.
// A press 20 pixels under the top of the box is therefore at 750 - 20 = 730 in the engine's
// coordinates.
TEST_F(SquareWindowTest, LetterboxesTheGameAndMapsTheMouseIntoIt) {
  EXPECT_EQ(engine.ScreenSize(), (Vec2{1000, 750}));
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 125 + 20;  // 20 pixels under the top of the box
  SDL_PushEvent(&down);
  const engine::Texture picture = Frame();
  EXPECT_EQ(engine.GetPointer().Position(), (Vec2{100, 730}));
  // The capture covers the whole window and not just the box, which is why the bars can be checked
  // in it.
  ASSERT_EQ(picture.Width(), 1000);
  ASSERT_EQ(picture.Height(), 1000);
  const engine::Rgba black{0, 0, 0, 255};
  // The box starts at y = 125 and ends at 875. The three areas stop 5 pixels short of those edges,
  // and every pixel of both bars must be black.
  EXPECT_EQ(CountNear(picture, {0, 0, 1000, 120}, black, 4), 1000 * 120) << "bottom bar";
  EXPECT_EQ(CountNear(picture, {0, 880, 1000, 120}, black, 4), 1000 * 120) << "top bar";
  EXPECT_EQ(CountNear(picture, {0, 130, 1000, 740}, black, 4), 0) << "the game's own picture";
}

// Windows between the two shapes are used whole; 1920 x 1200 is 1.6 and stays as it is. Narrower
// ones get 4:3 with bars above and below: 720 x 1280 gives a height of 540 at y = (1280 - 540) / 2
// = 370. Wider ones get 16:9 with bars at the sides: 2560 x 720 gives a width of 1280 at x = 640.
TEST(WindowContentTest, KeepsShapesFromFourByThreeToSixteenByNine) {
  struct Case {
    int w, h;
    engine::SdlWindow::ContentRect expected;
  } cases[] = {{1280, 720, {0, 0, 1280, 720}},    {1024, 768, {0, 0, 1024, 768}},
               {1000, 1000, {0, 125, 1000, 750}}, {2560, 720, {640, 0, 1280, 720}},
               {1920, 1200, {0, 0, 1920, 1200}},  {720, 1280, {0, 370, 720, 540}}};
  for (const Case& c : cases) {
    const auto r = engine::SdlWindow::FitContent(c.w, c.h);
    EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.width, c.expected.width) << c.w << "x" << c.h;
    EXPECT_EQ(r.height, c.expected.height) << c.w << "x" << c.h;
  }
}

TEST_F(SdlBackendTest, KeysAndControllerButtonsReachTheEngineByName) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  // SDL copies the event into its queue, so the same struct can be changed and pushed again
  // further down.
  SDL_PushEvent(&key);
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_UP;
  SDL_PushEvent(&pad);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(engine.GetKeyboard().WentDown("space"));
  EXPECT_TRUE(engine.GetGamepad().WentDown("dpup"));
  // Auto-repeat is no new press; the key stays held until it comes up.
  key.key.repeat = 1;
  SDL_PushEvent(&key);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(engine.GetKeyboard().WentDown("space"));
  EXPECT_TRUE(engine.GetKeyboard().IsHeld("space"));
  key.type = SDL_KEYUP;
  key.key.repeat = 0;
  SDL_PushEvent(&key);
  pad.type = SDL_CONTROLLERBUTTONUP;
  SDL_PushEvent(&pad);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(engine.GetKeyboard().WentUp("space"));
  EXPECT_FALSE(engine.GetKeyboard().IsHeld("space"));
  EXPECT_TRUE(engine.GetGamepad().WentUp("dpup"));
}

// Minimised or hidden is the phone's background; out of focus the game only waits, without being
// sent there.
TEST_F(SdlBackendTest, MinimisingOrHidingIsTheBackgroundLosingTheFocusOnlyStopsTheGame) {
  auto window = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  };
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(engine.IsSuspended()) << "another window is no trip to the background";
  EXPECT_FALSE(engine.IsFocused());
  EXPECT_TRUE(engine.IsAway());
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(engine.IsSuspended()) << "minimised";
  EXPECT_TRUE(engine.IsFocused());
  EXPECT_TRUE(engine.IsAway()) << "still minimised";
  window(SDL_WINDOWEVENT_RESTORED);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(engine.IsSuspended());
  EXPECT_FALSE(engine.IsAway());

  window(SDL_WINDOWEVENT_HIDDEN);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(engine.IsSuspended()) << "hidden";
  window(SDL_WINDOWEVENT_SHOWN);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(engine.IsSuspended());
  EXPECT_FALSE(engine.IsAway());
}

TEST(WindowSizeTest, ParsesWidthByHeightAndRejectsTheRest) {
  const auto size = engine::ParseWindowSize("1024x576");
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, 1024);
  EXPECT_EQ(size->height, 576);
  engine::LogCapture log;
  for (const char* bad :
       {"", "1024", "x576", "1024x", "10x10", "1024x576px", "-5x100", "99999x100"}) {
    EXPECT_FALSE(engine::ParseWindowSize(bad).has_value()) << bad;
  }
  // Each of the eight bad strings logs the message once. Some have the right form, such as 10x10
  // and 99999x100, and are refused for their numbers.
  EXPECT_EQ(log.Count("is not WIDTHxHEIGHT"), 8u);
}

// Restores an environment variable when the test ends.
class ScopedEnv {
 public:
  // Saves the value and then removes the variable. The text is copied first, because the pointer
  // from getenv need not stay valid after unsetenv.
  explicit ScopedEnv(const char* name) : name_(name) {
    if (const char* v = std::getenv(name))
      saved_ = v;
    unsetenv(name);
  }
  ~ScopedEnv() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  // Empty when the variable was not set, which the destructor must tell apart from a variable set
  // to an empty text.
  std::optional<std::string> saved_;
};

TEST(SdlWindowDriverTest, WithoutADisplayTheDefaultDriverIsDummy) {
  ScopedEnv display("DISPLAY");
  ScopedEnv wayland("WAYLAND_DISPLAY");
  // This must come before the hint is reset, because SDL_ResetHint falls back to the environment
  // variable of the same name. The window and the engine are declared later, so they are gone
  // before the variables come back.
  ScopedEnv driver("SDL_VIDEODRIVER");
  // Forget the dummy driver other tests of this process pinned, so the automatic choice runs.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  engine::LogCapture log;
  engine::Engine engine;
  auto window = engine::SdlWindow::Create(engine, {.width = 640, .height = 360});
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->UsesDummyDriver());
  EXPECT_TRUE(window->UsesSoftwareRenderer());
  EXPECT_TRUE(log.Contains("no display"));
  EXPECT_EQ(engine.ScreenSize(), (Vec2{640, 360}));
}

TEST(SdlWindowDriverTest, OutOfRangeSizeIsLoggedAndTheReferenceSizeUsed) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::LogCapture log;
  engine::Engine engine;
  auto window = engine::SdlWindow::Create(
      engine, {.width = 0, .height = 720, .driver = engine::VideoDriver::Dummy});
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(log.Contains("out of range"));
  EXPECT_EQ(window->DrawableSize(), (Vec2{1280, 720}));
}

struct WindowCase {
  int width;
  int height;
};

class SdlWindowSizes : public ::testing::TestWithParam<WindowCase> {};

// Sets up its own engine and scene, because the window size comes from the parameter. All the
// sizes used are 4:3 or 16:9, so there are no bars and the engine's screen equals the window.
TEST_P(SdlWindowSizes, SpritesLandWhereTheCameraMathSaysAtEverySize) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const WindowCase size = GetParam();
  engine::Engine engine;
  engine.Scenes().Registry().Register("World", [](engine::Scene&) {});
  engine::Scene* scene = engine.Scenes().LoadSceneNow("World");
  auto window = engine::SdlWindow::Create(engine, {.width = size.width,
                                                   .height = size.height,
                                                   .driver = engine::VideoDriver::Dummy,
                                                   .renderer = engine::RendererKind::Software});
  ASSERT_NE(window, nullptr);
  auto backend = window->CreateBackend();
  // Kept for Capture, as the renderer takes over the backend in the next line.
  engine::SdlRenderBackend* raw = backend.get();
  engine.Get<engine::Renderer>().SetBackend(std::move(backend));
  engine.Add(std::move(window));
  EXPECT_EQ(engine.ScreenSize(),
            (Vec2{static_cast<float>(size.width), static_cast<float>(size.height)}));

  auto& cameraObject = scene->CreateObject("Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  auto& object = scene->CreateObject("S");
  object.GetTransform().SetLocalPosition({2, 1.5f, 0});
  object.AddComponent<engine::SpriteRenderer>(
      engine::Sprite::FromTexture(SplitTexture(60, 60, kRed, kBlue)));
  engine.Step(1.0 / 60);
  engine::Texture picture(0, 0);
  ASSERT_TRUE(raw->Capture(engine.Get<engine::Renderer>().LastFrame(), picture));
  const Vec2 centre = camera.WorldToScreen({2, 1.5f, 0});
  // The sprite is 0.6 units wide, so 0.15 is the middle of each coloured half, and three times
  // that, 0.45, is past its edge at 0.3.
  const float quarter = 0.15f * camera.PixelsPerUnit();
  EXPECT_TRUE(Near(
      picture.GetPixel(static_cast<int>(centre.x - quarter), static_cast<int>(centre.y)), kRed));
  EXPECT_TRUE(Near(
      picture.GetPixel(static_cast<int>(centre.x + quarter), static_cast<int>(centre.y)), kBlue));
  EXPECT_TRUE(
      Near(picture.GetPixel(static_cast<int>(centre.x + 3 * quarter), static_cast<int>(centre.y)),
           kSky));
}

INSTANTIATE_TEST_SUITE_P(ThreeWindows, SdlWindowSizes,
                         ::testing::Values(WindowCase{1280, 720}, WindowCase{1920, 1080},
                                           WindowCase{800, 600}),
                         [](const auto& info) {
                           return "Window" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace rendertest
