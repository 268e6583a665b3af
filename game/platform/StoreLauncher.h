#pragma once
// StoreLauncher: what starts a "view" intent for the store links (AndroidTool). On a phone this is
// the Android activity start; on the desktop there are no store apps, so only web pages can open.
// Provided to the engine by the program; without one, links are only written to the log.

#include <string>

namespace game {

class StoreLauncher {
 public:
  // An android.content.Intent with action ACTION_VIEW, as the store links build it.
  struct Intent {
    std::string data;         // the address to view
    std::string packageName;  // the only app allowed to answer; empty: any app
    bool operator==(const Intent&) const = default;
  };

  virtual ~StoreLauncher() = default;
  // Starts the intent; false when no app can handle it (the store app or browser is missing).
  virtual bool StartActivity(const Intent& intent) = 0;
};

}  // namespace game
