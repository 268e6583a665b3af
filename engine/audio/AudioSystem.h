#pragma once
// AudioSystem: the engine's sound module. It owns the backend, holds the listener volume (the
// master volume, 0..1, that multiplies every voice) and finds the audio sources of the loaded
// scenes. Sources reach it through their engine; engine.Get<AudioSystem>() makes a silent one
// (timed by game time, no device) when the application has not added one.
//
// The final gain of a voice is source volume x listener volume, or 0 when the source is muted; a
// change to any of the three reaches the backend at once.
//
// The sound device opens on a thread of its own (AudioDeviceOpener), so the game runs at once;
// Update takes it over on the frame loop when it is ready (DeferredDeviceBackend tells what moves
// to it). Opening it initialises SDL's audio subsystem, which is not safe against SDL_Init* or
// SDL_QuitSubSystem calls on another thread at the same time: a Device system is made after the
// window (video, events, game controllers) and is destroyed before it.

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDeviceOpener.h"
#include "engine/core/EngineModule.h"

namespace engine {

class AudioSource;
class DeferredDeviceBackend;
class Engine;

// Where the application wants its sound to go.
enum class AudioOutput {
  // No device: voices are timed by game time and heard by nobody (headless runs, tests).
  Silent,
  // The sound device through SDL2_mixer; when none opens, the game runs muted as with Silent.
  Device,
};

class AudioSystem final : public EngineModule {
 public:
  explicit AudioSystem(Engine& engine, AudioOutput output = AudioOutput::Silent);
  // Device output opened by `open` on the opener's thread instead of SDL2_mixer's default device
  // (tests hold the opening back or make it fail).
  AudioSystem(Engine& engine, AudioDeviceOpener::OpenFunction open);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The master volume, clamped to 0..1; applied to every playing voice at once.
  void SetListenerVolume(float volume);
  float ListenerVolume() const { return listenerVolume_; }

  // True when the sound reaches a device: false for Silent, for a device that did not open and
  // until the frame that takes an opening device over.
  bool HasDevice() const;
  // True from the start of a Device system until the frame that finds its opening ended.
  bool IsDeviceOpening() const;

  // Voices playing now (started, not stopped, not yet seen to end).
  std::size_t PlayingVoiceCount() const { return sourceGains_.size(); }

  // Every active and enabled audio source of the loaded scenes, in scene and hierarchy order.
  std::vector<AudioSource*> ActiveSources() const;

  // Voices, for AudioSource. `sourceGain` is the source's volume, or 0 when it is muted.
  VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, float sourceGain, LoopMode loop);
  void StopVoice(VoiceId voice);
  void SetVoiceGain(VoiceId voice, float sourceGain);
  bool IsVoicePlaying(VoiceId voice) const;
  double VoicePosition(VoiceId voice) const;
  std::optional<float> AppliedGain(VoiceId voice) const;

  void Update() override;
  // A game that is away (in the background, out of focus, under an ad) is not heard: every voice
  // is held where it is until the game goes on.
  void OnAway(bool away) override;
  bool IsPaused() const { return paused_; }

 private:
  float FinalGain(float sourceGain) const { return sourceGain * listenerVolume_; }

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  // backend_ when the output is a device, which opens late.
  DeferredDeviceBackend* device_ = nullptr;
  float listenerVolume_ = 1.0f;
  bool paused_ = false;
  // The source gain of every voice started and not yet seen to end, so that a listener volume
  // change can recompute each final gain.
  std::unordered_map<VoiceId, float> sourceGains_;
};

}  // namespace engine
