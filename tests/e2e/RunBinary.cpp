#include "RunBinary.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

// With BOSSDASH_E2E_KEEP naming a folder, the state dumps and screenshots a run wrote are copied
// there, named by the test and their order in it, so the outputs of two builds on the same scripts
// can be compared file by file (scripts/e2e-outputs).
void KeepOutputs(const std::vector<std::string>& args) {
  const char* keep = std::getenv("BOSSDASH_E2E_KEEP");
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (keep == nullptr || *keep == '\0' || test == nullptr)
    return;
  static int runs = 0;
  static std::string lastTest;
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name)
    if (c == '/')
      c = '_';
  if (name != lastTest) {
    lastTest = name;
    runs = 0;
  }
  ++runs;
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--dump-state" && args[i] != "--screenshot")
      continue;
    const std::filesystem::path written = args[i + 1];
    std::error_code error;
    if (!std::filesystem::is_regular_file(written, error))
      continue;
    const std::filesystem::path copy =
        std::filesystem::path(keep) / (name + "." + std::to_string(runs) + "." + args[i].substr(2) +
                                       written.extension().string());
    std::filesystem::create_directories(copy.parent_path(), error);
    std::filesystem::copy_file(written, copy, std::filesystem::copy_options::overwrite_existing,
                               error);
  }
}

}  // namespace

RunResult RunBossDash(const std::vector<std::string>& args, bool underXvfb, int timeoutSeconds) {
  std::vector<std::string> argv;
  if (underXvfb) {
    argv = {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24"};
  }
  argv.push_back(std::string(BOSSDASH_TEST_BIN_DIR) + "/bossdash");
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult result = RunProgram(argv, timeoutSeconds);
  KeepOutputs(args);
  return result;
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
