// bench_bare_window: the reference the start-up and memory benchmarks hold the game against. A
// bare SDL program that opens the window the game opens (same size and flags), clears and
// presents frames, and nothing else.
//
//   bench_bare_window [--headless] [--renderer gpu|software] [--frames N] [--marker FILE]
//
// --headless uses the dummy video driver, a hidden window and the software renderer, as the game
// does when a headless run draws. --renderer gpu (the default) asks SDL for its accelerated
// renderer, as any SDL program does; software makes SDL's software renderer with a window surface
// of plain memory, as the game does on a machine without a GPU. --marker names a file written
// (whole, by a rename) as soon as the first frame is presented, the moment the start-up benchmark
// times. --frames (default 1) is how many frames are presented, a sixtieth of a second apart,
// before the program quits.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr Uint32 kFrameMs = 16;

bool WriteMarker(const std::string& path) {
  const std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f)
    return false;
  const bool written = std::fputs("first frame\n", f) >= 0;
  return std::fclose(f) == 0 && written && std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  bool software = false;
  long frames = 1;
  std::string marker;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--renderer" && hasValue &&
               (argv[i + 1] == std::string_view("gpu") ||
                argv[i + 1] == std::string_view("software"))) {
      software = argv[++i] == std::string_view("software");
    } else if (arg == "--frames" && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--marker" && i + 1 < argc) {
      marker = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: bench_bare_window [--headless] [--renderer gpu|software] [--frames N] "
                   "[--marker FILE]\n");
      return 2;
    }
  }
  if (frames < 1 || frames > 100000) {
    std::fprintf(stderr, "bench_bare_window: --frames must be 1 to 100000\n");
    return 2;
  }
  if (headless)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  // Without it SDL would make a GL context to decide how to back the software renderer's surface.
  if (software)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window = SDL_CreateWindow("bench_bare_window", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, kWidth, kHeight, flags);
  SDL_Renderer* renderer = nullptr;
  if (window && !headless && !software)
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (window && !renderer)
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  int exitCode = 0;
  for (long frame = 0; frame < frames; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 0xBF, 0xE6, 0xFF, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (frame == 0 && !marker.empty() && !WriteMarker(marker)) {
      std::fprintf(stderr, "bench_bare_window: cannot write %s\n", marker.c_str());
      exitCode = 1;
      break;
    }
    if (frame + 1 < frames)
      SDL_Delay(kFrameMs);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return exitCode;
}
