#pragma once
// Canvas: one transparent Cairo image surface with its drawing context, owned for the life of the
// object, so a picture is drawn, encoded and freed in one scope.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class Canvas {
 public:
  // A fully transparent ARGB32 picture; sizes below 1 are raised to 1.
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&& other) noexcept;

  cairo_t* Cr() const { return cr_; }
  cairo_surface_t* Surface() const { return surface_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The picture as PNG bytes. Cairo writes no time stamp, so equal pixels give equal bytes.
  std::vector<std::uint8_t> EncodePng() const;

  // Loads a PNG file into a new canvas; an unreadable file gives a 1 x 1 transparent canvas and
  // sets `ok` to false.
  static Canvas FromPngFile(const std::string& path, bool& ok);

 private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace assetgen
