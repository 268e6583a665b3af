#pragma once
// AudioManager: plays music and one-shot effects, each on a scene object of its own, and keeps the
// two persisted mute switches. A looping source counts as music, any other as an effect; a switch
// reaches the sources present when it changes and every source the manager makes afterwards.

#include <memory>

#include "engine/core/SceneScript.h"
#include "engine/core/Vec.h"

namespace engine {
class AudioClip;
class AudioSource;
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

class AudioClipList;

class AudioManager : public engine::SceneScript {
  ENGINE_COMPONENT(AudioManager)
 public:
  using ClipPtr = std::shared_ptr<const engine::AudioClip>;

  bool musicMute() const { return musicMute_; }
  bool effectsMute() const { return effectsMute_; }
  void SetMusicMute(bool value);
  void SetEffectsMute(bool value);

  // Looping music on a new child of `parent` (a root of the manager's scene when null).
  engine::AudioSource* PlayMusic(ClipPtr clip, engine::SceneObject* parent, float volume = 1.0f);
  engine::AudioSource* PlayMusic(ClipPtr clip, engine::Vec3 position, float volume = 1.0f);
  // A sound played once on a new object that removes itself when the sound ends.
  engine::AudioSource* PlayEffect(ClipPtr clip, engine::SceneObject* parent, float volume = 1.0f);
  engine::AudioSource* PlayEffect(ClipPtr clip, engine::Vec3 position, float volume = 1.0f);

  // Plays a sound once at the main camera, as every level script does (nothing without a running
  // game or a clip). The second form takes one of the named sounds of the game's list.
  using ListedSound = const ClipPtr& (AudioClipList::*)() const;
  static engine::AudioSource* PlayEffectAtCamera(engine::Engine& engine, const ClipPtr& clip,
                                                 float volume = 1.0f);
  static engine::AudioSource* PlayEffectAtCamera(engine::Engine& engine, ListedSound sound,
                                                 float volume = 1.0f);

  static bool GetLocalMusicMute();
  static void SetLocalMusicMute(bool value);
  static bool GetLocalEffectsMute();
  static void SetLocalEffectsMute(bool value);

  static constexpr const char* MUSIC_MUTE_KEY = "AudioManager_musicMute";
  static constexpr const char* EFFECTS_MUTE_KEY = "AudioManager_EffectsMute";

 protected:
  void OnCreate() override;

 private:
  enum class Kind { Music, Effect };
  engine::AudioSource* Play(ClipPtr clip, engine::SceneObject* parent, const engine::Vec3* position,
                            float volume, Kind kind);
  engine::TimedTask DestroyAudioSourceOnComplete(engine::Ref<engine::AudioSource> source);
  void ApplyMute(Kind kind, bool value);

  bool musicMute_ = false;
  bool effectsMute_ = false;
};

}  // namespace game
