#pragma once
// MusicPlayer: the game's background music, a track for the title and one for the levels, each a
// seamless loop started through the audio manager (so the music switch of the settings panel
// mutes it) on a child of the player's own object. The player lives in the start-up scene and
// follows the content scene: while a level is loaded the levels' track plays, while another is
// (the title, the extras) the title's, and between two (a load under way) the one that played. A replay or a move to the next level keeps the
// levels' track going where it was instead of starting it over; a change between the title and a
// level stops the one track and starts the other from its top.
//
// The tracks are streamed clips: a device reads only the playing one from its file, and a run
// without a device decodes none.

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
  using ClipPtr = std::shared_ptr<const engine::AudioClip>;

  // Below the effects, so jumps, hits and warnings stay clear over it.
  static constexpr float MUSIC_VOLUME = 0.45f;
  // The level scenes are named this followed by the game index.
  static constexpr const char* LEVEL_SCENE_PREFIX = "Game";

  // Scene fields: the two tracks.
  ClipPtr m_titleMusic;
  ClipPtr m_levelMusic;

  // The playing music, once started.
  engine::AudioSource* Source() const { return source.Get(); }

 protected:
  void OnBegin() override;
  void Tick() override;

 private:
  // The track the loaded scenes call for: the one playing while no content scene is loaded.
  const ClipPtr& Wanted() const;
  // Stops what plays and starts `clip` unless it is the one playing.
  void Follow(const ClipPtr& clip);

  engine::Ref<engine::AudioSource> source;
  bool warned = false;
};

}  // namespace game
