#pragma once
// AlphaMask: which pixels of a sprite's rectangle are drawn, one bit each (alpha at or above a
// threshold). A texture whose pixels a backend let go keeps one of its whole picture, and a
// sprite keeps one of its rectangle, so a press can be tested against the drawn shape when the
// decoded pixels live only on the drawing side. A rectangle drawn through everywhere keeps no
// bits at all.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vec.h"

namespace engine {

class Texture;

class AlphaMask {
 public:
  // Half-transparent edges count as drawn from half opacity on, as the eye reads them.
  static constexpr std::uint8_t DEFAULT_THRESHOLD = 128;

  // The mask of `rect` (texture pixels, x from the left, y from the bottom, whole pixels) of the
  // texture's current pixels, or, once it has released them, of the mask it kept (the default
  // threshold only); nullptr when the texture has neither or the rectangle is empty. Parts of the
  // rectangle outside the texture count as transparent.
  static std::shared_ptr<const AlphaMask> Cut(const Texture& texture, Rect rect,
                                              std::uint8_t threshold = DEFAULT_THRESHOLD);
  // The same cut from a mask of a whole picture: `whole` itself when `rect` is all of it.
  static std::shared_ptr<const AlphaMask> Cut(const std::shared_ptr<const AlphaMask>& whole,
                                              Rect rect);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixel (x, y) of the rectangle, counted from its bottom-left; false outside it.
  bool Covers(int x, int y) const;
  // A drawn pixel at or nearest the middle of the drawn area (x, y from the bottom-left), where a
  // press on the shape surely lands; the rectangle's middle when nothing is drawn.
  Vec2 DrawnCentre() const;
  // The memory the bits take, in bytes.
  std::size_t ByteSize() const { return bits_.size() * sizeof(std::uint64_t); }

 private:
  // A mask whose every pixel is drawn keeps no bits: it answers from the rectangle alone.
  void SettleOpaque(bool everyPixelDrawn);

  int width_ = 0;
  int height_ = 0;
  bool opaque_ = false;
  std::vector<std::uint64_t> bits_;
};

}  // namespace engine
