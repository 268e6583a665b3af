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
//
// A picture decoded from a file carries a reload (SetReload): a drawing backend that has uploaded
// it may then let its pixels go (ReleasePixels), so a window holds each picture once, on the
// drawing side, and get them back (RestorePixels) when that copy is lost. Size, name and version
// stay; pixel reads see none meanwhile; the one-bit mask kept of the drawn pixels still answers
// presses. A texture made or changed in code has no reload and keeps its pixels.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AlphaMask;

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
  // Makes the picture anew from where it came from (decodes its file, cuts its block); null, with
  // the reason in `failure`, when that no longer works. Called on the frame loop.
  using Reload = std::function<std::shared_ptr<Texture>(std::string& failure)>;

  // While one lives on a thread, the blocks cut from one picture that get their pixels back there
  // share a single reload of that picture: a sheet's frames coming back decode the sheet once,
  // not once a frame. It holds those pictures until it goes. Nested ones add nothing.
  class ReloadBatch {
   public:
    ReloadBatch();
    ~ReloadBatch();
    ReloadBatch(const ReloadBatch&) = delete;
    ReloadBatch& operator=(const ReloadBatch&) = delete;

   private:
    friend class Texture;
    struct Whole {
      std::shared_ptr<const Reload> reload;  // keeps the key's address taken
      std::shared_ptr<Texture> picture;
    };
    std::map<const Reload*, Whole> wholes_;
    bool active_ = false;
  };

  // A transparent texture of the given size; sizes below 0 are taken as 0.
  Texture(int width, int height);
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);
  Texture(Texture&&) noexcept = default;
  Texture& operator=(Texture&&) noexcept = default;
  static std::shared_ptr<Texture> Create(int width, int height);

  // A new texture holding the block of `source` at (left x, bottom y) of w x h, copied once; null
  // when the block is empty or does not lie wholly inside the source. A source with a reload
  // gives the block one (the source's, cut); a source whose pixels were released is reloaded
  // for the cut.
  static std::shared_ptr<Texture> Cut(const Texture& source, int x, int y, int w, int h);
  // A texture that takes over `pixels` (width x height, bottom row first); null for an empty size
  // or no buffer.
  static std::shared_ptr<Texture> Adopt(int width, int height, PixelBuffer pixels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsDestroyed() const { return destroyed_; }

  // Reads and writes one pixel; out-of-range reads give transparent black, writes are ignored.
  // Every change in code (these writes, SetPixels, Replace, LoadTopDown, MutablePixels, being
  // the target of CopyPixels) drops the reload, and first gets released pixels back.
  Rgba GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba value);

  // Copies a block of `source` (left x, bottom y, width w, height h) to (destX, destY) of this
  // texture. Parts of the block outside either texture are skipped. Returns false (and copies
  // nothing) when the block lies wholly outside the source.
  [[nodiscard]] bool CopyPixels(const Texture& source, int x, int y, int w, int h, int destX,
                                int destY);

  // Replaces all pixels from rows laid out bottom row first; returns false on a size mismatch.
  [[nodiscard]] bool SetPixels(std::span<const Rgba> pixels);
  // Replaces all pixels and the size with `pixels` (width x height, bottom row first), taken over
  // as they are; returns false (leaving the texture alone) for an empty size or no buffer.
  [[nodiscard]] bool Replace(int width, int height, PixelBuffer pixels);
  // Replaces all pixels and the size, from rows laid out top row first (as image files are).
  void LoadTopDown(int width, int height, std::span<const std::uint8_t> rgba);

  // The pixel rows, bottom row first; empty while released.
  std::span<const Rgba> Pixels() const {
    return {pixels_.get(), pixels_ ? PixelCount() : std::size_t{0}};
  }
  std::span<Rgba> MutablePixels();
  // The bytes the pixels take (none while released).
  std::size_t ByteSize() const { return pixels_ ? PixelCount() * sizeof(Rgba) : 0; }

  // Gives the pixels a way back (see the top of this file); an empty function takes it away.
  void SetReload(Reload reload);
  // True when the pixels held can be let go: there is a reload and nothing changed them since.
  bool CanRelease() const { return reload_ && pixels_; }
  // Keeps the mask of the drawn pixels and frees the pixels; nothing when CanRelease is false.
  void ReleasePixels();
  bool IsReleased() const { return released_; }
  // Gets released pixels back through the reload; true when the texture holds its pixels after.
  // A reload that fails (or gives another size) logs one line and the texture stays released.
  [[nodiscard]] bool RestorePixels();
  // While released: which pixels are drawn (alpha at or above AlphaMask's default threshold), of
  // the whole picture; null otherwise.
  const std::shared_ptr<const AlphaMask>& ReleasedMask() const { return releasedMask_; }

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
  // Before a change in code: the pixels are the texture's own from now on.
  void TakeOwnership();
  // The picture `whole` makes, shared through the thread's ReloadBatch when there is one.
  static std::shared_ptr<Texture> ReloadWhole(const std::shared_ptr<const Reload>& whole,
                                              std::string& failure);
  std::size_t PixelCount() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  }

  int width_ = 0;
  int height_ = 0;
  PixelBuffer pixels_;
  std::uint64_t version_ = 1;
  bool destroyed_ = false;
  bool released_ = false;
  // Shared by copies and by the blocks cut from it.
  std::shared_ptr<const Reload> reload_;
  std::shared_ptr<const AlphaMask> releasedMask_;
};

}  // namespace engine
