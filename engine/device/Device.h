#pragma once
// Device: the profile of the device the game believes it runs on (platform, language, package
// identifier, screen, safe area, orientation). Every value is settable, so the command line and
// tests can stand in for a phone; nothing here asks the window system.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vec.h"

namespace engine {

// Other is a plain computer (the desktop program); Web is a page in a browser, on a phone or a
// computer alike, with neither a store nor a way to quit.
enum class Platform { Android, IOS, Other, Web };

enum class Orientation { LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown };

// A screen size in pixels.
struct ScreenSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const ScreenSize&) const = default;
};

class Device {
 public:
  static constexpr ScreenSize kDefaultScreen{1280, 720};
  static constexpr float DEFAULT_DPI = 96.0f;
  // The longest side, in pixels, of a screen or window the game takes: what real displays reach
  // (8K). Larger sizes are refused where they come in (the command line, a script, a window).
  static constexpr int MAX_SCREEN_SIDE = 8192;

  // Android (the game's first platform, so its services' simulators stand in by default), the
  // language of the environment, no package identifier until the program sets its own, a
  // 1280 x 720 landscape screen whose safe area is the whole screen.
  Device();

  Platform GetPlatform() const { return platform_; }
  // Also sets whether a keyboard is at hand to what the platform usually has: a computer and a
  // browser page do, a phone does not. Tell a page on a touch screen afterwards.
  void SetPlatform(Platform platform);
  bool IsPhone() const { return platform_ == Platform::Android || platform_ == Platform::IOS; }

  // Whether the player has keys to press, so that tips may name them beside the gestures.
  bool HasKeyboard() const { return keyboard_; }
  void SetKeyboard(bool keyboard) { keyboard_ = keyboard; }

  // The language code as the system gives it ("zh-Hans", "en", "zh_CN.UTF-8").
  const std::string& Language() const { return language_; }
  void SetLanguage(std::string language) { language_ = std::move(language); }

  const std::string& PackageId() const { return packageId_; }
  void SetPackageId(std::string packageId) { packageId_ = std::move(packageId); }

  ScreenSize Screen() const { return screen_; }
  // Also makes the safe area the whole new screen; set a smaller one afterwards. Sizes below 0
  // are taken as 0.
  void SetScreen(ScreenSize screen);

  // The part of the screen clear of notches and system bars, in pixels from the lower left.
  Rect SafeArea() const { return safeArea_; }
  void SetSafeArea(Rect safeArea) { safeArea_ = safeArea; }

  Orientation GetOrientation() const { return orientation_; }
  void SetOrientation(Orientation orientation) { orientation_ = orientation; }
  bool IsLandscape() const {
    return orientation_ == Orientation::LandscapeLeft ||
           orientation_ == Orientation::LandscapeRight;
  }

  float Dpi() const { return dpi_; }
  void SetDpi(float dpi) { dpi_ = dpi; }

  // The first non-empty of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG; "en" when
  // none is set or the locale is the plain "C" or "POSIX" one.
  static std::string LanguageFromEnvironment();

  // "android", "ios", "web", and "desktop" or "other" (any letter case); nothing for anything
  // else.
  static std::optional<Platform> ParsePlatform(std::string_view name);

 private:
  Platform platform_ = Platform::Android;
  bool keyboard_ = false;
  std::string language_;
  std::string packageId_;
  ScreenSize screen_ = kDefaultScreen;
  Rect safeArea_{0.0f, 0.0f, static_cast<float>(kDefaultScreen.width),
                 static_cast<float>(kDefaultScreen.height)};
  Orientation orientation_ = Orientation::LandscapeLeft;
  float dpi_ = DEFAULT_DPI;
};

}  // namespace engine
