/*
 * Turns a component's settings and its activation into at most one voice on the engine's
 * AudioSystem. Play stops the voice held in voice_ and starts a new one; the setters and queries
 * pass that id on, and Stop clears it. A voice that ends by itself leaves its id behind, and the
 * system then answers that it is not playing. Before creation there is no system to reach, so Play
 * is only remembered and OnActivate carries it out.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// voice_ and playPending_ keep their defaults: two sources holding one id would stop each other's
// sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      muted_(other.muted_),
      loop_(other.loop_),
      playOnActivate_(other.playOnActivate_) {}

AudioSystem* AudioSource::System() const {
  if (!IsCreated())
    return nullptr;
  return &GetEngine().Get<AudioSystem>();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_)
    return;
  // Stop also drops a pending Play, so a Play asked before the clip is replaced is forgotten.
  Stop();
  clip_ = std::move(clip);
  noClipLog_.Reset();
}

void AudioSource::SetVolume(float volume) {
  // NaN fails the comparison and becomes 0; 1.5 becomes 1.
  volume_ = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
  if (AudioSystem* system = System(); system && voice_ != VoiceId::None) {
    system->SetVoiceGain(voice_, SourceGain());
  }
}

void AudioSource::SetMute(bool muted) {
  muted_ = muted;
  if (AudioSystem* system = System(); system && voice_ != VoiceId::None) {
    system->SetVoiceGain(voice_, SourceGain());
  }
}

void AudioSource::Play() {
  if (!IsCreated() && IsActiveAndEnabled()) {
    playPending_ = true;
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + (IsCreated() ? Object().Name() : std::string("?")) +
                 "': cannot play while inactive");
    return;
  }
  if (!clip_) {
    noClipLog_.Warning("AudioSource on '" + Object().Name() + "': no clip to play");
    return;
  }
  AudioSystem* system = System();
  if (voice_ != VoiceId::None)
    system->StopVoice(voice_);
  voice_ = system->StartVoice(clip_, SourceGain(), loop_ ? LoopMode::Loop : LoopMode::Once);
}

void AudioSource::Stop() {
  playPending_ = false;
  if (voice_ == VoiceId::None)
    return;
  if (AudioSystem* system = System())
    system->StopVoice(voice_);
  voice_ = VoiceId::None;
}

bool AudioSource::IsPlaying() const {
  const AudioSystem* system = System();
  return system && system->IsVoicePlaying(voice_);
}

double AudioSource::PlaybackTime() const {
  const AudioSystem* system = System();
  return system && IsPlaying() ? system->VoicePosition(voice_) : 0.0;
}

std::optional<float> AudioSource::OutputGain() const {
  const AudioSystem* system = System();
  if (!system || voice_ == VoiceId::None)
    return std::nullopt;
  return system->AppliedGain(voice_);
}

std::string_view AudioSource::ClipName() const {
  return clip_ ? std::string_view(clip_->Name()) : std::string_view();
}

ENGINE_FIELDS_OF(AudioSource)

void AudioSource::OnActivate() {
  // Cleared before playing, so one request serves one activation. A request without a clip still
  // reaches Play and its warning, while playOnActivate_ without a clip stays quiet.
  const bool asked = playPending_;
  playPending_ = false;
  if (asked || (playOnActivate_ && clip_))
    Play();
}

void AudioSource::OnDeactivate() {
  Stop();
}

}  // namespace engine
