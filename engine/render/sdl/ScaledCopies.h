#pragma once
// ScaledCopies: one uploaded picture's blocks scaled once to the sizes they are drawn at, for SDL's
// software renderer. That renderer picks the source pixel of every screen pixel again on each
// copy that changes the size, and blends while it picks, several times the work of a copy at the
// picture's own size; most pictures in play are drawn at the same size frame after frame (a
// street tile, a house, a button). A block drawn at one size twice within two frames gets a copy
// made by the renderer itself at that size, without blending (the very pixels the scaled copy
// would pick), which is then drawn at its own size. A size that changes every frame (a picture
// growing or shrinking) never gets one. Internal to the SDL backend; the SDL_Renderer must outlive
// it.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ScaledCopies {
 public:
  // Sizes kept per picture: a street's tiles are one picture drawn at six sizes at once.
  static constexpr std::size_t MAX_COPIES = 8;

  // The copy of `source`'s block `from` at width x height (both above 0), for the drawing of frame
  // `frame`; null when there is none yet, when it would take the copies held past `maxPixels`,
  // or when SDL could not make one (the caller then draws the block scaled, as before). `source`
  // keeps its blend mode and modulation.
  SDL_Texture* For(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& from, int width,
                   int height, std::uint64_t frame, std::size_t maxPixels);
  // Frees the copies (and the sizes noted) not asked for since frame `oldest`.
  void DropUnusedSince(std::uint64_t oldest);
  // Frees every copy: the picture they were made from changed.
  void Clear() { copies_.clear(); }
  // Copies made and held.
  std::size_t Count() const;

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  struct Copy {
    SDL_Rect from{};
    int width = 0;
    int height = 0;
    std::uint64_t lastFrame = 0;
    // SDL could not make it: the block is drawn scaled, and no copy is tried again.
    bool failed = false;
    // Null while the size has been asked for once only.
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;
  };

  std::size_t HeldPixels() const;
  static SDL_Texture* Make(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& from,
                           int width, int height);

  std::vector<Copy> copies_;
};

}  // namespace engine
