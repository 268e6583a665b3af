#include "game/audio/MusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/audio/AudioManager.h"
#include "game/shell/App.h"

namespace game {

void MusicPlayer::OnBegin() {
  Follow(Wanted());
}

void MusicPlayer::Tick() {
  Follow(Wanted());
}

const MusicPlayer::ClipPtr& MusicPlayer::Wanted() const {
  engine::SceneManager& scenes = GetEngine().Scenes();
  bool content = false;
  for (const engine::Scene* scene : scenes.LoadedScenes()) {
    if (scene->Name().starts_with(LEVEL_SCENE_PREFIX))
      return m_levelMusic;
    content = content || (scene != &Object().GetScene() && scene != &scenes.KeptScene());
  }
  // Between two content scenes (a replay unloads the level before loading it again) what plays
  // goes on; at the start, before the title is there, the title's track begins.
  const engine::AudioSource* playing = source.Get();
  if (!content && playing && playing->Clip())
    return playing->Clip();
  return m_titleMusic;
}

void MusicPlayer::Follow(const ClipPtr& clip) {
  engine::AudioSource* playing = source.Get();
  if (playing && playing->Clip() == clip)
    return;
  if (playing) {
    // Stopped at once, not with the object at the end of the frame: the device has one stream
    // for music, and the next track takes it now.
    playing->Stop();
    playing->Object().Destroy();
    source.Reset();
  }
  AudioManager* audio = App::instance() ? App::instance()->audioManager() : nullptr;
  if (!audio || !clip) {
    if (!warned) {
      engine::Log::Warning(std::string("MusicPlayer: no ") +
                           (audio ? "music clip" : "audio manager") +
                           "; the game plays on without this music");
    }
    warned = true;
    return;
  }
  source = audio->PlayMusic(clip, &Object(), MUSIC_VOLUME);
}

}  // namespace game
