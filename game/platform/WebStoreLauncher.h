#pragma once
// WebStoreLauncher: the store links in a page. No store app answers in a browser, so intents for a
// store app fail at once and the links fall back to the store's web page, which opens in a new tab
// (with noopener, so the store's page gets no hold on the game's). As on the desktop, only https
// pages on the stores' own hosts open; anything else is refused with a log line.

#include "game/platform/StoreLauncher.h"

namespace game {

class WebStoreLauncher : public StoreLauncher {
 public:
  bool StartActivity(const Intent& intent) override;
};

}  // namespace game
