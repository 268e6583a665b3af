/*
 * Starts the loop in OnBegin, which needs App to hold its audio manager by then. If the manager or
 * clip is absent, it logs a warning and Source() stays null.
 */
#include "game/audio/MusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/shell/App.h"

namespace game {

void MusicPlayer::OnBegin() {
  AudioManager* audio = App::instance() ? App::instance()->audioManager() : nullptr;
  if (!audio || !m_music) {
    engine::Log::Warning(std::string("MusicPlayer: no ") +
                         (audio ? "music clip" : "audio manager") +
                         "; the game plays without music");
    return;
  }
  source = audio->PlayMusic(m_music, &Object(), MUSIC_VOLUME);
}

}  // namespace game
