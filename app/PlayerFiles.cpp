#include "app/PlayerFiles.h"

#include "engine/sdk/desktop/DesktopAnalytics.h"
#include "game/boot/EngineServices.h"
#include "game/promo/MoreGamesSever.h"

namespace app {

engine::ProtectedFiles GameOwnFiles(const std::filesystem::path& dataDir) {
  engine::ProtectedFiles own(dataDir);
  own.AddNamesStartingWith(game::SETTINGS_FILE);
  own.AddName(engine::DesktopAnalytics::EVENTS_FILE);
  for (const char* catalogue : game::MoreGamesSever::JSON_URLS)
    own.AddName(game::MoreGamesSever::TransURLName(catalogue));
  own.AddFolder(game::MoreGamesSever::IMGS_FOLDER);
  own.AddFolder(game::MoreGamesSever::VIDEOS_FOLDER);
  return own;
}

}  // namespace app
