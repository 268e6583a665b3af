#pragma once
// SdlContext: the SDL video subsystem, one window and its SDL_Renderer, shared by the window
// module and the backend that draws into it, so whichever goes last closes them. Internal to the
// SDL backend: only engine/render/sdl/*.cpp include this header.

#include <SDL.h>

namespace engine {

struct SdlContext {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool software = false;
  bool vsync = false;
  bool dummyDriver = false;
  // Where the game is drawn inside the drawable area (pixels, y down): the whole of it, or a
  // centred part with bars beside or above and below it when the window's shape is outside the
  // shapes the game is laid out for. The window keeps it; the backend draws into it.
  SDL_Rect content{0, 0, 0, 0};

  SdlContext() = default;
  SdlContext(const SdlContext&) = delete;
  SdlContext& operator=(const SdlContext&) = delete;
  ~SdlContext() {
    if (renderer)
      SDL_DestroyRenderer(renderer);
    if (window)
      SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

}  // namespace engine
