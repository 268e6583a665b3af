#include "engine/render/AlphaMask.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/render/Texture.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Bit i set when pixel i (of n, at most 64) has alpha at or above the threshold.
std::uint64_t ThresholdBits(const Rgba* pixels, int n, std::uint8_t threshold) {
  std::uint64_t word = 0;
  for (int i = 0; i < n; ++i)
    word |= static_cast<std::uint64_t>(pixels[i].a >= threshold) << i;
  return word;
}

// The same for the threshold 128, where a pixel counts when its alpha's top bit is set. On a
// little-endian machine alpha is the top byte of each pixel read as a 32-bit word, so that bit is
// the word's sign: SSE2 gathers four at once, other machines read two pixels at a time.
std::uint64_t HalfOpaqueBits(const Rgba* pixels, int n) {
  std::uint64_t word = 0;
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    word |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(four))) << i;
  }
#endif
  for (; i + 2 <= n; i += 2) {
    std::uint64_t two;
    std::memcpy(&two, pixels + i, sizeof two);
    word |= (((two >> 31) & 1u) | ((two >> 62) & 2u)) << i;
  }
  if (i < n)
    word |= static_cast<std::uint64_t>(pixels[i].a >> 7) << i;
  return word;
}

// Writes the n (at most 64) low bits of `word` at bit `bit` of `words`, split over two words
// where it crosses one's end.
void PutBits(std::uint64_t* words, std::size_t bit, std::uint64_t word, int n) {
  const std::size_t shift = bit & 63;
  words[bit >> 6] |= word << shift;
  if (shift != 0 && shift + static_cast<std::size_t>(n) > 64)
    words[(bit >> 6) + 1] |= word >> (64 - shift);
}

// The n (at most 64) bits of `words` from bit `bit` on, as the low bits of one word.
std::uint64_t GetBits(const std::uint64_t* words, std::size_t bit, int n) {
  const std::size_t shift = bit & 63;
  std::uint64_t word = words[bit >> 6] >> shift;
  if (shift != 0 && shift + static_cast<std::size_t>(n) > 64)
    word |= words[(bit >> 6) + 1] << (64 - shift);
  return n < 64 ? word & ((std::uint64_t{1} << n) - 1) : word;
}

struct Block {
  int x, y, w, h;
};

// The whole pixels a rectangle of a texture covers: its corner rounded down, its size to the
// nearest pixel.
Block PixelBlock(Rect rect) {
  return {static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
          static_cast<int>(std::lround(rect.width)), static_cast<int>(std::lround(rect.height))};
}

}  // namespace

std::shared_ptr<const AlphaMask> AlphaMask::Cut(const std::shared_ptr<const AlphaMask>& whole,
                                                Rect rect) {
  if (!whole)
    return nullptr;
  const auto [x0, y0, w, h] = PixelBlock(rect);
  if (w <= 0 || h <= 0)
    return nullptr;
  if (x0 == 0 && y0 == 0 && w == whole->width_ && h == whole->height_)
    return whole;

  auto mask = std::make_shared<AlphaMask>();
  mask->width_ = w;
  mask->height_ = h;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  mask->bits_.assign((count + 63) / 64, 0);
  const int from = std::max(0, -x0);
  const int to = std::min(w, whole->width_ - x0);
  std::size_t drawn = 0;
  for (int y = 0; y < h; ++y) {
    const int sy = y0 + y;
    if (sy < 0 || sy >= whole->height_ || from >= to)
      continue;
    std::size_t bit =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(from);
    if (whole->opaque_) {
      // Every pixel of the row's part on the picture is drawn.
      for (int x = from; x < to;) {
        const int n = std::min(64, to - x);
        PutBits(mask->bits_.data(), bit, n < 64 ? (std::uint64_t{1} << n) - 1 : ~std::uint64_t{0},
                n);
        drawn += static_cast<std::size_t>(n);
        bit += static_cast<std::size_t>(n);
        x += n;
      }
      continue;
    }
    std::size_t source = static_cast<std::size_t>(sy) * static_cast<std::size_t>(whole->width_) +
                         static_cast<std::size_t>(x0 + from);
    for (int x = from; x < to;) {
      const int n = std::min(64, to - x);
      const std::uint64_t word = GetBits(whole->bits_.data(), source, n);
      drawn += static_cast<std::size_t>(std::popcount(word));
      PutBits(mask->bits_.data(), bit, word, n);
      bit += static_cast<std::size_t>(n);
      source += static_cast<std::size_t>(n);
      x += n;
    }
  }
  mask->SettleOpaque(drawn == count);
  return mask;
}

std::shared_ptr<const AlphaMask> AlphaMask::Cut(const Texture& texture, Rect rect,
                                                std::uint8_t threshold) {
  if (texture.IsReleased()) {
    if (threshold != DEFAULT_THRESHOLD)
      return nullptr;
    return Cut(texture.ReleasedMask(), rect);
  }
  const std::span<const Rgba> pixels = texture.Pixels();
  const int texW = texture.Width();
  const int texH = texture.Height();
  if (texture.IsDestroyed() || texW <= 0 || texH <= 0 ||
      pixels.size() < static_cast<std::size_t>(texW) * static_cast<std::size_t>(texH))
    return nullptr;
  const auto [x0, y0, w, h] = PixelBlock(rect);
  if (w <= 0 || h <= 0)
    return nullptr;

  auto mask = std::make_shared<AlphaMask>();
  mask->width_ = w;
  mask->height_ = h;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  mask->bits_.assign((count + 63) / 64, 0);
  // Bits run row by row from the bottom-left, 64 to a word; the part of each row that lies on the
  // texture is read straight from its row, the rest stays clear.
  std::size_t drawn = 0;
  std::uint64_t* words = mask->bits_.data();
  const bool fastHalf = threshold == 128 && std::endian::native == std::endian::little;
  const int from = std::max(0, -x0);
  const int to = std::min(w, texW - x0);
  for (int y = 0; y < h; ++y) {
    const int ty = y0 + y;
    if (ty < 0 || ty >= texH || from >= to)
      continue;
    const Rgba* row = pixels.data() +
                      static_cast<std::size_t>(ty) * static_cast<std::size_t>(texW) +
                      static_cast<std::size_t>(x0);
    std::size_t bit =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(from);
    // 64 pixels make one word, written at the row's bit offset (split over two words).
    for (int x = from; x < to;) {
      const int n = std::min(64, to - x);
      const std::uint64_t word =
          fastHalf ? HalfOpaqueBits(row + x, n) : ThresholdBits(row + x, n, threshold);
      drawn += static_cast<std::size_t>(std::popcount(word));
      PutBits(words, bit, word, n);
      bit += static_cast<std::size_t>(n);
      x += n;
    }
  }
  mask->SettleOpaque(drawn == count);
  return mask;
}

void AlphaMask::SettleOpaque(bool everyPixelDrawn) {
  if (!everyPixelDrawn)
    return;
  opaque_ = true;
  bits_.clear();
  bits_.shrink_to_fit();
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
