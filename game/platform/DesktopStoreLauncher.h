#pragma once
// DesktopStoreLauncher: the store links on the desktop. No store app exists here, so intents for a
// store app or a store scheme fail at once and the links fall back to the store's web page. A web
// page opens in the browser through the system opener (xdg-open, started without a shell) only
// when it is https on one of the stores' own hosts; anything else is refused with a log line.

#include <string_view>

#include "game/platform/StoreLauncher.h"

namespace game {

class DesktopStoreLauncher : public StoreLauncher {
 public:
  bool StartActivity(const Intent& intent) override;

  // True for "https://<host>/..." where host is a store web site the links build.
  static bool IsStoreWebPage(std::string_view address);
};

}  // namespace game
