#pragma once
// ChaseSupport: what every script of the two chase mini-games needs from the running game: the
// game controller, the main view's edges and the named sounds played at the main view.

#include "engine/render/Camera.h"
#include "game/audio/AudioClipList.h"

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

// Plays one of the named sounds once at the main view, as every chase script does.
using NamedSound = const AudioClipList::ClipPtr& (AudioClipList::*)() const;
void PlayNamedSound(engine::Engine& engine, NamedSound sound, float volume = 1.0f);
// The same with a clip of the caller's own; an empty clip plays nothing.
void PlayClipAtView(engine::Engine& engine, const AudioClipList::ClipPtr& clip,
                    float volume = 1.0f);

}  // namespace game
