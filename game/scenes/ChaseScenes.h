#pragma once
// The scenes of the two chase mini-games: "Game0" (spy on) and "Game1" (escape). Both stand on the
// same endless street of houses and carry the runner, the boss, their level with its obstacles,
// and the level screens (tips, score display, failed screen).

#include "game/scenekit/SceneAssets.h"

namespace engine {
class Scene;
}

namespace game {

inline constexpr const char* GAME0_SCENE = "Game0";
inline constexpr const char* GAME1_SCENE = "Game1";

void BuildGame0Scene(engine::Scene& scene);
void BuildGame1Scene(engine::Scene& scene);

// The pictures each level is built from.
ScenePictures Game0Pictures();
ScenePictures Game1Pictures();

}  // namespace game
