#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/core/HeapUse.h"
#include "engine/core/Log.h"
#include "engine/render/AlphaMask.h"

namespace engine {
namespace {

// The batch in effect on this thread, if any.
thread_local Texture::ReloadBatch* activeBatch = nullptr;

}  // namespace

// Only the outermost batch takes the thread's slot; a nested one leaves active_ false, so its
// destructor does not end the outer batch early.
Texture::ReloadBatch::ReloadBatch() {
  if (!activeBatch) {
    activeBatch = this;
    active_ = true;
  }
}

Texture::ReloadBatch::~ReloadBatch() {
  if (active_)
    activeBatch = nullptr;
}

std::shared_ptr<Texture> Texture::ReloadWhole(const std::shared_ptr<const Reload>& whole,
                                              std::string& failure) {
  if (!activeBatch)
    return (*whole)(failure);
  // Keyed by the reload's address, which blocks of one picture share. A failure is stored as a
  // null picture, so later blocks do not repeat the attempt.
  auto [it, fresh] = activeBatch->wholes_.try_emplace(whole.get());
  if (fresh) {
    it->second.reload = whole;
    // Reloading a block of a block enters ReloadWhole again and may insert here; std::map keeps
    // `it` valid through that.
    it->second.picture = (*whole)(failure);
  } else if (!it->second.picture) {
    failure = "its picture did not come back";
  }
  return it->second.picture;
}

Texture::PixelBuffer Texture::Allocate(int width, int height) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (count == 0)
    return nullptr;
  return PixelBuffer(static_cast<Rgba*>(std::malloc(count * sizeof(Rgba))));
}

Texture::Texture(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  if (PixelCount() > 0)
    pixels_.reset(static_cast<Rgba*>(std::calloc(PixelCount(), sizeof(Rgba))));
  // A size no memory can hold leaves an empty texture rather than a failure mid-frame.
  if (!pixels_)
    width_ = height_ = 0;
}

Texture::Texture(const Texture& other)
    : name(other.name),
      width_(other.width_),
      height_(other.height_),
      version_(other.version_),
      destroyed_(other.destroyed_),
      released_(other.released_),
      reload_(other.reload_),
      releasedMask_(other.releasedMask_) {
  // A released copy shares the way back instead of pixels.
  if (other.released_)
    return;
  pixels_ = Allocate(other.width_, other.height_);
  if (!pixels_) {
    width_ = height_ = 0;
    return;
  }
  std::memcpy(pixels_.get(), other.pixels_.get(), ByteSize());
}

Texture& Texture::operator=(const Texture& other) {
  // The copy is complete before the move frees the old pixels.
  if (this != &other)
    *this = Texture(other);
  return *this;
}

std::shared_ptr<Texture> Texture::Create(int width, int height) {
  return std::make_shared<Texture>(width, height);
}

std::shared_ptr<Texture> Texture::Cut(const Texture& source, int x, int y, int w, int h) {
  // Compared in 64 bits: a block near the int range must not wrap round into the source.
  const auto inside = [](long long start, long long length, long long limit) {
    return start >= 0 && length > 0 && start + length <= limit;
  };
  if (!inside(x, w, source.width_) || !inside(y, h, source.height_))
    return nullptr;
  // Released pixels are had again for the cut only, and let go with the reloaded whole.
  std::shared_ptr<Texture> reloaded;
  const Texture* from = &source;
  if (!source.pixels_) {
    if (!source.released_ || !source.reload_)
      return nullptr;
    std::string failure;
    reloaded = ReloadWhole(source.reload_, failure);
    // The block's position was checked against the old size, so a picture that came back in
    // another size is refused.
    if (!reloaded || reloaded->width_ != source.width_ || reloaded->height_ != source.height_ ||
        !reloaded->pixels_) {
      Log::Error("Texture '" + source.name + "': cannot cut from it, its pixels do not come back" +
                 (failure.empty() ? std::string() : " (" + failure + ")"));
      return nullptr;
    }
    from = reloaded.get();
  }
  PixelBuffer pixels = Allocate(w, h);
  if (!pixels)
    return nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(Rgba);
  for (int row = 0; row < h; ++row) {
    // Both buffers run bottom row first: in a source 4 wide, x = 1 and y = 2 start at index 9.
    std::memcpy(&pixels[static_cast<std::size_t>(row) * w],
                &from->pixels_[static_cast<std::size_t>(y + row) * from->width_ + x], rowBytes);
  }
  std::shared_ptr<Texture> block = Adopt(w, h, std::move(pixels));
  if (block && source.reload_) {
    // Captures the source's reload, not the source, so the block can come back after the source is
    // gone.
    block->reload_ = std::make_shared<const Reload>(
        [whole = source.reload_, x, y, w, h](std::string& failure) -> std::shared_ptr<Texture> {
          const std::shared_ptr<Texture> picture = ReloadWhole(whole, failure);
          if (!picture)
            return nullptr;
          std::shared_ptr<Texture> cut = Cut(*picture, x, y, w, h);
          if (!cut)
            failure = "its block no longer lies inside the picture";
          return cut;
        });
  }
  return block;
}

std::shared_ptr<Texture> Texture::Adopt(int width, int height, PixelBuffer pixels) {
  auto texture = std::make_shared<Texture>(0, 0);
  if (!texture->Replace(width, height, std::move(pixels)))
    return nullptr;
  return texture;
}

bool Texture::Replace(int width, int height, PixelBuffer pixels) {
  // `pixels` came by value, so a refused buffer is freed on return. Its length cannot be checked
  // here: it must hold width x height pixels.
  if (width <= 0 || height <= 0 || !pixels)
    return false;
  // Every pixel is new: nothing needs to come back first.
  released_ = false;
  reload_.reset();
  releasedMask_.reset();
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  destroyed_ = false;
  return true;
}

Rgba Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !pixels_)
    return {};
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Rgba value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return;
  // Released pixels come back before the write; if they cannot, the write is dropped below.
  TakeOwnership();
  if (!pixels_)
    return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = value;
}

bool Texture::CopyPixels(const Texture& source, int x, int y, int w, int h, int destX, int destY) {
  // Clip the block against the source, then against this texture, in 64 bits so that positions
  // and sizes near the int range cannot overflow.
  long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
  long long x1 = std::min<long long>(static_cast<long long>(x) + w, source.width_);
  long long y1 = std::min<long long>(static_cast<long long>(y) + h, source.height_);
  if (x0 >= x1 || y0 >= y1 || !source.pixels_)
    return false;
  // Clipping the source's left or bottom edge moves the target too: x = -2, w = 5, destX = 0
  // copies columns 0 to 2 to columns 2 to 4.
  long long toX = destX + (x0 - x);
  long long toY = destY + (y0 - y);
  if (toX < 0) {
    x0 -= toX;
    toX = 0;
  }
  if (toY < 0) {
    y0 -= toY;
    toY = 0;
  }
  // The room left in this texture beyond the target position limits the block; when there is none,
  // the call still returns true.
  x1 = std::min(x1, x0 + (width_ - toX));
  y1 = std::min(y1, y0 + (height_ - toY));
  if (x0 >= x1 || y0 >= y1)
    return true;
  // Taken only once something will be copied, so a fully clipped copy keeps the reload.
  TakeOwnership();
  if (!pixels_)
    return true;
  const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * sizeof(Rgba);
  for (long long row = y0; row < y1; ++row) {
    const Rgba* from = &source.pixels_[static_cast<std::size_t>(row * source.width_ + x0)];
    Rgba* to = &pixels_[static_cast<std::size_t>((toY + row - y0) * width_ + toX)];
    std::memcpy(to, from, rowBytes);
  }
  return true;
}

bool Texture::SetPixels(std::span<const Rgba> pixels) {
  if (pixels.size() != PixelCount())
    return false;
  TakeOwnership();
  // No buffer here means either an empty texture, where an empty span succeeds, or a restore that
  // failed.
  if (!pixels_)
    return PixelCount() == 0;
  std::copy(pixels.begin(), pixels.end(), pixels_.get());
  return true;
}

void Texture::LoadTopDown(int width, int height, std::span<const std::uint8_t> rgba) {
  released_ = false;
  reload_.reset();
  releasedMask_.reset();
  width = std::max(width, 0);
  height = std::max(height, 0);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  if (rgba.size() < rowBytes * static_cast<std::size_t>(height)) {
    // Too few bytes for the size: a transparent picture of that size.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels_.reset(count ? static_cast<Rgba*>(std::calloc(count, sizeof(Rgba))) : nullptr);
    width_ = pixels_ ? width : 0;
    height_ = pixels_ ? height : 0;
    destroyed_ = false;
    return;
  }
  PixelBuffer pixels = Allocate(width, height);
  if (!pixels)
    width = height = 0;
  for (int row = 0; row < height; ++row) {
    // Flips the rows: with height 3, the input's row 0 lands in row 2.
    std::memcpy(&pixels[static_cast<std::size_t>(height - 1 - row) * width],
                rgba.data() + rowBytes * row, rowBytes);
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  destroyed_ = false;
}

void Texture::Destroy() {
  pixels_.reset();
  width_ = height_ = 0;
  destroyed_ = true;
  released_ = false;
  reload_.reset();
  releasedMask_.reset();
  // Raises the version itself, so a backend can notice without an Apply().
  ++version_;
}

std::span<Rgba> Texture::MutablePixels() {
  TakeOwnership();
  return {pixels_.get(), pixels_ ? PixelCount() : std::size_t{0}};
}

void Texture::TakeOwnership() {
  if (released_ && !RestorePixels())
    Log::Warning("Texture '" + name +
                 "': changed in code while its pixels are lost; the change "
                 "is dropped");
  reload_.reset();
}

void Texture::SetReload(Reload reload) {
  if (!reload) {
    // Pixels that cannot come back must not stay away; a restore that fails has logged that the
    // texture draws nothing.
    if (released_)
      static_cast<void>(RestorePixels());
    reload_.reset();
    return;
  }
  reload_ = std::make_shared<const Reload>(std::move(reload));
}

void Texture::ReleasePixels() {
  if (!CanRelease())
    return;
  releasedMask_ =
      AlphaMask::Cut(*this, {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)});
  NoteFreedInHeap(ByteSize());
  pixels_.reset();
  released_ = true;
}

bool Texture::RestorePixels() {
  // Held pixels count as success; an empty or destroyed texture has nothing to restore and gives
  // false.
  if (pixels_ || !released_)
    return pixels_ != nullptr;
  std::string failure = "it has no way back";
  std::shared_ptr<Texture> fresh;
  if (reload_) {
    failure.clear();
    try {
      // Called directly: a block's reload goes through ReloadWhole for its picture, which is where
      // a batch shares the work. A thrown std::exception becomes the logged reason.
      fresh = (*reload_)(failure);
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  if (fresh && (fresh->width_ != width_ || fresh->height_ != height_ || !fresh->pixels_)) {
    failure = "it now holds " + std::to_string(fresh->width_) + " x " +
              std::to_string(fresh->height_) + " pixels, not " + std::to_string(width_) + " x " +
              std::to_string(height_);
    fresh.reset();
  }
  if (!fresh) {
    Log::Error("Texture '" + name + "': cannot get its pixels back (" +
               (failure.empty() ? std::string("no reason given") : failure) +
               "); it draws nothing");
    return false;
  }
  pixels_ = std::move(fresh->pixels_);
  released_ = false;
  releasedMask_.reset();
  return true;
}

}  // namespace engine
