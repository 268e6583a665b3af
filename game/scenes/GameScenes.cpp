#include "game/scenes/GameScenes.h"

namespace game {

void RegisterGameScenes() {}

}  // namespace game
