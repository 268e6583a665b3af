#include "ChildRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <random>

extern char** environ;

namespace benchsupport {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads inotify events until one names `marker`.
bool SawMarker(int fd, const std::string& marker) {
  // Aligned because the events are read in place through a cast pointer.
  alignas(inotify_event) std::array<char, 4096> buffer;
  // Makes a single read. The descriptor does not block, and a failed read gives -1, which skips
  // the loop and returns false.
  const ssize_t got = read(fd, buffer.data(), buffer.size());
  for (ssize_t at = 0; at < got;) {
    const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
    if (event->len > 0 && marker == event->name)
      return true;
    // `len` includes the NUL padding after the name, so this lands exactly on the next event.
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
  }
  return false;
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& stem) {
  std::random_device rd;
  // The process id and a random number keep runs at the same time out of each other's folders.
  path_ = std::filesystem::temp_directory_path() /
          (stem + "-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // With an error code remove_all reports failure instead of throwing, which a destructor must not
  // do; a failed removal is ignored.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& markerFolder, const std::string& marker,
                     double timeoutSeconds) {
  ChildResult result;
  int watch = -1;
  if (!marker.empty()) {
    std::error_code ec;
    std::filesystem::remove(markerFolder / marker, ec);
    watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 ||
        inotify_add_watch(watch, markerFolder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
      result.error = "cannot watch " + markerFolder.string();
      if (watch >= 0)
        close(watch);
      return result;
    }
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.error = "cannot start " + program;
    if (watch >= 0)
      close(watch);
    return result;
  }

  const double timeoutMs = timeoutSeconds * 1000.0;
  bool overran = false;
  if (watch >= 0) {
    while (!result.markerMs) {
      const double left = timeoutMs - MsSince(start);
      if (left <= 0) {
        overran = true;
        break;
      }
      pollfd p{watch, POLLIN, 0};
      // Short polls, so a child that ends without the marker is noticed soon.
      const int ready = poll(&p, 1, static_cast<int>(std::min(left, 50.0)) + 1);
      if (ready > 0 && SawMarker(watch, marker)) {
        result.markerMs = MsSince(start);
      } else if (ready == 0) {
        // A child that ended without the marker will never write it; it stays waitable (WNOWAIT)
        // for the wait below, which reads its status and resource use.
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid)
          break;
      }
    }
    close(watch);
  }

  if (overran)
    kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  while (true) {
    const pid_t done = wait4(pid, &status, overran ? 0 : WNOHANG, &usage);
    if (done == pid)
      break;
    if (done < 0) {
      result.error = "lost the child process";
      return result;
    }
    if (MsSince(start) > timeoutMs) {
      overran = true;
      kill(pid, SIGKILL);
    } else {
      usleep(1000);
    }
  }
  result.exitMs = MsSince(start);
  // ru_maxrss is in kilobytes on Linux.
  result.peakResidentMb = static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (overran) {
    result.error = program + " ran past " + std::to_string(timeoutSeconds) + " s";
  } else if (result.exitCode != 0) {
    result.error = program + " ended with status " + std::to_string(result.exitCode);
  } else if (!marker.empty() && !result.markerMs) {
    result.error = program + " ended without writing " + marker;
  }
  return result;
}

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// Sorts the caller's vector in place, so the order of the runs is lost. {3, 1, 2} gives 2, {4, 1,
// 3, 2} gives (2 + 3) / 2 = 2.5, and an empty vector gives 0.
double Median(std::vector<double>& values) {
  if (values.empty())
    return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

}  // namespace benchsupport
