#include "engine/render/sdl/SdlWindow.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/core/ButtonInput.h"
#include "engine/core/Engine.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlContext.h"
#include "engine/render/sdl/SdlRenderBackend.h"

namespace engine {
namespace {

constexpr int MIN_SIDE = 64;
constexpr int MAX_SIDE = Device::MAX_SCREEN_SIDE;

// A variable that is set but empty counts as no display, so the first character is tested as well
// as the pointer.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// Has to run before Open starts the video subsystem, since that is when SDL picks its driver.
void ForceDummyDriver() {
  // Override priority wins over an SDL_VIDEODRIVER set in the environment.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

// SDL has no current driver until video has started, so this is also false after a failed start.
bool IsDummy() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string_view(driver) == "dummy";
}

// Opens video, the window and a renderer with the current driver; null on failure, with SDL's
// reason in `error` (the caller decides how loud it is). `decision` is the renderer chosen for a
// real display; the dummy driver has only software.
std::shared_ptr<SdlContext> Open(const WindowConfig& config, const RendererDecision& decision,
                                 std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video did not start: ") + SDL_GetError();
    return nullptr;
  }
  auto context = std::make_shared<SdlContext>();
  context->dummyDriver = IsDummy();
  const bool software = context->dummyDriver || decision.kind == RendererKind::Software;
  if (software) {
    // Otherwise SDL backs the software renderer's window surface with a GL texture where it
    // thinks GL is faster, and on X11 it even makes a GL context just to ask: that loads the GL
    // driver the software renderer is there to leave alone. At normal priority, so a
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= config.visibility == WindowVisibility::Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  context->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  if (!context->window) {
    error = std::string("SDL could not open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  std::string reason = context->dummyDriver ? "off screen" : decision.reason;
  if (!software) {
    context->renderer = SDL_CreateRenderer(context->window, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!context->renderer) {
      Log::Info(std::string("Window: no GPU renderer (") + SDL_GetError() +
                "); using the software renderer.");
      reason = "the GPU renderer could not be made";
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
  }
  if (!context->renderer) {
    context->renderer = SDL_CreateRenderer(context->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!context->renderer) {
    error = std::string("SDL could not make a renderer: ") + SDL_GetError();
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
  Log::Info(std::string("Window: ") + (context->software ? "software" : "GPU") + " renderer (" +
            (info.name ? info.name : "unnamed") + "; " + reason + ")");
  return context;
}

// SDL's key names in lower case, as scripts and bindings spell them ("space", "left shift").
std::string KeyName(SDL_Keycode key) {
  // SDL gives an empty name for a key it has no name for; HandleKey drops those.
  std::string name = SDL_GetKeyName(key);
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // of non-ASCII names can be.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

// Owns one open SDL handle and closes it on destruction, so erasing an entry from controllers_ is
// enough to let the device go.
struct SdlWindow::Controller {
  SDL_GameController* controller = nullptr;
  int instanceId = -1;
  std::set<std::string> held;
  ~Controller() {
    if (controller)
      SDL_GameControllerClose(controller);
  }
};

// Cuts the longer side and centres the rest. 2000x1000 is wider than 16:9, so the width becomes
// 1778 and x is 111; 1000x1000 is narrower than 4:3, so the height becomes 750 and y is 125.
SdlWindow::ContentRect SdlWindow::FitContent(int drawableWidth, int drawableHeight) {
  ContentRect r{0, 0, drawableWidth, drawableHeight};
  // An empty drawable is handed back as it is, before the division by its height.
  if (drawableWidth <= 0 || drawableHeight <= 0)
    return r;
  const float aspect = static_cast<float>(drawableWidth) / static_cast<float>(drawableHeight);
  if (aspect > MAX_ASPECT) {
    r.width = std::max(1, static_cast<int>(std::lround(drawableHeight * MAX_ASPECT)));
  } else if (aspect < MIN_ASPECT) {
    r.height = std::max(1, static_cast<int>(std::lround(drawableWidth / MIN_ASPECT)));
  }
  // Halving rounds down, so an odd spare pixel goes to the right or bottom bar: 223 spare columns
  // split into 111 and 112.
  r.x = (drawableWidth - r.width) / 2;
  r.y = (drawableHeight - r.height) / 2;
  return r;
}

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  WindowSize size;
  if (x != std::string_view::npos) {
    const char* begin = text.data();
    const auto w = std::from_chars(begin, begin + x, size.width);
    const auto h = std::from_chars(begin + x + 1, begin + text.size(), size.height);
    // from_chars stops at the first character it cannot use, so both ends are checked: "1280x720p"
    // and "1280x720x2" are refused. A missing side, as in "x720", or a number too big for int
    // shows up in ec instead.
    const bool whole = w.ptr == begin + x && h.ptr == begin + text.size();
    if (w.ec == std::errc() && h.ec == std::errc() && whole && size.width >= MIN_SIDE &&
        size.height >= MIN_SIDE && size.width <= MAX_SIDE && size.height <= MAX_SIDE) {
      return size;
    }
  }
  Log::Error("Window size '" + std::string(text) + "' is not WIDTHxHEIGHT with sides of " +
             std::to_string(MIN_SIDE) + " to " + std::to_string(MAX_SIDE) + " pixels.");
  return std::nullopt;
}

std::unique_ptr<SdlWindow> SdlWindow::Create(Engine& engine, const WindowConfig& requested,
                                             std::string* whyNot) {
  WindowConfig config = requested;
  if (config.width < MIN_SIDE || config.height < MIN_SIDE || config.width > MAX_SIDE ||
      config.height > MAX_SIDE) {
    Log::Error("Window: size " + std::to_string(config.width) + "x" +
               std::to_string(config.height) + " is out of range; using 1280x720.");
    config.width = 1280;
    config.height = 720;
  }
  auto fail = [whyNot](const std::string& reason) {
    if (whyNot)
      *whyNot = reason;
    return nullptr;
  };
  if (!config.appId.empty()) {
    // Read by SDL's X11 and Wayland drivers when they open; a value the user set is kept.
    setenv("SDL_VIDEO_X11_WMCLASS", config.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", config.appId.c_str(), 0);
  }
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
#ifdef __EMSCRIPTEN__
  // A page has one video driver, its canvas: there is no display to look for or choose.
  const bool driverChosen = true;
#else
  const bool driverChosen = chosen && *chosen;
#endif
  bool dummy = chosen && std::string_view(chosen) == "dummy";
  if (config.driver == VideoDriver::Dummy) {
    ForceDummyDriver();
    dummy = true;
  } else if (!driverChosen && !HasDisplay()) {
    if (config.driver == VideoDriver::Display) {
      Log::Info("Window: no display (DISPLAY and WAYLAND_DISPLAY are not set).");
      return fail("there is no display to open a window on (DISPLAY is not set)");
    }
    Log::Info("Window: no display; drawing off screen with the dummy video driver.");
    ForceDummyDriver();
    dummy = true;
  }

  // Probed only for a real display: the dummy driver draws in software whatever the machine has.
  RendererDecision decision{RendererKind::Software, "off screen"};
  if (!dummy)
    decision = DecideRenderer(config.renderer, ProbeGraphicsFacts());
  if (config.driver == VideoDriver::Display && !driverChosen) {
    // Only the display the environment names: SDL would otherwise go on to Wayland (whose library
    // prints its own complaint) and to its off-screen driver, a window nobody sees. At normal
    // priority, so an SDL_VIDEODRIVER hint given otherwise still wins.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x = std::getenv("DISPLAY");
    if (!(wayland && *wayland))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    else if (!(x && *x))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  }
  std::string error;
  std::shared_ptr<SdlContext> context = Open(config, decision, error);
  if (context && config.driver == VideoDriver::Display && !driverChosen) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy") {
      error = "SDL found no display and chose its " + std::string(name) + " driver";
      context.reset();
    }
  }
  if (!context && config.driver == VideoDriver::Display) {
    Log::Info("Window: " + error);
    const char* display = std::getenv("DISPLAY");
    if (driverChosen)
      return fail("the video driver '" + std::string(chosen) + "' cannot open a window (" + error +
                  ")");
    return fail("the display " + std::string(display && *display ? display : "(Wayland)") +
                " cannot be opened (" + error + ")");
  }
  if (!context && !IsDummy()) {
    // A display that cannot be opened (a stale DISPLAY, a missing driver) still lets the game
    // run and take pictures off screen.
    Log::Warning("Window: " + error +
                 "; falling back to the dummy video driver and the software renderer.");
    ForceDummyDriver();
    context = Open(config, decision, error);
  }
  if (!context) {
    Log::Error("Window: SDL cannot draw with any driver (" + error + "); no window.");
    return fail("SDL cannot draw with any driver (" + error + ")");
  }
  if (config.iconSide > 0 &&
      config.iconPixels.size() == static_cast<std::size_t>(config.iconSide) * config.iconSide * 4) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        config.iconPixels.data(), config.iconSide, config.iconSide, 32, config.iconSide * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (icon) {
      SDL_SetWindowIcon(context->window, icon);
      SDL_FreeSurface(icon);
    }
  }
  auto window = std::unique_ptr<SdlWindow>(new SdlWindow(engine, std::move(context)));
  // Game controllers are optional: without the subsystem the keyboard and pointer still work.
  // Controllers already plugged in arrive as "device added" events at the first poll.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    window->controllersStarted_ = true;
  } else {
    Log::Info(std::string("Window: no game controller support: ") + SDL_GetError());
  }
  window->UpdateScreenSize();
  return window;
}

SdlWindow::SdlWindow(Engine& engine, std::shared_ptr<SdlContext> context)
    : engine_(engine), context_(std::move(context)) {}

// Controllers are closed while their subsystem still runs. The context goes after this body, as a
// member, and lives on if a backend still shares it.
SdlWindow::~SdlWindow() {
  controllers_.clear();
  if (controllersStarted_)
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::unique_ptr<SdlRenderBackend> SdlWindow::CreateBackend() const {
  return std::make_unique<SdlRenderBackend>(context_);
}

void SdlWindow::Update() {
  // The window's own keys, read from the engine's keyboard so that scripts and recordings toggle
  // full screen as a player's keys do.
  const ButtonInput& keys = engine_.GetKeyboard();
  const bool alt = keys.IsHeld("left alt") || keys.IsHeld("right alt");
  // These are SDL's own names, such as "Keypad Enter", in the lower case KeyName gives them.
  if (keys.WentDown("f11") || (alt && (keys.WentDown("return") || keys.WentDown("keypad enter"))))
    SetFullScreen(!IsFullScreen());
}

void SdlWindow::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event))
    HandleEvent(event);
}

void SdlWindow::WaitForEvent(int timeoutMs) const {
  // Passing null in place of an event is what leaves it in the queue for PollEvents.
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

// If SDL cannot tell the size, both sides stay 0, which UpdateScreenSize ignores.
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

void SdlWindow::SetSize(int width, int height) {
  if (width <= 0 || height <= 0)
    return;
  SDL_SetWindowSize(context_->window, width, height);
  // The window may take its new size only later; the size event then runs this again. A second
  // call with nothing changed sends nothing.
  UpdateScreenSize();
}

void SdlWindow::SetFullScreen(bool fullScreen) {
  // Asking for the current state ends here, with no SDL call and no log line.
  if (fullScreen == IsFullScreen())
    return;
  if (SDL_SetWindowFullscreen(context_->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
      0) {
    Log::Warning(std::string("Window: cannot change full screen: ") + SDL_GetError());
    return;
  }
  Log::Info(fullScreen ? "Window: full screen" : "Window: windowed");
  UpdateScreenSize();
}

bool SdlWindow::IsFullScreen() const {
  // The desktop flag contains the plain full-screen bit, so the test is true for either kind of
  // full screen.
  return (SDL_GetWindowFlags(context_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::UpdateScreenSize() {
  const Vec2 size = DrawableSize();
  // With no pixels to draw into, the last good rectangle is kept and no empty screen is reported.
  if (size.x <= 0.0f || size.y <= 0.0f)
    return;
  const ContentRect fit = FitContent(static_cast<int>(size.x), static_cast<int>(size.y));
  // Stored even when the screen size is unchanged, because the position can still move: widening
  // 2000x1000 to 2200x1000 keeps 1778x1000 but shifts x from 111 to 211.
  context_->content = {fit.x, fit.y, fit.width, fit.height};
  const Vec2 screen{static_cast<float>(fit.width), static_cast<float>(fit.height)};
  // One resize can bring several SDL events; comparing with the engine's own size lets only a real
  // change through.
  if (screen.x != engine_.ScreenSize().x || screen.y != engine_.ScreenSize().y)
    engine_.FeedInput({.kind = InputEvent::Kind::Resize, .position = screen});
}

void SdlWindow::UpdateAway() {
  const bool away = minimized_ || hidden_ || backgrounded_;
  if (away == suspendedByWindow_)
    return;
  suspendedByWindow_ = away;
  engine_.FeedInput({.kind = away ? InputEvent::Kind::Suspend : InputEvent::Kind::Resume});
}

void SdlWindow::UpdateFocus(bool focused) {
  if (focused == !unfocused_)
    return;
  unfocused_ = !focused;
  Log::Info(focused ? "Window: focus back, the game goes on"
                    : "Window: focus lost, the game waits");
  engine_.FeedInput(
      {.kind = focused ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost});
}

Vec2 SdlWindow::DrawableToScreen(Vec2 drawable) const {
  // The game works in content pixels, y up from the content's lower edge.
  const SDL_Rect& c = context_->content;
  return {drawable.x - static_cast<float>(c.x),
          static_cast<float>(c.h) - (drawable.y - static_cast<float>(c.y))};
}

Vec2 SdlWindow::ToScreen(float windowX, float windowY) const {
  // In a window 1000 units wide with 2000 drawable pixels, a mouse x of 300 becomes 600. A window
  // side of 0 uses a scale of 1 to avoid dividing by zero.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(context_->window, &ww, &wh);
  const Vec2 drawable = DrawableSize();
  // Mouse positions come in window units, which are larger than pixels on high-density screens.
  const float sx = ww > 0 ? drawable.x / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? drawable.y / static_cast<float>(wh) : 1.0f;
  return DrawableToScreen({windowX * sx, windowY * sy});
}

void SdlWindow::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex))
    return;
  SDL_GameController* opened = SDL_GameControllerOpen(deviceIndex);
  if (!opened) {
    Log::Warning(std::string("Window: cannot open game controller: ") + SDL_GetError());
    return;
  }
  // Button and removal events name a controller by this id, so it is what the list is searched by.
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened));
  for (const auto& c : controllers_) {
    // SDL counts opens of the same device, so the close here undoes only the extra one and the
    // first handle stays usable.
    if (c->instanceId == id) {
      // Already open (SDL reports controllers present at start-up once more).
      SDL_GameControllerClose(opened);
      return;
    }
  }
  auto controller = std::make_unique<Controller>();
  controller->controller = opened;
  controller->instanceId = id;
  const char* name = SDL_GameControllerName(opened);
  Log::Info(std::string("Window: game controller connected: ") + (name ? name : "unnamed"));
  controllers_.push_back(std::move(controller));
}

void SdlWindow::CloseController(int instanceId) {
  for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
    if ((*it)->instanceId != instanceId)
      continue;
    // The releases go out before the erase, since the set of held buttons dies with the entry.
    for (const std::string& button : (*it)->held)
      engine_.FeedInput({.kind = InputEvent::Kind::ButtonUp, .name = button});
    Log::Info("Window: game controller disconnected");
    // Erasing closes the handle and invalidates the iterator, so the loop has to end here.
    controllers_.erase(it);
    return;
  }
}

void SdlWindow::HandleKey(const SDL_Event& event) {
  // The keycode follows the keyboard layout, so the name is that of the key's symbol, not of its
  // place on the board.
  const SDL_Keycode key = event.key.keysym.sym;
  const bool down = event.type == SDL_KEYDOWN;
  // Auto-repeat is not a new press.
  if (down && event.key.repeat != 0)
    return;
  const std::string name = KeyName(key);
  if (name.empty())
    return;
  engine_.FeedInput(
      {.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, .name = name});
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
  using Kind = InputEvent::Kind;
  switch (event.type) {
    case SDL_QUIT:
      engine_.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      // Whatever brings the window's picture back, or makes it anew, needs it drawn again.
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          if (auto* renderer = engine_.Find<Renderer>())
            renderer->Backend().ShownPictureLost();
          break;
        default:
          break;
      }
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateScreenSize();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          UpdateAway();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimized_ = false;
          UpdateAway();
          UpdateScreenSize();
          break;
        case SDL_WINDOWEVENT_HIDDEN:
          hidden_ = true;
          UpdateAway();
          break;
        case SDL_WINDOWEVENT_SHOWN:
          hidden_ = false;
          UpdateAway();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          UpdateFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          UpdateFocus(true);
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (auto* renderer = engine_.Find<Renderer>())
        renderer->Backend().UploadsLost();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      backgrounded_ = true;
      UpdateAway();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      backgrounded_ = false;
      UpdateAway();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = SDL_GameControllerGetStringForButton(
          static_cast<SDL_GameControllerButton>(event.cbutton.button));
      if (!name)
        break;
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      for (const auto& c : controllers_) {
        if (c->instanceId == event.cbutton.which) {
          if (down)
            c->held.insert(name);
          else
            c->held.erase(name);
        }
      }
      engine_.FeedInput({.kind = down ? Kind::ButtonDown : Kind::ButtonUp, .name = name});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as synthesised mouse events; the finger events below handle them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        break;
      mouseHeld_ = true;
      engine_.FeedInput({.kind = Kind::PointerDown,
                         .position = ToScreen(static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y))});
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        break;
      if (!mouseHeld_)
        break;
      mouseHeld_ = false;
      engine_.FeedInput({.kind = Kind::PointerUp,
                         .position = ToScreen(static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y))});
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID)
        break;
      engine_.FeedInput({.kind = Kind::PointerMove,
                         .position = ToScreen(static_cast<float>(event.motion.x),
                                              static_cast<float>(event.motion.y))});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The game has one pointer: the first finger down drives it until it lifts.
      const long long id = static_cast<long long>(event.tfinger.fingerId);
      const Vec2 drawable = DrawableSize();
      const Vec2 at =
          DrawableToScreen({event.tfinger.x * drawable.x, event.tfinger.y * drawable.y});
      if (event.type == SDL_FINGERDOWN) {
        if (finger_)
          break;
        finger_ = id;
        engine_.FeedInput({.kind = Kind::PointerDown, .position = at});
      } else if (finger_ && *finger_ == id) {
        if (event.type == SDL_FINGERMOTION) {
          engine_.FeedInput({.kind = Kind::PointerMove, .position = at});
        } else {
          finger_.reset();
          engine_.FeedInput({.kind = Kind::PointerUp, .position = at});
        }
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
