#pragma once
// SdlWindow: the game's window, as an engine module. It opens SDL video (falling back to the
// dummy driver and the software renderer where there is no display, so headless runs still draw
// and take screenshots), turns window events into the engine's pointer, screen size, suspend and
// quit, and makes the SDL render backend that draws into it. The window lives until both this
// module and every backend made from it are gone.
//
//   auto window = SdlWindow::Create(engine, {.width = 1280, .height = 720});
//   if (window) {
//     engine.Get<Renderer>().SetBackend(window->CreateBackend());
//     engine.Add(std::move(window));
//   }

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EngineModule.h"
#include "engine/core/Vec.h"
#include "engine/render/FramePacer.h"

struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Engine;
class SdlRenderBackend;
struct SdlContext;

// Auto: the environment's driver (SDL_VIDEODRIVER or the platform's), dummy when there is no
// display or it fails. Dummy: no window on screen at all.
enum class VideoDriver { Auto, Dummy };
// Software pins SDL's software renderer (pixel tests); Accelerated falls back to it when needed.
enum class RendererKind { Accelerated, Software };
enum class WindowVisibility { Shown, Hidden };

struct WindowConfig {
  std::string title = "Boss Dash";
  int width = 1280;  // window pixels; landscape by default
  int height = 720;
  VideoDriver driver = VideoDriver::Auto;
  RendererKind renderer = RendererKind::Accelerated;
  WindowVisibility visibility = WindowVisibility::Shown;
};

// Reads "WxH" (as in --window 1280x720): both sides 64..16384 pixels; nullopt (logged) otherwise.
struct WindowSize {
  int width = 0;
  int height = 0;
};
std::optional<WindowSize> ParseWindowSize(std::string_view text);

class SdlWindow final : public EngineModule {
 public:
  // Opens the window; nullptr (logged) when SDL cannot draw at all, not even with the dummy driver.
  static std::unique_ptr<SdlWindow> Create(Engine& engine, const WindowConfig& config = {});
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // A backend drawing into this window, for Renderer::SetBackend.
  std::unique_ptr<SdlRenderBackend> CreateBackend() const;

  // Reads every pending SDL event.
  void PollEvents() override;

  // While minimised the frame loop should not draw: it calls WaitForEvent, then PollEvents, until
  // this turns false.
  bool IsMinimized() const { return minimized_; }
  // Blocks until an event is pending or `timeoutMs` passes; the event stays queued.
  void WaitForEvent(int timeoutMs) const;

  // How the frame loop should be paced: vsync when the renderer presents with it.
  PacingMode Pacing() const;
  bool UsesSoftwareRenderer() const;
  bool UsesDummyDriver() const;
  // The drawable size in pixels (larger than the window's size on high-density displays).
  Vec2 DrawableSize() const;
  void SetTitle(const std::string& title);

  // The SDL renderer, for benchmarks that compare against bare SDL calls.
  SDL_Renderer* NativeRenderer() const;

 private:
  SdlWindow(Engine& engine, std::shared_ptr<SdlContext> context);
  void HandleEvent(const SDL_Event& event);
  void UpdateScreenSize();
  Vec2 ToScreen(float windowX, float windowY) const;

  Engine& engine_;
  std::shared_ptr<SdlContext> context_;
  bool minimized_ = false;
  bool backgrounded_ = false;
  bool mouseHeld_ = false;
  std::optional<long long> finger_;
};

}  // namespace engine
