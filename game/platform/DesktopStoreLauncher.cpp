#include "game/platform/DesktopStoreLauncher.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <thread>

extern char** environ;
#endif

#include <string>

#include "engine/core/Log.h"
#include "game/platform/AndroidTool.h"

namespace game {
namespace {

#ifdef __EMSCRIPTEN__
// In a page the browser is already there: the store page opens in a new tab, which keeps no link
// back to the game's (with noopener the browser does not say whether the tab opened).
// (The body is JavaScript, which the formatter would break.)
// clang-format off
EM_JS(void, OpenInNewTab, (const char* address), {
  window.open(UTF8ToString(address), "_blank", "noopener");
});
// clang-format on

bool OpenWebPage(const std::string& address) {
  OpenInNewTab(address.c_str());
  return true;
}
#else
bool OpenWebPage(const std::string& address) {
  std::string program = "xdg-open";
  std::string argument = address;
  std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    engine::Log::Warning("DesktopStoreLauncher: cannot start xdg-open for " + address);
    return false;
  }
  // The opener may wait for the browser; reap it off the frame loop so it leaves no zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
#endif

}  // namespace

bool DesktopStoreLauncher::IsStoreWebPage(std::string_view address) {
  constexpr std::string_view scheme = "https://";
  if (!address.starts_with(scheme))
    return false;
  const std::string_view rest = address.substr(scheme.size());
  for (std::string_view host :
       {AndroidTool::GOOGLE_PLAY_WEB_HOST, AndroidTool::ONESTORE_WEB_HOST}) {
    if (rest.starts_with(host) && rest.size() > host.size() && rest[host.size()] == '/')
      return true;
  }
  return false;
}

bool DesktopStoreLauncher::StartActivity(const Intent& intent) {
  // No store app is installed on a desktop: such intents fail like a missing app on a phone.
  if (!intent.packageName.empty() || !IsStoreWebPage(intent.data))
    return false;
  return OpenWebPage(intent.data);
}

}  // namespace game
