#pragma once
// Runs the bossdash program for end-to-end tests and reads what it wrote.

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace e2e {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs bin/bossdash with `args`, optionally under xvfb-run, in a process group of its own; waits
// at most `timeoutSeconds`, then kills the whole group (xvfb-run, Xvfb and the game).
RunResult RunBossDash(const std::vector<std::string>& args, bool underXvfb = false,
                      int timeoutSeconds = 120);
// Runs any program (`argv[0]`, looked up in PATH) the same way.
RunResult RunProgram(const std::vector<std::string>& argv, int timeoutSeconds = 120);

// A fresh temporary folder removed when the object goes; the name the e2e tests use for it.
using TempDir = testsupport::TempFolder;

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

}  // namespace e2e
