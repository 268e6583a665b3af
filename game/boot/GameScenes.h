#pragma once
// GameScenes: every scene of the game, by name, and their registration with the engine's scene
// registry; and the pictures each is built from, so that they can be decoded before the scene is.

#include <span>
#include <string>

#include "game/scenekit/SceneAssets.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace game {

struct GameScene {
  const char* name;
  void (*build)(engine::Scene&);
  // The pictures it is built from, in the language shown now; null for a scene without any.
  ScenePictures (*pictures)() = nullptr;
};

// Every scene the game registers, the start-up scene first.
std::span<const GameScene> GameSceneList();

void RegisterGameScenes(engine::SceneRegistry& registry);

// The pictures scene `sceneName` is built from; an empty list for a scene without pictures or a
// name no scene has.
ScenePictures PicturesOf(const std::string& sceneName);

}  // namespace game
