#pragma once
// The start-up scene: the application object, the game controller, the sound manager and its
// sounds, the scene loader's overlay, the main camera and the diagnostic text. Never unloaded.

namespace engine {
class Scene;
}

namespace game {

inline constexpr const char* BOOT_SCENE = "Boot";

void BuildBootScene(engine::Scene& scene);

}  // namespace game
