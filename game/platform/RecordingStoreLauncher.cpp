/*
 * Records each intent before answering, so failed attempts are kept too.
 */
#include "game/platform/RecordingStoreLauncher.h"

namespace game {

bool RecordingStoreLauncher::StartActivity(const Intent& intent) {
  intents.push_back(intent);
  return installed.contains(intent.packageName);
}

}  // namespace game
