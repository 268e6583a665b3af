#pragma once
// ChildRun: runs a program as a child process for the start-up and memory benchmarks, and times
// it from the moment it is spawned until a marker file appears in its folder (the program writes
// it, whole, by a rename, when its first frame is up), then waits for it to end and reads its peak
// resident set and CPU time. Every run is bounded in time; a program that overruns is killed.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace benchsupport {

struct ChildResult {
  // Milliseconds from the spawn until the marker appeared; empty when it never did.
  std::optional<double> markerMs;
  // Milliseconds from the spawn until the process had ended.
  double exitMs = 0.0;
  // Peak resident set of the process, in megabytes (10^6 bytes).
  double peakResidentMb = 0.0;
  // CPU time of the process and every thread of it, user and system, in milliseconds.
  double cpuMs = 0.0;
  // The exit status, or -1 when it did not end by itself (a signal, or killed on overrunning).
  int exitCode = -1;
  // What went wrong, for SkipWithError; empty when the run went as asked.
  std::string error;
};

// A fresh folder under the temporary directory, removed with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& stem);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs `program` with `args` (its output discarded) for at most `timeoutSeconds`. When `marker`
// is given, it is a file name inside `markerFolder` to wait for.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& markerFolder, const std::string& marker,
                     double timeoutSeconds);

// True when an X display is there to open windows on (bench/run starts Xvfb for these).
bool HaveDisplay();

// The median of `values` (which it sorts); 0 for none.
double Median(std::vector<double>& values);

}  // namespace benchsupport
