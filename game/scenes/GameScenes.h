#pragma once
// GameScenes: registers every scene of the game with the engine's scene registry.

namespace engine {
class SceneRegistry;
}

namespace game {

void RegisterGameScenes(engine::SceneRegistry& registry);

}  // namespace game
