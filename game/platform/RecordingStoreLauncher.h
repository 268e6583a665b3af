#pragma once
// RecordingStoreLauncher: the store launcher for tests and headless runs. It keeps every intent it
// is given and launches nothing; an intent "succeeds" when its app package (or, for an intent
// without one, any app) is listed as installed, so tests can walk the fallback chains.

#include <set>
#include <string>
#include <vector>

#include "game/platform/StoreLauncher.h"

namespace game {

class RecordingStoreLauncher : public StoreLauncher {
 public:
  bool StartActivity(const Intent& intent) override;

  // Apps that answer intents naming them; "" stands for the browser and other unnamed answers.
  std::set<std::string> installed;
  std::vector<Intent> intents;
};

}  // namespace game
