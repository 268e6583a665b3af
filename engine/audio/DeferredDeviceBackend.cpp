#include "engine/audio/DeferredDeviceBackend.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

DeferredDeviceBackend::DeferredDeviceBackend(std::unique_ptr<AudioDeviceOpener> opener)
    : opener_(std::move(opener)) {}

DeferredDeviceBackend::~DeferredDeviceBackend() = default;

VoiceId DeferredDeviceBackend::Start(const VoiceRequest& request) {
  AudioBackend* output = device_ ? device_.get() : &clock_;
  const VoiceId inner = output->Start(request);
  if (inner == VoiceId::None)
    return VoiceId::None;
  // Both outputs may number their voices from 1, so an inner id alone is ambiguous. The id given
  // out stays the same when output and inner change.
  const VoiceId id{nextId_++};
  voices_.emplace(id, Voice{output, inner, request.clip, request.gain, request.loop});
  return id;
}

void DeferredDeviceBackend::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end())
    return;
  it->second.output->Stop(it->second.inner);
  voices_.erase(it);
}

void DeferredDeviceBackend::SetGain(VoiceId voice, float gain) {
  auto it = voices_.find(voice);
  if (it == voices_.end())
    return;
  it->second.gain = gain;
  it->second.output->SetGain(it->second.inner, gain);
}

std::optional<float> DeferredDeviceBackend::AppliedGain(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end())
    return std::nullopt;
  return it->second.output->AppliedGain(it->second.inner);
}

bool DeferredDeviceBackend::IsPlaying(VoiceId voice) const {
  return voices_.contains(voice);
}

double DeferredDeviceBackend::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0 : it->second.output->Position(it->second.inner);
}

void DeferredDeviceBackend::SetPaused(bool paused) {
  // Kept for a device that arrives later, which HandOver pauses before starting voices on it.
  paused_ = paused;
  clock_.SetPaused(paused);
  if (device_)
    device_->SetPaused(paused);
}

void DeferredDeviceBackend::Update(const AudioFrame& frame) {
  // IsDone is asked first because Take would hold up the frame until the opening ends.
  if (opener_ && opener_->IsDone())
    HandOver(frame);
  clock_.Update(frame);
  if (device_)
    device_->Update(frame);
  // Ends are noticed here only, so that IsPlaying gives one answer all through a frame.
  std::erase_if(voices_, [](const auto& entry) {
    return !entry.second.output->IsPlaying(entry.second.inner);
  });
}

void DeferredDeviceBackend::HandOver(const AudioFrame& frame) {
  OpenedDevice opened = opener_->Take();
  opener_.reset();
  const std::string took = "the opening took " +
                           std::to_string(std::lround(opened.seconds * 1000.0)) +
                           " ms on its own thread";
  if (!opened.backend) {
    // A machine without sound still plays the game; it just cannot be heard.
    // Info, not a warning: the game plays on muted, and a machine without a sound card is nothing
    // the player can change from here.
    Log::Info("no sound device: running muted (" + opened.whyNot + "; " + took + ")");
    state_ = DeviceState::Failed;
    return;
  }
  Log::Info("sound device open (driver " + opened.driver + "; " + took + ")");
  device_ = std::move(opened.backend);
  state_ = DeviceState::Open;
  // Voices moved while the game is in the background must wait with the rest.
  device_->SetPaused(paused_);
  for (auto& entry : voices_) {
    Voice& voice = entry.second;
    if (voice.loop != LoopMode::Loop)
      continue;
    const VoiceId inner = device_->Start(VoiceRequest{
        .clip = voice.clip, .gain = voice.gain, .loop = LoopMode::Loop, .frame = frame.frame});
    // A clip the device cannot play keeps its time on the game clock.
    if (inner == VoiceId::None)
      continue;
    clock_.Stop(voice.inner);
    voice.output = device_.get();
    voice.inner = inner;
  }
}

}  // namespace engine
