#pragma once
// GameScenes: registers every scene of the game with the engine's scene registry, and knows the
// pictures each is built from, so that they can be decoded before the scene is.

#include <string>

#include "game/scenekit/SceneAssets.h"

namespace engine {
class SceneRegistry;
}

namespace game {

void RegisterGameScenes(engine::SceneRegistry& registry);

// The pictures scene `sceneName` is built from; an empty list for a scene without pictures or a
// name no scene has.
ScenePictures PicturesOf(const std::string& sceneName);

}  // namespace game
