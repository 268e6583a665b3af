#include "engine/render/sdl/SdlWindow.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/sdl/SdlContext.h"
#include "engine/render/sdl/SdlRenderBackend.h"

namespace engine {
namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

void ForceDummyDriver() {
  // Override priority wins over an SDL_VIDEODRIVER set in the environment.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

bool IsDummy() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string_view(driver) == "dummy";
}

// Opens video, the window and a renderer with the current driver; null on failure (logged).
std::shared_ptr<SdlContext> Open(const WindowConfig& config) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Warning(std::string("Window: SDL video did not start: ") + SDL_GetError());
    return nullptr;
  }
  auto context = std::make_shared<SdlContext>();
  context->dummyDriver = IsDummy();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= config.visibility == WindowVisibility::Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  context->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  if (!context->window) {
    Log::Warning(std::string("Window: SDL could not open a window: ") + SDL_GetError());
    return nullptr;
  }
  // The dummy driver has only the software renderer; pixel tests pin it everywhere.
  const bool software = context->dummyDriver || config.renderer == RendererKind::Software;
  if (!software) {
    context->renderer = SDL_CreateRenderer(context->window, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!context->renderer) {
      Log::Warning(std::string("Window: no accelerated renderer (") + SDL_GetError() +
                   "); using the software renderer.");
    }
  }
  if (!context->renderer) {
    context->renderer = SDL_CreateRenderer(context->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!context->renderer) {
    Log::Warning(std::string("Window: SDL could not make a renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(context->renderer, &info);
  context->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (context->software) {
    // The software renderer has no display to wait for (SDL would only imitate vsync with a
    // sleep of its own); the frame pacer sleeps instead.
    SDL_RenderSetVSync(context->renderer, 0);
    SDL_GetRendererInfo(context->renderer, &info);
  }
  context->vsync = !context->software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_SetRenderDrawBlendMode(context->renderer, SDL_BLENDMODE_BLEND);
  return context;
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  WindowSize size;
  if (x != std::string_view::npos) {
    const char* begin = text.data();
    const auto w = std::from_chars(begin, begin + x, size.width);
    const auto h = std::from_chars(begin + x + 1, begin + text.size(), size.height);
    const bool whole = w.ptr == begin + x && h.ptr == begin + text.size();
    if (w.ec == std::errc() && h.ec == std::errc() && whole && size.width >= kMinSide &&
        size.height >= kMinSide && size.width <= kMaxSide && size.height <= kMaxSide) {
      return size;
    }
  }
  Log::Error("Window size '" + std::string(text) + "' is not WIDTHxHEIGHT with sides of " +
             std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels.");
  return std::nullopt;
}

std::unique_ptr<SdlWindow> SdlWindow::Create(Engine& engine, const WindowConfig& requested) {
  WindowConfig config = requested;
  if (config.width < kMinSide || config.height < kMinSide || config.width > kMaxSide ||
      config.height > kMaxSide) {
    Log::Error("Window: size " + std::to_string(config.width) + "x" +
               std::to_string(config.height) + " is out of range; using 1280x720.");
    config.width = 1280;
    config.height = 720;
  }
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (config.driver == VideoDriver::Dummy) {
    ForceDummyDriver();
  } else if (!(chosen && *chosen) && !HasDisplay()) {
    Log::Info("Window: no display; drawing off screen with the dummy video driver.");
    ForceDummyDriver();
  }

  std::shared_ptr<SdlContext> context = Open(config);
  if (!context && !IsDummy()) {
    // A display that cannot be opened (a stale DISPLAY, a missing driver) still lets the game
    // run and take pictures off screen.
    Log::Warning("Window: falling back to the dummy video driver and the software renderer.");
    ForceDummyDriver();
    context = Open(config);
  }
  if (!context) {
    Log::Error("Window: SDL cannot draw with any driver; no window.");
    return nullptr;
  }
  auto window = std::unique_ptr<SdlWindow>(new SdlWindow(engine, std::move(context)));
  window->UpdateScreenSize();
  return window;
}

SdlWindow::SdlWindow(Engine& engine, std::shared_ptr<SdlContext> context)
    : engine_(engine), context_(std::move(context)) {}

SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlRenderBackend> SdlWindow::CreateBackend() const {
  return std::make_unique<SdlRenderBackend>(context_);
}

void SdlWindow::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event))
    HandleEvent(event);
}

void SdlWindow::WaitForEvent(int timeoutMs) const {
  SDL_WaitEventTimeout(nullptr, timeoutMs);
}

PacingMode SdlWindow::Pacing() const {
  return context_->vsync ? PacingMode::VSync : PacingMode::Sleep;
}

bool SdlWindow::UsesSoftwareRenderer() const {
  return context_->software;
}

bool SdlWindow::UsesDummyDriver() const {
  return context_->dummyDriver;
}

Vec2 SdlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(context_->renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(context_->window, title.c_str());
}

SDL_Renderer* SdlWindow::NativeRenderer() const {
  return context_->renderer;
}

void SdlWindow::UpdateScreenSize() {
  const Vec2 size = DrawableSize();
  if (size.x > 0.0f && size.y > 0.0f)
    engine_.SetScreenSize(size);
}

Vec2 SdlWindow::ToScreen(float windowX, float windowY) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(context_->window, &ww, &wh);
  const Vec2 drawable = DrawableSize();
  // Mouse positions come in window units; the game works in drawable pixels, y up.
  const float sx = ww > 0 ? drawable.x / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? drawable.y / static_cast<float>(wh) : 1.0f;
  return {windowX * sx, drawable.y - windowY * sy};
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
  Pointer& pointer = engine_.GetPointer();
  switch (event.type) {
    case SDL_QUIT:
      engine_.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateScreenSize();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          engine_.Suspend(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          // Only undo a suspension this window caused; a simulated native screen may hold another.
          if (minimized_) {
            minimized_ = false;
            if (!backgrounded_)
              engine_.Suspend(false);
          }
          UpdateScreenSize();
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      backgrounded_ = true;
      engine_.Suspend(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (backgrounded_) {
        backgrounded_ = false;
        if (!minimized_)
          engine_.Suspend(false);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as synthesised mouse events; the finger events below handle them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        break;
      mouseHeld_ = true;
      pointer.Press(
          ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        break;
      if (!mouseHeld_)
        break;
      mouseHeld_ = false;
      pointer.Release(
          ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID)
        break;
      pointer.Move(
          ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The game has one pointer: the first finger down drives it until it lifts.
      const long long id = static_cast<long long>(event.tfinger.fingerId);
      const Vec2 drawable = DrawableSize();
      const Vec2 at{event.tfinger.x * drawable.x, (1.0f - event.tfinger.y) * drawable.y};
      if (event.type == SDL_FINGERDOWN) {
        if (finger_)
          break;
        finger_ = id;
        pointer.Press(at);
      } else if (finger_ && *finger_ == id) {
        if (event.type == SDL_FINGERMOTION) {
          pointer.Move(at);
        } else {
          finger_.reset();
          pointer.Release(at);
        }
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
