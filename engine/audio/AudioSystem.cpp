#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/DeferredDeviceBackend.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

float ClampVolume(float volume) {
  // NaN compares false both ways and would otherwise pass through clamp.
  if (!(volume >= 0.0f))
    return 0.0f;
  return std::min(volume, 1.0f);
}

}  // namespace

// Silent passes an empty function, which the other constructor takes as a request for no device.
AudioSystem::AudioSystem(Engine& engine, AudioOutput output)
    : AudioSystem(engine, output == AudioOutput::Device
                              ? AudioDeviceOpener::OpenFunction(&SdlAudioBackend::Open)
                              : AudioDeviceOpener::OpenFunction()) {}

AudioSystem::AudioSystem(Engine& engine, AudioDeviceOpener::OpenFunction open) : engine_(engine) {
  if (open) {
    auto device = std::make_unique<DeferredDeviceBackend>(
        std::make_unique<AudioDeviceOpener>(std::move(open)));
    // backend_ owns the object; device_ only points at it, to ask for its State.
    device_ = device.get();
    backend_ = std::move(device);
  } else {
    backend_ = std::make_unique<NullAudioBackend>();
  }
}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::HasDevice() const {
  return device_ && device_->State() == DeferredDeviceBackend::DeviceState::Open;
}

bool AudioSystem::IsDeviceOpening() const {
  return device_ && device_->State() == DeferredDeviceBackend::DeviceState::Opening;
}

void AudioSystem::SetListenerVolume(float volume) {
  listenerVolume_ = ClampVolume(volume);
  // Recomputed from the stored source gain, not from the last final gain: 0.5 at listener volume 0
  // gives 0, and back at 1 it gives 0.5 again.
  for (const auto& [voice, sourceGain] : sourceGains_) {
    backend_->SetGain(voice, FinalGain(sourceGain));
  }
}

std::vector<AudioSource*> AudioSystem::ActiveSources() const {
  std::vector<AudioSource*> found;
  for (Scene* scene : engine_.Scenes().LoadedScenes()) {
    for (SceneObject* root : scene->Roots())
      root->GetComponentsInChildren(found);
  }
  // An object may be active while one of its sources is disabled.
  std::erase_if(found, [](const AudioSource* s) { return !s->IsActiveAndEnabled(); });
  return found;
}

VoiceId AudioSystem::StartVoice(std::shared_ptr<const AudioClip> clip, float sourceGain,
                                LoopMode loop) {
  sourceGain = ClampVolume(sourceGain);
  // The frame number lets the game clock leave out the starting frame: a voice started in frame 10
  // first gains time in the Update of frame 11.
  const VoiceId voice = backend_->Start(VoiceRequest{.clip = std::move(clip),
                                                     .gain = FinalGain(sourceGain),
                                                     .loop = loop,
                                                     .frame = engine_.GetTime().FrameCount()});
  // A refused voice gets no entry, since it would count as playing until the next Update.
  if (voice != VoiceId::None)
    sourceGains_[voice] = sourceGain;
  return voice;
}

void AudioSystem::StopVoice(VoiceId voice) {
  backend_->Stop(voice);
  sourceGains_.erase(voice);
}

void AudioSystem::SetVoiceGain(VoiceId voice, float sourceGain) {
  auto it = sourceGains_.find(voice);
  // A source may still hold the id of a voice that ended; an entry made for it here would raise
  // PlayingVoiceCount.
  if (it == sourceGains_.end())
    return;
  it->second = ClampVolume(sourceGain);
  backend_->SetGain(voice, FinalGain(it->second));
}

bool AudioSystem::IsVoicePlaying(VoiceId voice) const {
  return voice != VoiceId::None && backend_->IsPlaying(voice);
}

double AudioSystem::VoicePosition(VoiceId voice) const {
  return backend_->Position(voice);
}

std::optional<float> AudioSystem::AppliedGain(VoiceId voice) const {
  return backend_->AppliedGain(voice);
}

void AudioSystem::OnAway(bool away) {
  paused_ = away;
  backend_->SetPaused(away);
}

void AudioSystem::Update() {
  const Time& time = engine_.GetTime();
  backend_->Update(AudioFrame{.seconds = time.DeltaTime(), .frame = time.FrameCount()});
  std::erase_if(sourceGains_,
                [this](const auto& entry) { return !backend_->IsPlaying(entry.first); });
}

}  // namespace engine
