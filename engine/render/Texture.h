#pragma once
// Texture: an RGBA32 picture held in memory, 8 bits per channel, rows counted upwards from the
// bottom (row 0 is the bottom row), as world and interface coordinates are.
//
// Pixel changes become visible to a drawing backend only after Apply(), which bumps the version the
// backend compares against its uploaded copy. Textures are shared (std::shared_ptr); Destroy()
// frees the pixels at once, for owners that must release memory before the last reference goes.
//
// The pixels live in one plain allocation: a texture cut from another (Cut) or adopted from a
// decoder's buffer (Adopt) is written once, never filled first.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

namespace engine {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba&) const = default;
};

class Texture {
 public:
  // Pixel memory from malloc (stb's decoders hand theirs over that way), freed with free.
  struct FreePixels {
    void operator()(Rgba* pixels) const { std::free(pixels); }
  };
  using PixelBuffer = std::unique_ptr<Rgba[], FreePixels>;

  // A transparent texture of the given size; sizes below 0 are taken as 0.
  Texture(int width, int height);
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);
  Texture(Texture&&) noexcept = default;
  Texture& operator=(Texture&&) noexcept = default;
  static std::shared_ptr<Texture> Create(int width, int height);

  // A new texture holding the block of `source` at (left x, bottom y) of w x h, copied once; null
  // when the block is empty or does not lie wholly inside the source.
  static std::shared_ptr<Texture> Cut(const Texture& source, int x, int y, int w, int h);
  // A texture that takes over `pixels` (width x height, bottom row first); null for an empty size
  // or no buffer.
  static std::shared_ptr<Texture> Adopt(int width, int height, PixelBuffer pixels);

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
  // Replaces all pixels and the size with `pixels` (width x height, bottom row first), taken over
  // as they are; returns false (leaving the texture alone) for an empty size or no buffer.
  bool Replace(int width, int height, PixelBuffer pixels);
  // Replaces all pixels and the size, from rows laid out top row first (as image files are).
  void LoadTopDown(int width, int height, std::span<const std::uint8_t> rgba);

  // The pixel rows, bottom row first.
  std::span<const Rgba> Pixels() const { return {pixels_.get(), PixelCount()}; }
  std::span<Rgba> MutablePixels() { return {pixels_.get(), PixelCount()}; }
  // The bytes the pixels take.
  std::size_t ByteSize() const { return PixelCount() * sizeof(Rgba); }

  // Makes the current pixels the ones a backend draws.
  void Apply() { ++version_; }
  std::uint64_t Version() const { return version_; }

  // Frees the pixels now; the texture then reads as 0 x 0 and draws nothing.
  void Destroy();

  // A debugging name (the file it came from, the clip that cut it).
  std::string name;

 private:
  // An allocation for width x height pixels whose contents are left unwritten.
  static PixelBuffer Allocate(int width, int height);
  std::size_t PixelCount() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  }

  int width_ = 0;
  int height_ = 0;
  PixelBuffer pixels_;
  std::uint64_t version_ = 1;
  bool destroyed_ = false;
};

}  // namespace engine
