#include "engine/device/Device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

std::string_view Environment(const char* name) {
  // An unset variable becomes an empty view, so callers treat unset and empty alike.
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The character goes in as unsigned char because tolower is undefined for negative values other
  // than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// "C", "POSIX" and their variants ("C.UTF-8") name no language.
bool IsPlainLocale(std::string_view locale) {
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  return name == "C" || name == "POSIX";
}

}  // namespace

Device::Device() : language_(LanguageFromEnvironment()) {}

void Device::SetPlatform(Platform platform) {
  platform_ = platform;
  keyboard_ = platform == Platform::Other || platform == Platform::Web;
}

void Device::SetScreen(ScreenSize screen) {
  screen_ = {std::max(screen.width, 0), std::max(screen.height, 0)};
  safeArea_ = {0.0f, 0.0f, static_cast<float>(screen_.width), static_cast<float>(screen_.height)};
}

std::string Device::LanguageFromEnvironment() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string_view value = Environment(name);
    if (std::string_view(name) == "LANGUAGE") {
      // LANGUAGE is a priority list ("zh_CN:en"); its first entry is the language wanted most.
      value = value.substr(0, value.find(':'));
    }
    // An empty first entry, as in ":en", moves on to the next variable.
    if (!value.empty()) {
      // A plain locale ends the search: LC_ALL=C gives "en" even when LANG names another language.
      return IsPlainLocale(value) ? std::string("en") : std::string(value);
    }
  }
  return "en";
}

std::optional<Platform> Device::ParsePlatform(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "android") {
    return Platform::Android;
  }
  if (lower == "ios") {
    return Platform::IOS;
  }
  if (lower == "web") {
    return Platform::Web;
  }
  if (lower == "desktop" || lower == "other") {
    return Platform::Other;
  }
  return std::nullopt;
}

}  // namespace engine
