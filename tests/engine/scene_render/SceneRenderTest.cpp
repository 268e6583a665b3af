// One scene of everything the frame draws (world sprites, one mirrored and one rotated, interface
// images, English and Chinese text, a button and a scroll view), rendered through the real SDL
// backend, then read back: each thing must be where the camera and the layout put it.
//
// By default the test pins SDL's dummy driver and software renderer (no display needed). With
// BOSSDASH_RENDER_DISPLAY=1 (the ctest entry that runs it under xvfb-run) it uses the display's
// default driver and renderer instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Pointer.h"
#include "engine/io/ImageCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace enginetest {
namespace {

using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

constexpr Rgba RED{230, 30, 30, 255};
constexpr Rgba GREEN{30, 200, 60, 255};
constexpr Rgba BLUE{40, 60, 230, 255};

// A picture whose left half is red and right half green, to see mirroring.
std::shared_ptr<engine::Texture> HalfAndHalf() {
  auto t = engine::Texture::Create(100, 60);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x)
      t->SetPixel(x, y, x < 50 ? RED : GREEN);
  }
  return t;
}

std::shared_ptr<engine::Texture> Solid(int w, int h, Rgba c) {
  auto t = engine::Texture::Create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      t->SetPixel(x, y, c);
  }
  return t;
}

bool Near(Rgba a, Rgba b, int tolerance = 40) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

engine::RectTransform& Rect(engine::SceneObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& r = o.AddComponent<engine::RectTransform>();
  r.SetAnchors(anchor, anchor);
  r.SetSizeDelta(size);
  r.SetAnchoredPosition(position);
  return r;
}

class SceneRender : public ::testing::Test {
 protected:
  void SetUp() override {
    const bool display = std::getenv("BOSSDASH_RENDER_DISPLAY") != nullptr;
    engine::WindowConfig config{.width = 1280, .height = 720};
    config.visibility = engine::WindowVisibility::Hidden;
    if (!display) {
      config.driver = engine::VideoDriver::Dummy;
      config.renderer = engine::RendererKind::Software;
    }
    auto window = engine::SdlWindow::Create(engine, config);
    ASSERT_NE(window, nullptr);
    engine.Get<engine::Renderer>().SetBackend(window->CreateBackend());
    engine.Add(std::move(window));
    engine.Scenes().Registry().Register("All", [this](engine::Scene& s) { Build(s); });
    engine.Scenes().LoadSceneNow("All");
    engine.Step(1.0 / 60.0);
  }

  void Build(engine::Scene& s) {
    s.CreateObject("Camera").AddComponent<engine::Camera>();
    auto halves = engine::Sprite::FromTexture(HalfAndHalf());
    auto& plain = s.CreateObject("Plain");
    plain.GetTransform().SetPosition({-4.0f, 2.0f, 0.0f});
    plain.AddComponent<engine::SpriteRenderer>(halves);
    auto& mirrored = s.CreateObject("Mirrored");
    mirrored.GetTransform().SetPosition({4.0f, 2.0f, 0.0f});
    mirrored.AddComponent<engine::SpriteRenderer>(halves).flipX = true;
    auto& rotated = s.CreateObject("Rotated");
    rotated.GetTransform().SetPosition({0.0f, -2.5f, 0.0f});
    rotated.GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    rotated.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromTexture(Solid(200, 20, BLUE)));

    auto& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    auto& panel = canvas.CreateChild("Panel");
    Rect(panel, {0, 1}, {150, -100}, {200, 120});
    panel.AddComponent<engine::Image>().color = engine::Color::Hex(0xFF8A3D);
    auto& label = canvas.CreateChild("Label");
    Rect(label, {0.5f, 1.0f}, {0, -60}, {600, 80});
    auto& text = label.AddComponent<engine::Text>("最高分 Best 12m");
    text.fontSize = 48.0f;
    text.color = engine::Color::Black();
    auto& button = canvas.CreateChild("Button");
    Rect(button, {1, 0}, {-150, 100}, {200, 80});
    button.AddComponent<engine::Image>().color = engine::Color::Hex(0x4FA3E0);
    button.AddComponent<engine::Button>().onClick.Add(
        engine::Callback<void()>::From([this] { ++clicks; }));
    auto& view = canvas.CreateChild("ScrollView");
    auto& viewport = Rect(view, {0, 0}, {250, 150}, {300, 100});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    auto& content = view.CreateChild("Content");
    auto& contentRect = Rect(content, {0, 0.5f}, {450, 0}, {900, 100});
    contentRect.SetPivot({0.5f, 0.5f});
    for (int i = 0; i < 6; ++i) {
      auto& cell = content.CreateChild("Cell" + std::to_string(i));
      Rect(cell, {0, 0.5f}, {75.0f + 150.0f * i, 0}, {140, 90});
      cell.AddComponent<engine::Image>().color = engine::Color::Hex(i % 2 ? 0xF4A6A6 : 0xA8D5BA);
    }
    scroll.viewport = &viewport;
    scroll.content = &contentRect;
  }

  // The last frame, read back from the backend (rows bottom-up, like screen y).
  std::shared_ptr<engine::Texture> Pixels() {
    auto dir = std::filesystem::temp_directory_path() /
               ("bossdash-render-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "frame.png";
    EXPECT_TRUE(engine.Get<engine::Renderer>().SaveScreenshot(file));
    auto texture = engine::ImageCodec::DecodeFile(file);
    std::filesystem::remove_all(dir);
    return texture;
  }
  Rgba At(const engine::Texture& t, Vec2 screen) {
    return t.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  Vec2 ToScreen(Vec3 world) { return engine::Camera::Main(engine)->WorldToScreen(world); }

  engine::Engine engine;
  int clicks = 0;
};

TEST_F(SceneRender, WorldSpritesLandWhereTheCameraPutsThem) {
  auto frame = Pixels();
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->Width(), 1280);
  const float quarter =
      0.25f * engine::Camera::Main(engine)->PixelsPerUnit();  // of a 1-unit sprite
  Vec2 plain = ToScreen({-4, 2, 0});
  EXPECT_TRUE(Near(At(*frame, plain - Vec2(quarter, 0)), RED));
  EXPECT_TRUE(Near(At(*frame, plain + Vec2(quarter, 0)), GREEN));
  Vec2 mirrored = ToScreen({4, 2, 0});
  EXPECT_TRUE(Near(At(*frame, mirrored - Vec2(quarter, 0)), GREEN)) << "not mirrored";
  EXPECT_TRUE(Near(At(*frame, mirrored + Vec2(quarter, 0)), RED)) << "not mirrored";
  // The 2 x 0.2 unit bar turned a quarter: tall on screen, narrow across.
  Vec2 bar = ToScreen({0, -2.5f, 0});
  const float ppu = engine::Camera::Main(engine)->PixelsPerUnit();
  EXPECT_TRUE(Near(At(*frame, bar + Vec2(0, 0.8f * ppu)), BLUE)) << "not rotated";
  EXPECT_FALSE(Near(At(*frame, bar + Vec2(0.8f * ppu, 0)), BLUE)) << "not rotated";
}

TEST_F(SceneRender, InterfaceImagesTextAndScrollViewAreDrawnAndClipped) {
  auto frame = Pixels();
  ASSERT_TRUE(frame);
  // The panel at the upper left (canvas and screen agree at 1280 x 720).
  EXPECT_TRUE(Near(At(*frame, {150, 720 - 100}), {0xFF, 0x8A, 0x3D, 255}, 20));
  EXPECT_TRUE(Near(At(*frame, {1130, 100}), {0x4F, 0xA3, 0xE0, 255}, 20));
  // Text: dark pixels inside the label, in both its Chinese and its Latin part.
  int darkLeft = 0, darkRight = 0;
  for (int y = 720 - 100; y < 720 - 20; ++y) {
    for (int x = 340; x < 940; ++x) {
      Rgba p = frame->GetPixel(x, y);
      if (p.r + p.g + p.b < 150)
        (x < 640 ? darkLeft : darkRight) += 1;
    }
  }
  EXPECT_GT(darkLeft, 200) << "no Chinese glyphs drawn";
  EXPECT_GT(darkRight, 200) << "no Latin glyphs drawn";
  // The scroll view shows its first cells and clips the rest at the viewport's right edge.
  EXPECT_TRUE(Near(At(*frame, {175, 150}), {0xA8, 0xD5, 0xBA, 255}, 20));
  EXPECT_FALSE(Near(At(*frame, {450, 150}), {0xF4, 0xA6, 0xA6, 255}, 20)) << "not clipped";
}

TEST_F(SceneRender, AClickNeedsPressAndReleaseOnTheButton) {
  engine::Pointer& pointer = engine.GetPointer();
  pointer.Press({1130, 100});
  engine.Step(1.0 / 60.0);
  pointer.Release({1130, 100});
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(clicks, 1);
  pointer.Press({1130, 100});
  engine.Step(1.0 / 60.0);
  pointer.Release({640, 360});
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(clicks, 1) << "released elsewhere, yet clicked";
}

}  // namespace
}  // namespace enginetest
