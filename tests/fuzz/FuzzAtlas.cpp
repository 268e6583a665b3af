// Fuzz target of the atlas description, the JSON that says where each frame of a sprite sheet
// lies: any text is cut against a small sheet as a clip's atlas would be.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "FuzzFolder.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "game/anim/AnimDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  // The folder stands for the assets folder, holding the one description under test.
  {
    std::ofstream out(fuzz::ProcessFolder() / "sheet.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const engine::Resources resources(fuzz::ProcessFolder());
  const auto sheet = engine::Texture::Create(64, 32);
  const auto sprites = game::AnimDataManager::ConvertSprites(resources, sheet, "sheet.json");
  for (const auto& sprite : sprites) {
    if (!sprite)
      std::abort();
  }
  return 0;
}
