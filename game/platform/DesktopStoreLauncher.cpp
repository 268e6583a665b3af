#include "game/platform/DesktopStoreLauncher.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <array>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "game/platform/AndroidTool.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace game {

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
#ifdef __EMSCRIPTEN__
  // A page has no system opener to start (WebStoreLauncher opens its store pages); this file is in
  // the page only for IsStoreWebPage.
  engine::Log::Warning("DesktopStoreLauncher: a page opens no program for " + intent.data);
  return false;
#else
  std::string program = "xdg-open";
  std::string address = intent.data;
  std::array<char*, 3> argv{program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    engine::Log::Warning("DesktopStoreLauncher: cannot start xdg-open for " + intent.data);
    return false;
  }
  // The opener may wait for the browser; reap it off the frame loop so it leaves no zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

}  // namespace game
