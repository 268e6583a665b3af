#pragma once
// SdlTextRenderer: lays out and draws DrawText items with SDL_ttf. Fonts are opened per pixel
// size from the face FontLocator finds; each laid-out line becomes a texture cached by (text,
// size, colour) with a least-recently-used bound. Internal to the SDL backend; the SDL_Renderer
// must outlive it.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogOnce.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/LruCache.h"

namespace engine {

class SdlTextRenderer {
 public:
  SdlTextRenderer(SDL_Renderer* renderer, std::size_t lineCacheSize);
  ~SdlTextRenderer();
  SdlTextRenderer(const SdlTextRenderer&) = delete;
  SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

  // Draws `text` into the renderer's target, whose height is `targetHeight` pixels.
  void Draw(const DrawText& text, int targetHeight);
  std::size_t CachedLineCount() const { return lines_.Size(); }

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  struct LineTexture {
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;
    int width = 0;
    int height = 0;
  };
  struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  };

  TTF_Font* FontFor(int pixelSize);
  const std::vector<std::string>& LinesOf(const DrawText& text, TTF_Font* font, int pixelSize);
  LineTexture* LineFor(const std::string& line, TTF_Font* font, int pixelSize, SDL_Color color);

  SDL_Renderer* renderer_;
  bool ttfReady_ = false;
  LogOnce fontMissingLog_;
  std::map<int, std::unique_ptr<TTF_Font, FontDeleter>> fonts_;
  LruCache<std::vector<std::string>> layouts_;
  LruCache<LineTexture> lines_;
};

}  // namespace engine
