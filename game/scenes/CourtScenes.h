#pragma once
// CourtScenes: the scenes of the two indoor mini-games: "Game2", the basketball court with its
// character, arm, palm, trigger areas and ball template, and "Game3", the gym with the seated
// trainee, his arms, muscles, dumbbells, face and arrows. Each carries the level screens.

#include "game/scenekit/SceneAssets.h"

namespace engine {
class Scene;
}

namespace game {

inline constexpr const char* BASKETBALL_SCENE = "Game2";
inline constexpr const char* MUSCLE_SCENE = "Game3";

void BuildBasketballScene(engine::Scene& scene);
void BuildMuscleScene(engine::Scene& scene);

// The pictures each level is built from.
ScenePictures BasketballPictures();
ScenePictures MusclePictures();

}  // namespace game
