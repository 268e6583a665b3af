#include "game/platform/WebStoreLauncher.h"

#include <emscripten.h>

#include "engine/core/Log.h"
#include "game/platform/DesktopStoreLauncher.h"

namespace game {
namespace {

// With noopener the browser gives no window back, so a tab a pop-up blocker stopped cannot be told
// from one that opened: the link counts as started either way.
EM_JS(void, OpenInNewTab, (const char* address),
      { window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer'); });

}  // namespace

bool WebStoreLauncher::StartActivity(const Intent& intent) {
  if (!intent.packageName.empty())
    return false;
  if (!DesktopStoreLauncher::IsStoreWebPage(intent.data)) {
    engine::Log::Warning("WebStoreLauncher: " + intent.data + " is not a store page; not opened");
    return false;
  }
  OpenInNewTab(intent.data.c_str());
  return true;
}

}  // namespace game
