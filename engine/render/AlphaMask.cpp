#include "engine/render/AlphaMask.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<const AlphaMask> AlphaMask::Cut(const Texture& texture, Rect rect,
                                                std::uint8_t threshold) {
  const std::span<const Rgba> pixels = texture.Pixels();
  const int texW = texture.Width();
  const int texH = texture.Height();
  if (texture.IsDestroyed() || texW <= 0 || texH <= 0 ||
      pixels.size() < static_cast<std::size_t>(texW) * static_cast<std::size_t>(texH))
    return nullptr;
  const int x0 = static_cast<int>(std::floor(rect.x));
  const int y0 = static_cast<int>(std::floor(rect.y));
  const int w = static_cast<int>(std::lround(rect.width));
  const int h = static_cast<int>(std::lround(rect.height));
  if (w <= 0 || h <= 0)
    return nullptr;

  auto mask = std::make_shared<AlphaMask>();
  mask->width_ = w;
  mask->height_ = h;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  mask->bits_.assign((count + 63) / 64, 0);
  bool all = true;
  for (int y = 0; y < h; ++y) {
    const int ty = y0 + y;
    for (int x = 0; x < w; ++x) {
      const int tx = x0 + x;
      const bool inside = tx >= 0 && tx < texW && ty >= 0 && ty < texH;
      const bool drawn =
          inside && pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(texW) +
                           static_cast<std::size_t>(tx)]
                            .a >= threshold;
      if (drawn) {
        const std::size_t i =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        mask->bits_[i / 64] |= std::uint64_t{1} << (i % 64);
      } else {
        all = false;
      }
    }
  }
  if (all) {
    mask->opaque_ = true;
    mask->bits_.clear();
    mask->bits_.shrink_to_fit();
  }
  return mask;
}

Vec2 AlphaMask::DrawnCentre() const {
  const Vec2 middle{static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f};
  if (opaque_)
    return middle;
  int minX = width_, minY = height_, maxX = -1, maxY = -1;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (Covers(x, y)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  if (maxX < 0)
    return middle;
  const Vec2 aim{static_cast<float>(minX + maxX + 1) * 0.5f,
                 static_cast<float>(minY + maxY + 1) * 0.5f};
  Vec2 best = aim;
  float bestDistance = -1.0f;
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      if (!Covers(x, y))
        continue;
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = (p - aim).Length();
      if (bestDistance < 0.0f || d < bestDistance) {
        bestDistance = d;
        best = p;
      }
    }
  }
  return best;
}

bool AlphaMask::Covers(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return false;
  if (opaque_)
    return true;
  const std::size_t i =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  return (bits_[i / 64] >> (i % 64)) & 1u;
}

}  // namespace engine
