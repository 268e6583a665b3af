#include "game/audio/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioClipList.h"
#include "game/shell/App.h"
#include "game/shell/SaveUtil.h"

namespace game {
namespace {

bool ReadSwitch(const char* key) {
  engine::SettingsStore* store = SaveUtil::Store();
  // With no store or no saved value the switch reads as off, so sound is on by default.
  return store && store->GetInt(key, 0) > 0;
}

void WriteSwitch(const char* key, bool value) {
  engine::SettingsStore* store = SaveUtil::Store();
  // The switch holds for this run either way; the store says why the file did not take it.
  if (store && !store->SetInt(key, value ? 1 : 0))
    engine::Log::Info(std::string("AudioManager: ") + key + " is not in the settings file yet");
}

}  // namespace

engine::AudioSource* AudioManager::PlayEffectAtCamera(engine::Engine& engine, const ClipPtr& clip,
                                                      float volume) {
  App* app = engine.Find<App>();
  AudioManager* audio = app ? app->audioManager() : nullptr;
  if (!audio || !clip)
    return nullptr;
  engine::Camera* camera = engine::Camera::Main(engine);
  return audio->PlayEffect(clip, camera ? &camera->Object() : nullptr, volume);
}

engine::AudioSource* AudioManager::PlayEffectAtCamera(engine::Engine& engine, ListedSound sound,
                                                      float volume) {
  App* app = engine.Find<App>();
  const AudioClipList* list = app ? app->audioList() : nullptr;
  return list ? PlayEffectAtCamera(engine, (list->*sound)(), volume) : nullptr;
}

bool AudioManager::GetLocalMusicMute() {
  return ReadSwitch(MUSIC_MUTE_KEY);
}
void AudioManager::SetLocalMusicMute(bool value) {
  WriteSwitch(MUSIC_MUTE_KEY, value);
}
bool AudioManager::GetLocalEffectsMute() {
  return ReadSwitch(EFFECTS_MUTE_KEY);
}
void AudioManager::SetLocalEffectsMute(bool value) {
  WriteSwitch(EFFECTS_MUTE_KEY, value);
}

void AudioManager::OnCreate() {
  // Going through the setters also mutes sources that were active before the manager was created,
  // and writes the value just read back to the store.
  SetMusicMute(GetLocalMusicMute());
  SetEffectsMute(GetLocalEffectsMute());
}

void AudioManager::SetMusicMute(bool value) {
  musicMute_ = value;
  SetLocalMusicMute(value);
  ApplyMute(Kind::Music, value);
}

void AudioManager::SetEffectsMute(bool value) {
  effectsMute_ = value;
  SetLocalEffectsMute(value);
  ApplyMute(Kind::Effect, value);
}

void AudioManager::ApplyMute(Kind kind, bool value) {
  for (engine::AudioSource* source : GetEngine().Get<engine::AudioSystem>().ActiveSources()) {
    // Looping is the sole mark of music, so this also reaches sources the manager did not make. A
    // looping sound effect would follow the music switch.
    if (source->IsLooping() == (kind == Kind::Music))
      source->SetMute(value);
  }
}

engine::AudioSource* AudioManager::PlayMusic(ClipPtr clip, engine::SceneObject* parent,
                                             float volume) {
  return Play(std::move(clip), parent, nullptr, volume, Kind::Music);
}

engine::AudioSource* AudioManager::PlayMusic(ClipPtr clip, engine::Vec3 position, float volume) {
  return Play(std::move(clip), nullptr, &position, volume, Kind::Music);
}

engine::AudioSource* AudioManager::PlayEffect(ClipPtr clip, engine::SceneObject* parent,
                                              float volume) {
  return Play(std::move(clip), parent, nullptr, volume, Kind::Effect);
}

engine::AudioSource* AudioManager::PlayEffect(ClipPtr clip, engine::Vec3 position, float volume) {
  return Play(std::move(clip), nullptr, &position, volume, Kind::Effect);
}

engine::AudioSource* AudioManager::Play(ClipPtr clip, engine::SceneObject* parent,
                                        const engine::Vec3* position, float volume, Kind kind) {
  const bool music = kind == Kind::Music;
  std::string name = music ? "Play music" : "Play effect";
  name += position ? " at point (AudioManager)" : " (AudioManager)";
  // The new object belongs to the parent's scene when there is one, otherwise to the manager's
  // own.
  engine::Scene& scene = parent ? parent->GetScene() : Object().GetScene();
  engine::SceneObject& holder = parent ? parent->CreateChild(name) : scene.CreateObject(name);
  if (position)
    holder.GetTransform().SetPosition(*position);
  auto& source = holder.AddComponent<engine::AudioSource>();
  // Mute, volume, loop and clip are all set before Play, so a muted sound is not heard even
  // briefly.
  source.SetMute(music ? musicMute_ : effectsMute_);
  source.SetVolume(volume);
  source.SetLoop(music);
  source.SetClip(std::move(clip));
  source.SetPlayOnActivate(true);
  source.Play();
  // Music loops and would never end by itself, so it gets no clean-up task; its object stays until
  // something else destroys it.
  if (!music)
    StartTask(DestroyAudioSourceOnComplete(&source));
  return &source;
}

engine::TimedTask AudioManager::DestroyAudioSourceOnComplete(
    engine::Ref<engine::AudioSource> source) {
  // The reference is tested again after every wait because the source can vanish with its parent,
  // for example the camera, while the sound still plays.
  while (source && source->IsPlaying())
    co_await engine::NextFrame();
  if (source)
    source->Object().Destroy();
}

}  // namespace game
