#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

namespace engine {

Texture::Texture(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

std::shared_ptr<Texture> Texture::Create(int width, int height) {
  return std::make_shared<Texture>(width, height);
}

Rgba Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Rgba value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = value;
}

bool Texture::CopyPixels(const Texture& source, int x, int y, int w, int h, int destX, int destY) {
  // Clip the block against the source, then against this texture.
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, source.width_), y1 = std::min(y + h, source.height_);
  if (x0 >= x1 || y0 >= y1) return false;
  destX += x0 - x;
  destY += y0 - y;
  if (destX < 0) {
    x0 -= destX;
    destX = 0;
  }
  if (destY < 0) {
    y0 -= destY;
    destY = 0;
  }
  x1 = std::min(x1, x0 + (width_ - destX));
  y1 = std::min(y1, y0 + (height_ - destY));
  if (x0 >= x1 || y0 >= y1) return true;
  const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * sizeof(Rgba);
  for (int row = y0; row < y1; ++row) {
    const Rgba* from = &source.pixels_[static_cast<std::size_t>(row) * source.width_ + x0];
    Rgba* to = &pixels_[static_cast<std::size_t>(destY + row - y0) * width_ + destX];
    std::memcpy(to, from, rowBytes);
  }
  return true;
}

bool Texture::SetPixels(std::span<const Rgba> pixels) {
  if (pixels.size() != pixels_.size()) return false;
  std::copy(pixels.begin(), pixels.end(), pixels_.begin());
  return true;
}

void Texture::LoadTopDown(int width, int height, std::span<const std::uint8_t> rgba) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * height_, Rgba{});
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
  if (rgba.size() < rowBytes * height_) return;
  for (int row = 0; row < height_; ++row) {
    std::memcpy(&pixels_[static_cast<std::size_t>(height_ - 1 - row) * width_],
                rgba.data() + rowBytes * row, rowBytes);
  }
  destroyed_ = false;
}

void Texture::Destroy() {
  pixels_.clear();
  pixels_.shrink_to_fit();
  width_ = height_ = 0;
  destroyed_ = true;
  ++version_;
}

}  // namespace engine
