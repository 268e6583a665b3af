#pragma once
// ChaseSupport: what every script of the two chase mini-games needs from the running game: the
// game controller and the main view's edges.

#include "engine/render/Camera.h"

namespace engine {
class Engine;
}

namespace game {

class Game;

// The game controller of the running game, or nullptr (logged once) before the start-up scene.
Game* RunningGame();

// The main view's edges in world units. Without a main camera (logged once) the reference view:
// 16 : 9, five units from the centre to the top.
engine::ViewEdges MainViewEdges(engine::Engine& engine);

}  // namespace game
