// 2,000 rotated sprites drawn through our Renderer and SDL backend, and the same sprites drawn by a
// bare SDL_RenderCopyExF loop (same textures, places and turns), on the dummy video driver with
// the software renderer. BM_OursVersusBare times both in each iteration and reports their ratio.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadGeometry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/render/sdl/SdlWindow.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kTextures = 8;
constexpr int kTextureSide = 64;

// One bare draw: what our backend would pass SDL for one sprite.
struct BareSprite {
  // Borrowed from World::bareTextures_; many sprites share one texture.
  SDL_Texture* texture;
  SDL_Rect source;
  SDL_FRect destination;
  // Turning point, measured from the top-left corner of `destination` and not from the screen's,
  // as SDL_RenderCopyExF wants it.
  SDL_FPoint centre;
  // Degrees, clockwise when positive, which is SDL's sense.
  double angle;
};

// The scene that all three benchmarks share: an engine with 2,000 sprites, and the same frame
// written down as a plain list of SDL calls. The constructor builds both, so DrawOurs and DrawBare
// can be called in either order and any number of times.
class World {
 public:
  // Built on the first call and kept until the program ends. The benchmarks call this before their
  // loops, so the set-up is never part of a timed iteration.
  static World& Get() {
    static World world;
    return world;
  }

  void DrawOurs() { engine_.Get<engine::Renderer>().Draw(); }

  // Clearing and presenting count towards the bare time along with the copies, so the figure is
  // for a whole frame.
  void DrawBare() {
    SDL_SetRenderDrawColor(sdl_, 0xBF, 0xE6, 0xFF, 0xFF);
    SDL_RenderClear(sdl_);
    for (const BareSprite& s : bare_) {
      SDL_RenderCopyExF(sdl_, s.texture, &s.source, &s.destination, s.angle, &s.centre,
                        SDL_FLIP_NONE);
    }
    SDL_RenderPresent(sdl_);
  }

  // The body runs before the members are destroyed, so the textures go while engine_, which was
  // handed the window, is still alive.
  ~World() {
    for (SDL_Texture* t : bareTextures_)
      SDL_DestroyTexture(t);
  }

 private:
  World() {
    // Has to come before the window is created, since SDL reads the variable when its video
    // starts; the 1 replaces a value already set.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine_.Scenes().Registry().Register("Bench", [](engine::Scene&) {});
    engine::Scene* scene = engine_.Scenes().LoadSceneNow("Bench");
    auto window =
        engine::SdlWindow::Create(engine_, {.driver = engine::VideoDriver::Dummy,
                                            .renderer = engine::RendererKind::Software,
                                            .visibility = engine::WindowVisibility::Hidden});
    if (!window)
      std::abort();
    // Both this pointer and the backend are taken from the window before it is moved into the
    // engine below; afterwards `window` is null.
    sdl_ = window->NativeRenderer();
    engine_.Get<engine::Renderer>().SetBackend(window->CreateBackend());
    engine_.Add(std::move(window));
    scene->CreateObject("Camera").AddComponent<engine::Camera>();

    // A fixed seed gives the same places and turns in every run, so results can be compared.
    engine::Random random(7);
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (int t = 0; t < kTextures; ++t) {
      auto texture = engine::Texture::Create(kTextureSide, kTextureSide);
      for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
          // A disc with a soft edge, so blending does real work as game sprites do.
          const float dx = x - kTextureSide / 2.0f, dy = y - kTextureSide / 2.0f;
          // Distance from the centre as a share of the radius, 32. Pixel (32, 32) gives 0 and
          // alpha 255, (62, 32) gives 30 / 32 = 0.94 and alpha 128, and the corner (0, 0) gives
          // 1.41 and alpha 0.
          const float d = std::sqrt(dx * dx + dy * dy) / (kTextureSide / 2.0f);
          const auto a = static_cast<std::uint8_t>(d >= 1.0f ? 0 : d > 0.9f ? 128 : 255);
          texture->SetPixel(x, y, {static_cast<std::uint8_t>(40 * t), 120, 200, a});
        }
      }
      texture->Apply();
      sprites.push_back(engine::Sprite::FromTexture(texture));
      textures_.push_back(texture);
    }
    for (int i = 0; i < kSprites; ++i) {
      auto& object = scene->CreateObject("Sprite");
      object.GetTransform().SetLocalPosition(
          {random.Range(-8.5f, 8.5f), random.Range(-4.5f, 4.5f), 0.0f});
      object.GetTransform().SetLocalEulerAngles({0, 0, random.Range(0.0f, 360.0f)});
      auto& renderer = object.AddComponent<engine::SpriteRenderer>(
          sprites[static_cast<std::size_t>(i % kTextures)]);
      // Eight textures against five orders: each order gets 400 sprites, 50 of each texture, so
      // textures stay mixed within an order.
      renderer.sortingOrder = i % 5;
    }

    // The bare loop draws exactly the quads our renderer lays out, with textures of its own.
    for (const auto& texture : textures_) {
      // RGBA32 means the bytes lie as R, G, B, A in memory on any machine. The textures are made
      // in the order of textures_, so one index serves both lists.
      SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         kTextureSide, kTextureSide);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_UpdateTexture(t, nullptr, texture->Pixels().data(), kTextureSide * 4);
      bareTextures_.push_back(t);
    }
    // Laid out once, after every sprite exists. Keeping the list's order in bare_ makes
    // overlapping sprites cover each other the same way in both loops.
    const engine::DrawList& list = engine_.Get<engine::Renderer>().BuildFrame();
    const float screenH = engine_.ScreenSize().y;
    for (const engine::DrawItem& item : list.items) {
      // Throws std::bad_variant_access if an item is some other shape, so the scene must hold
      // nothing but sprites drawn as quads.
      const auto& quad = std::get<engine::DrawQuad>(item.shape);
      std::size_t index = 0;
      // The search has no end check: it relies on every quad using one of the textures made above.
      while (textures_[index] != quad.texture)
        ++index;
      const engine::QuadFrame frame = engine::FrameOf(engine::ShapeOf(quad));
      // Turns y-up coordinates into SDL's y-down ones. With a screen 360 high, a rect at y 100 of
      // height 50 lands at 360 - 100 - 50 = 210, and a pivot at y 125 becomes 100 + 50 - 125 = 25
      // below its top. Flipping y also reverses the sense of rotation, hence the negated angle.
      bare_.push_back({bareTextures_[index],
                       {0, 0, kTextureSide, kTextureSide},
                       {frame.rect.x, screenH - frame.rect.y - frame.rect.height, frame.rect.width,
                        frame.rect.height},
                       {frame.pivotPoint.x - frame.rect.x,
                        frame.rect.y + frame.rect.height - frame.pivotPoint.y},
                       -static_cast<double>(quad.rotationDegrees)});
    }
    // With a different count the two loops would not be doing the same work, and the ratio would
    // mean nothing.
    if (bare_.size() != static_cast<std::size_t>(kSprites))
      std::abort();
  }

  engine::Engine engine_;
  // Not owned: it belongs with the window the engine holds.
  SDL_Renderer* sdl_ = nullptr;
  std::vector<std::shared_ptr<engine::Texture>> textures_;
  std::vector<SDL_Texture*> bareTextures_;
  std::vector<BareSprite> bare_;
};

void BM_OurRenderer(benchmark::State& state) {
  World& world = World::Get();
  for (auto _ : state)
    world.DrawOurs();
  state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_OurRenderer)->Unit(benchmark::kMillisecond);

void BM_BareSdlLoop(benchmark::State& state) {
  World& world = World::Get();
  for (auto _ : state)
    world.DrawBare();
  state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_BareSdlLoop)->Unit(benchmark::kMillisecond);

// The benchmark's own time covers both draws together; the separate figures are in the counters.
void BM_OursVersusBare(benchmark::State& state) {
  World& world = World::Get();
  using Clock = std::chrono::steady_clock;
  // The braces matter: a duration left without an initialiser starts with an indeterminate value.
  Clock::duration ours{}, bare{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    world.DrawOurs();
    const auto t1 = Clock::now();
    world.DrawBare();
    const auto t2 = Clock::now();
    ours += t1 - t0;
    bare += t2 - t1;
  }
  const double oursMs = std::chrono::duration<double, std::milli>(ours).count();
  const double bareMs = std::chrono::duration<double, std::milli>(bare).count();
  const auto n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursMs / n;
  state.counters["bare_ms"] = bareMs / n;
  // Taken from the totals, so long iterations weigh more than in a mean of ratios: 30 ms against
  // 20 ms gives 1.5, ours being half as slow again.
  state.counters["ratio"] = bareMs > 0.0 ? oursMs / bareMs : 0.0;
}
BENCHMARK(BM_OursVersusBare)->Unit(benchmark::kMillisecond);

}  // namespace
