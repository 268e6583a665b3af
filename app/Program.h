#pragma once
// Program: one run of the game from the command line: sets up the engine and its services, starts
// the first scene and runs the frame loop, headless or in a window, with automation.

#include "app/CommandLine.h"

namespace app {

// Returns the process exit code: 0 after a normal run, 2 for a bad script or a failed script
// action, 1 when the game could not start.
int Run(const Options& options);

}  // namespace app
