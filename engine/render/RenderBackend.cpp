/*
 * Turns a frame into a PNG file in stages: the backend captures the pixels, the rows are turned
 * over, the image is encoded in memory, and the bytes go to a temporary file that is renamed to
 * the final path. A failed stage ends the save with false, so a file already at the path is
 * replaced only by a fully encoded picture.
 */
#include "engine/render/RenderBackend.h"

#include <stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The encoder hands back the context it was given, here the png vector; appending keeps the bytes
// in order however many calls deliver them.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool RenderBackend::SaveScreenshot(const DrawList& frame, const std::filesystem::path& path) {
  Texture picture(0, 0);
  if (!Capture(frame, picture))
    return false;
  const int width = picture.Width();
  const int height = picture.Height();
  if (width <= 0 || height <= 0) {
    Log::Error("Screenshot failed: the captured frame is empty.");
    return false;
  }

  // PNG rows run top row first; the texture's run bottom row first.
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
  const auto pixels = picture.Pixels();
  for (int y = 0; y < height; ++y) {
    // With height 3, output row 0 reads texture row 2 and output row 2 reads texture row 0.
    const Rgba* from = &pixels[static_cast<std::size_t>(height - 1 - y) * width];
    std::uint8_t* to = &rows[static_cast<std::size_t>(y) * width * 4];
    for (int x = 0; x < width; ++x) {
      to[x * 4 + 0] = from[x].r;
      to[x * 4 + 1] = from[x].g;
      to[x * 4 + 2] = from[x].b;
      to[x * 4 + 3] = from[x].a;
    }
  }
  std::vector<std::uint8_t> png;
  if (!stbi_write_png_to_func(&AppendBytes, &png, width, height, 4, rows.data(), width * 4) ||
      png.empty()) {
    Log::Error("Screenshot failed: PNG encoding failed.");
    return false;
  }

  // The suffix goes after the whole name (shot.png becomes shot.png.partial), which keeps the
  // temporary file in the same directory, so the rename need not cross file systems.
  std::filesystem::path partial = path;
  partial += ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open ends up here too, since writing to a failed stream leaves it failed.
    if (!file) {
      Log::Error("Screenshot failed: cannot write " + partial.string());
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  if (error) {
    Log::Error("Screenshot failed: cannot move it to " + path.string() + ": " + error.message());
    // The rename's message is already logged, so its error code can be reused; this overload
    // reports failure without throwing.
    std::filesystem::remove(partial, error);
    return false;
  }
  return true;
}

}  // namespace engine
