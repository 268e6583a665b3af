/*
 * Manages a Cairo surface and its context as one owned pair, and moves pictures to and from PNG.
 * The constructor creates both handles, moves hand them over and leave null behind, and Release
 * frees whatever is still held.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <utility>

namespace assetgen {

namespace {

// Cairo may deliver the PNG in several pieces, so each call appends to the vector EncodePng passes
// as `closure`.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Canvas::Canvas(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
}

Canvas::~Canvas() {
  Release();
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      surface_(std::exchange(other.surface_, nullptr)),
      cr_(std::exchange(other.cr_, nullptr)) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
  if (this != &other) {
    Release();
    width_ = other.width_;
    height_ = other.height_;
    surface_ = std::exchange(other.surface_, nullptr);
    cr_ = std::exchange(other.cr_, nullptr);
  }
  return *this;
}

// Nulling the handles makes a second call harmless, and lets a moved-from canvas be destroyed
// without freeing what its new owner holds.
void Canvas::Release() {
  if (cr_ != nullptr) {
    cairo_destroy(cr_);
    cr_ = nullptr;
  }
  if (surface_ != nullptr) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }
}

std::vector<std::uint8_t> Canvas::EncodePng() const {
  std::vector<std::uint8_t> bytes;
  cairo_surface_flush(surface_);
  cairo_surface_write_to_png_stream(surface_, AppendBytes, &bytes);
  return bytes;
}

Canvas Canvas::FromPngFile(const std::string& path, bool& ok) {
  cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
  ok = cairo_surface_status(loaded) == CAIRO_STATUS_SUCCESS;
  if (!ok) {
    // Cairo returns an error surface rather than null on failure, so it's released here as well.
    cairo_surface_destroy(loaded);
    return Canvas(1, 1);
  }
  Canvas canvas(cairo_image_surface_get_width(loaded), cairo_image_surface_get_height(loaded));
  cairo_set_source_surface(canvas.cr_, loaded, 0, 0);
  // SOURCE copies colour and alpha as they are; OVER is then restored so that later drawing blends
  // with the picture.
  cairo_set_operator(canvas.cr_, CAIRO_OPERATOR_SOURCE);
  cairo_paint(canvas.cr_);
  cairo_set_operator(canvas.cr_, CAIRO_OPERATOR_OVER);
  cairo_surface_destroy(loaded);
  return canvas;
}

}  // namespace assetgen
