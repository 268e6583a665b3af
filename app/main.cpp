// bossdash: the game's program. See app/CommandLine.cpp for the options.

#include <iostream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/CommandLine.h"
#include "app/Program.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Pictures are large and come and go with the scenes: a fixed threshold keeps them in their own
  // mappings, so each freed one goes back to the system at once (glibc would otherwise raise the
  // threshold after the first free and keep later ones in a heap that does not shrink).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "bossdash: " << parsed.error << "\n"
              << "Try 'bossdash --help'.\n";
    return 2;
  }
  if (parsed.options.help) {
    std::cout << app::Usage();
    return 0;
  }
  if (parsed.options.version) {
    std::cout << "bossdash " << BOSSDASH_VERSION << "\n";
    return 0;
  }
  return app::Run(parsed.options);
}
