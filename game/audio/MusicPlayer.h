#pragma once
// MusicPlayer: the game's background music. It starts the looping music once, when the start-up
// scene begins, through the audio manager, on a child of its own object; the start-up scene is
// never unloaded, so one loop plays on through the title and every level without a restart or a
// gap, and the music switch of the settings panel mutes and unmutes it.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class MusicPlayer : public engine::SceneScript {
  ENGINE_UNIQUE_COMPONENT(MusicPlayer)
 public:
  // Below the effects, so jumps, hits and warnings stay clear over it.
  static constexpr float MUSIC_VOLUME = 0.45f;

  // Scene field: the loop.
  std::shared_ptr<const engine::AudioClip> m_music;

  // The playing music, once started.
  engine::AudioSource* Source() const { return source.Get(); }

 protected:
  void OnBegin() override;

 private:
  engine::Ref<engine::AudioSource> source;
};

}  // namespace game
