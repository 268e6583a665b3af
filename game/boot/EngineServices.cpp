#include "game/boot/EngineServices.h"

#include "engine/core/Engine.h"
#include "engine/core/StateWriter.h"
#include "engine/device/Device.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "game/boot/PlatformHooks.h"
#include "game/shell/GameSettings.h"

namespace game {

engine::Device& ProvideEngineServices(engine::Engine& engine, const std::filesystem::path& dataDir,
                                      const std::filesystem::path& assetsDir) {
  engine.Provide(std::make_unique<engine::SettingsStore>(dataDir / SETTINGS_FILE));
  engine.Provide(std::make_unique<engine::Files>(dataDir));
  engine.Provide(std::make_unique<engine::Resources>(assetsDir));
  engine.Provide(std::make_unique<engine::StateSections>());
  engine.Provide<GameHooks>(std::make_unique<PlatformHooks>());
  engine::Device& device = engine.Provide(std::make_unique<engine::Device>());
  device.SetPackageId(GameSettings::PACKAGE_ID);
  return device;
}

}  // namespace game
