// bossdash: the game's program. See app/CommandLine.cpp for the options.

#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"

int main(int argc, char** argv) {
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
