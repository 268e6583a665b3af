#include "game/shell/SaveUtil.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "game/shell/App.h"

namespace game {

engine::SettingsStore* SaveUtil::Store() {
  App* app = App::instance();
  return app ? app->GetEngine().Find<engine::SettingsStore>() : nullptr;
}

bool SaveUtil::SetInt(const std::string& key, int increment) {
  engine::SettingsStore* store = Store();
  if (!store) {
    engine::Log::Warning("no settings store: '" + key + "' was not counted");
    return false;
  }
  return store->SetInt(key, store->GetInt(key, 0) + increment);
}

}  // namespace game
