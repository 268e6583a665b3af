#pragma once
// LevelScreens: the screens every game scene carries: the tips panel (active when the scene loads,
// holding the level paused until the first press), the in-level display with the running score
// and its back button, and the level-failed screen (inactive until the level's failure routine
// writes the best score into it and activates it).

#include <initializer_list>
#include <string>

#include "engine/core/Ref.h"

#include "game/scenekit/SceneAssets.h"

namespace engine {
class Scene;
}

namespace game {

class UIControl;
class UILevelFailed;
class UITips;

struct LevelScreens {
  engine::Ref<UITips> tips;
  engine::Ref<UIControl> control;
  engine::Ref<UILevelFailed> failed;
};

// Adds the three screens to a game scene under one canvas drawn above the world; `scoreUnit`
// follows the scores ("m" for the distance games, "" for the others).
LevelScreens BuildLevelScreens(engine::Scene& scene, const std::string& scoreUnit);

// The pictures the three screens show at the start of a level, in the language shown, added to
// `list`; `tips` are the tips of the scene's game.
void AddLevelScreenPictures(ScenePictures& list, std::initializer_list<int> tips);

}  // namespace game
