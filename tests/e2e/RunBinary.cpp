#include "RunBinary.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

RunResult RunBossDash(const std::vector<std::string>& args, bool underXvfb, int timeoutSeconds) {
  std::vector<std::string> argv;
  if (underXvfb) {
    argv = {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24"};
  }
  argv.push_back(std::string(BOSSDASH_TEST_BIN_DIR) + "/bossdash");
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, timeoutSeconds);
}

RunResult RunProgram(const std::vector<std::string>& program, int timeoutSeconds) {
  std::vector<std::string> argv = program;
  std::vector<char*> cargv;
  for (auto& a : argv)
    cargv.push_back(a.data());
  cargv.push_back(nullptr);

  TempDir outDir;
  const std::string outFile = outDir / "output.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The run gets a process group of its own, so a time-out can end all of it: under xvfb-run that
  // is the script, its Xvfb server and the game, which a kill of xvfb-run alone would leave behind.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  RunResult result;
  int rc = posix_spawnp(&pid, cargv[0], &actions, &attributes, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    result.output = "could not start " + argv[0];
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid)
      break;
    if (std::chrono::steady_clock::now() > deadline) {
      // The leader is not reaped yet, so its group id cannot have been handed to anyone else.
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.output = "timed out\n";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.output += ReadFile(outFile);
  return result;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace e2e
