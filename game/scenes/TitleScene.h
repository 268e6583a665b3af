#pragma once
// The title scene: the scrolling list of the four game cards with their best scores, the scroll
// arrows, the leaderboard and settings buttons, the coin counter, and the settings and
// level-selection panels over them.

#include "game/scenekit/SceneAssets.h"

namespace engine {
class Scene;
}

namespace game {

inline constexpr const char* TITLE_SCENE = "UI";

void BuildTitleScene(engine::Scene& scene);

// The pictures the title is built from.
ScenePictures TitlePictures();

}  // namespace game
