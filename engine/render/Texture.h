#pragma once
// Texture: an RGBA32 picture held in memory, 8 bits per channel, rows counted upwards from the
// bottom (row 0 is the bottom row), as world and interface coordinates are.
//
// Pixel changes become visible to a drawing backend only after Apply(), which bumps the version the
// backend compares against its uploaded copy. Textures are shared (std::shared_ptr); Destroy() frees
// the pixels at once, for owners that must release memory before the last reference goes.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba&) const = default;
};

class Texture {
 public:
  // A transparent texture of the given size; sizes below 0 are taken as 0.
  Texture(int width, int height);
  static std::shared_ptr<Texture> Create(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsDestroyed() const { return destroyed_; }

  // Reads and writes one pixel; out-of-range reads give transparent black, writes are ignored.
  Rgba GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba value);

  // Copies a block of `source` (left x, bottom y, width w, height h) to (destX, destY) of this
  // texture. Parts of the block outside either texture are skipped. Returns false (and copies
  // nothing) when the block lies wholly outside the source.
  bool CopyPixels(const Texture& source, int x, int y, int w, int h, int destX, int destY);

  // Replaces all pixels from rows laid out bottom row first; returns false on a size mismatch.
  bool SetPixels(std::span<const Rgba> pixels);
  // Replaces all pixels and the size, from rows laid out top row first (as image files are).
  void LoadTopDown(int width, int height, std::span<const std::uint8_t> rgba);

  // The pixel rows, bottom row first.
  std::span<const Rgba> Pixels() const { return pixels_; }
  std::span<Rgba> MutablePixels() { return pixels_; }

  // Makes the current pixels the ones a backend draws.
  void Apply() { ++version_; }
  std::uint64_t Version() const { return version_; }

  // Frees the pixels now; the texture then reads as 0 x 0 and draws nothing.
  void Destroy();

  // A debugging name (the file it came from, the clip that cut it).
  std::string name;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba> pixels_;
  std::uint64_t version_ = 1;
  bool destroyed_ = false;
};

}  // namespace engine
