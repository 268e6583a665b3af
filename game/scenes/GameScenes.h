#pragma once
// GameScenes: registers every scene of the game with the engine's scene registry.

namespace game {

void RegisterGameScenes();

}  // namespace game
