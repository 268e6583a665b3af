#pragma once
// SdlWindow: the game's window, as an engine module. It opens SDL video (falling back to the
// dummy driver and the software renderer where there is no display, so headless runs still draw
// and take screenshots), turns window events into the engine's input (pointer, keys, game
// controllers, screen size, suspend and quit), and makes the SDL render backend that draws into
// it. The window lives until both this module and every backend made from it are gone. It draws
// with the renderer its config names; by default SDL's software renderer on a machine without a
// GPU, where the accelerated one would be a far heavier software rasterizer (RendererChoice.h).
//
// The window resizes freely and F11 or Alt+Enter toggles full screen. The game is drawn at the
// drawable's full pixel density into a content rectangle whose shape stays between 4:3 and 16:9,
// centred with black bars where the window's shape is outside that range; the engine's screen is
// that rectangle, and pointer positions are mapped into it. Minimising or hiding the window sends
// the game to the background (Engine::Suspend), as a phone's home button would; showing it again
// returns it. Losing the keyboard focus only stops game time (Engine::SetFocused): the player
// looks at another window, which on a phone has no counterpart, so it is no trip to the
// background.
//
//   auto window = SdlWindow::Create(engine, {.width = 1280, .height = 720});
//   if (window) {
//     engine.Get<Renderer>().SetBackend(window->CreateBackend());
//     engine.Add(std::move(window));
//   }

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Vec.h"
#include "engine/render/FramePacer.h"
#include "engine/render/sdl/RendererChoice.h"

struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Engine;
class SdlRenderBackend;
struct SdlContext;

// Auto: the environment's driver (SDL_VIDEODRIVER or the platform's), dummy when there is no
// display or it fails. Display: a window on a real display (or the driver SDL_VIDEODRIVER names)
// or none at all, for a program whose player must see it. Dummy: no window on screen at all.
enum class VideoDriver { Auto, Display, Dummy };
enum class WindowVisibility { Shown, Hidden };

struct WindowConfig {
  // The program's name as the window manager shows it; the program hands it in.
  std::string title;
  int width = 1280;  // window pixels; landscape by default
  int height = 720;
  VideoDriver driver = VideoDriver::Auto;
  // Software also pins the pixel tests' renderer; the dummy driver always draws in software.
  RendererKind renderer = RendererKind::Auto;
  WindowVisibility visibility = WindowVisibility::Shown;
  // The desktop entry's id, which the window manager and the desktop match the window with
  // (X11's WM_CLASS, Wayland's app id); empty leaves SDL's own (the program's name). An
  // SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS in the environment still wins.
  std::string appId;
  // The window's icon, a square picture of straight (not premultiplied) RGBA pixels, row by row
  // from the top; none when empty.
  int iconSide = 0;
  std::vector<std::uint8_t> iconPixels;
};

// Reads "WxH" (as in --window 1280x720): both sides 64..8192 pixels (Device::MAX_SCREEN_SIDE);
// nullopt (logged) otherwise.
struct WindowSize {
  int width = 0;
  int height = 0;
};
std::optional<WindowSize> ParseWindowSize(std::string_view text);

class SdlWindow final : public EngineModule {
 public:
  // Opens the window; nullptr (logged) when SDL cannot draw at all, not even with the dummy driver,
  // or with VideoDriver::Display when there is no display to open it on. `whyNot`, when given, then
  // gets the reason in words a player can act on (the log has SDL's own).
  static std::unique_ptr<SdlWindow> Create(Engine& engine, const WindowConfig& config = {},
                                           std::string* whyNot = nullptr);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // A backend drawing into this window, for Renderer::SetBackend.
  std::unique_ptr<SdlRenderBackend> CreateBackend() const;

  // Reads every pending SDL event.
  void PollEvents() override;
  // F11 or Alt+Enter toggles full screen.
  void Update() override;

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

  // Asks for a window of `width` x `height` pixels, as a drag of its border does; the game hears
  // of the new size as of any resize, once the window has it.
  void SetSize(int width, int height);

  // Full screen (the desktop's size) or a window; a change arrives as a resize.
  void SetFullScreen(bool fullScreen);
  bool IsFullScreen() const;

  // The content rectangle for a drawable of `drawable` pixels: x, y from the top-left corner,
  // width and height, all in pixels.
  struct ContentRect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  static ContentRect FitContent(int drawableWidth, int drawableHeight);
  static constexpr float MIN_ASPECT = 4.0f / 3.0f;
  static constexpr float MAX_ASPECT = 16.0f / 9.0f;

 private:
  SdlWindow(Engine& engine, std::shared_ptr<SdlContext> context);
  void HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  void UpdateScreenSize();
  // Suspends or resumes the game when the window's own reasons (minimised, hidden, sent to the
  // background) start or stop; a suspension another part of the engine holds is left alone.
  void UpdateAway();
  // Tells the engine when the keyboard focus leaves or comes back.
  void UpdateFocus(bool focused);
  Vec2 ToScreen(float windowX, float windowY) const;
  Vec2 DrawableToScreen(Vec2 drawable) const;
  void OpenController(int deviceIndex);
  void CloseController(int instanceId);

  Engine& engine_;
  std::shared_ptr<SdlContext> context_;
  bool minimized_ = false;
  bool backgrounded_ = false;
  bool hidden_ = false;
  bool unfocused_ = false;
  bool suspendedByWindow_ = false;
  bool mouseHeld_ = false;
  bool controllersStarted_ = false;
  std::optional<long long> finger_;
  // Open game controllers by joystick instance id, with the buttons each holds, so a controller
  // pulled out while a button is held lets go of it.
  struct Controller;
  std::vector<std::unique_ptr<Controller>> controllers_;
};

}  // namespace engine
