#include "engine/render/sdl/ScaledCopies.h"

#include <algorithm>
#include <string>

#include "engine/core/LogOnce.h"

namespace engine {

SDL_Texture* ScaledCopies::For(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& from,
                               int width, int height, std::uint64_t frame, std::size_t maxPixels) {
  auto it = std::find_if(copies_.begin(), copies_.end(), [&](const Copy& c) {
    return c.width == width && c.height == height && c.from.x == from.x && c.from.y == from.y &&
           c.from.w == from.w && c.from.h == from.h;
  });
  if (it == copies_.end()) {
    // Only noted the first time: a size seen once may be a step of a picture growing.
    // When full, a size only noted goes before a copy made, the one drawn longest ago first.
    if (copies_.size() >= MAX_COPIES) {
      copies_.erase(
          std::min_element(copies_.begin(), copies_.end(), [](const Copy& a, const Copy& b) {
            const bool aMade = a.texture != nullptr;
            const bool bMade = b.texture != nullptr;
            return aMade != bMade ? bMade : a.lastFrame < b.lastFrame;
          }));
    }
    Copy noted;
    noted.from = from;
    noted.width = width;
    noted.height = height;
    noted.lastFrame = frame;
    copies_.push_back(std::move(noted));
    return nullptr;
  }
  const bool again = it->lastFrame + 1 >= frame;
  it->lastFrame = frame;
  if (!it->texture && !it->failed && again &&
      HeldPixels() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <=
          maxPixels) {
    it->texture.reset(Make(renderer, source, from, width, height));
    it->failed = !it->texture;
  }
  return it->texture.get();
}

SDL_Texture* ScaledCopies::Make(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& from,
                                int width, int height) {
  static LogOnce failureLog;
  // In the source's own pixel format, so that the copy is a plain scaling, not a conversion too.
  Uint32 format = SDL_PIXELFORMAT_RGBA32;
  SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr);
  SDL_Texture* copy = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!copy) {
    failureLog.Warning("Drawing: cannot make a " + std::to_string(width) + "x" +
                       std::to_string(height) + " copy of a picture (" + SDL_GetError() +
                       "); it is drawn scaled.");
    return nullptr;
  }
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureBlendMode(source, &blend);
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  // Copied as they are, transparent pixels too: the copy is blended (or not) where it is drawn.
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  // The renderer keeps the window's viewport and clip apart from a target's and gives them back.
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  const bool made = SDL_SetRenderTarget(renderer, copy) == 0 &&
                    SDL_RenderCopy(renderer, source, &from, nullptr) == 0;
  SDL_SetRenderTarget(renderer, target);
  SDL_SetTextureBlendMode(source, blend);
  SDL_SetTextureColorMod(source, r, g, b);
  SDL_SetTextureAlphaMod(source, a);
  if (!made) {
    failureLog.Warning(std::string("Drawing: cannot scale a copy of a picture (") + SDL_GetError() +
                       "); it is drawn scaled.");
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  return copy;
}

void ScaledCopies::DropUnusedSince(std::uint64_t oldest) {
  std::erase_if(copies_, [oldest](const Copy& c) { return c.lastFrame < oldest; });
}

std::size_t ScaledCopies::HeldPixels() const {
  std::size_t pixels = 0;
  for (const Copy& c : copies_) {
    if (c.texture)
      pixels += static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
  }
  return pixels;
}

std::size_t ScaledCopies::Count() const {
  return static_cast<std::size_t>(std::count_if(
      copies_.begin(), copies_.end(), [](const Copy& c) { return c.texture != nullptr; }));
}

}  // namespace engine
