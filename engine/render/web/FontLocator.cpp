// FontLocator for a page: no fontconfig and no installed fonts there, so the page carries its own
// font in its assets, a subset of the desktop's CJK font made at build time (scripts/web). A
// character outside the subset shows as the font's empty box.

#include "engine/render/sdl/FontLocator.h"

#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

std::optional<FontFace> FontLocator::CjkFace() {
  static std::once_flag once;
  static std::optional<FontFace> face;
  std::call_once(once, [] {
    // Where the page's file system holds its assets (Resources::DefaultRoot in a page).
    const std::filesystem::path file = "/assets/fonts/text.ttf";
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec))
      face = FontFace{file.string(), 0};
    else
      Log::Error("Fonts: the page's font " + file.string() +
                 " is missing; text will not be drawn.");
  });
  return face;
}

}  // namespace engine
