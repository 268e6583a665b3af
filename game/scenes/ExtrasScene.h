#pragma once
// ExtrasScene: the gallery scene "Extras", reached from the settings panel: cards that open the
// reward screens and offers, and the toy box with its crates and truck.

namespace engine {
class Scene;
}

namespace game {

inline constexpr const char* EXTRAS_SCENE = "Extras";

void BuildExtrasScene(engine::Scene& scene);

}  // namespace game
