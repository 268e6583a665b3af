/*
 * Looks up pictures and sounds by their asset path and loads each on its first request. Texture
 * and Sound first search their map, then resolve the path through the engine's Resources and
 * decode the file. Sprite builds on Texture, so sprites of one picture share its texture.
 */
#include "game/scenes/SceneAssets.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game {

// The engine holds the single instance, so later calls find the one made here.
SceneAssets& SceneAssets::Of(engine::Engine& engine) {
  if (auto* found = engine.Find<SceneAssets>())
    return *found;
  return engine.Provide(std::make_unique<SceneAssets>(engine));
}

std::shared_ptr<engine::Texture> SceneAssets::Texture(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end())
    return it->second;
  std::shared_ptr<engine::Texture> texture;
  // An engine without Resources is handled like a missing file.
  const auto* resources = engine_.Find<engine::Resources>();
  std::optional<std::filesystem::path> full =
      resources ? resources->FullPath(path) : std::optional<std::filesystem::path>();
  if (!full) {
    engine::Log::Error("picture '" + path + "' is missing from the assets");
  } else {
    texture = engine::ImageCodec::DecodeFile(*full);
    if (texture)
      texture->name = path;
  }
  // A null result is stored as well, so a failed path is neither tried nor logged again.
  textures_[path] = texture;
  return texture;
}

// Sprites are not cached: each call makes a new one covering the full texture.
std::shared_ptr<engine::Sprite> SceneAssets::Sprite(const std::string& path, engine::Vec2 pivot) {
  auto texture = Texture(path);
  if (!texture)
    return nullptr;
  return engine::Sprite::Create(
      texture,
      {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
      pivot);
}

std::shared_ptr<const engine::AudioClip> SceneAssets::Sound(const std::string& path) {
  if (auto it = sounds_.find(path); it != sounds_.end())
    return it->second;
  std::shared_ptr<const engine::AudioClip> clip;
  const auto* resources = engine_.Find<engine::Resources>();
  std::optional<std::filesystem::path> full =
      resources ? resources->FullPath(path) : std::optional<std::filesystem::path>();
  if (!full) {
    engine::Log::Error("sound '" + path + "' is missing from the assets");
  } else {
    clip = engine::AudioClip::Load(full->string());
  }
  // Failures are remembered here too.
  sounds_[path] = clip;
  return clip;
}

}  // namespace game
