#pragma once
// SceneAssets: the generated pictures and sounds the scenes are built from, decoded once per run
// and shared by every scene that names them. A missing or broken file gives one log line and a
// null value, which the scripts treat as "nothing to show".

#include <map>
#include <memory>
#include <string>

#include "engine/core/Vec.h"

namespace engine {
class AudioClip;
class Engine;
class Sprite;
class Texture;
}  // namespace engine

namespace game {

class SceneAssets {
 public:
  // The cache of `engine`, made on first use.
  static SceneAssets& Of(engine::Engine& engine);

  explicit SceneAssets(engine::Engine& engine) : engine_(engine) {}

  // A picture under the assets folder ("ui/button_close.png"), readable by scripts.
  std::shared_ptr<engine::Texture> Texture(const std::string& path);
  // A sprite of the whole picture with the given pivot.
  std::shared_ptr<engine::Sprite> Sprite(const std::string& path,
                                         engine::Vec2 pivot = {0.5f, 0.5f});
  // A sound ("sounds/jump.wav").
  std::shared_ptr<const engine::AudioClip> Sound(const std::string& path);

 private:
  engine::Engine& engine_;
  std::map<std::string, std::shared_ptr<engine::Texture>> textures_;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>> sounds_;
};

}  // namespace game
