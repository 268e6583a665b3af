#pragma once
// DeferredDeviceBackend: the sound device as the game sees it while it is still opening on an
// AudioDeviceOpener's thread, and after. Until the device is there, voices keep their time on the
// game clock, unheard, as NullAudioBackend does. Update, on the frame loop, takes the device over
// once the opener is done: looping voices (music) move to it and start at the top of their clip,
// with the gain and the paused state they have then; one-shot voices started before finish unheard
// on the game clock, since a sound heard late, after what caused it, is worse than none. When no
// device opened, everything stays on the game clock and the game runs muted. VoiceIds stay valid
// across the hand-over, so sources never notice it.

#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDeviceOpener.h"
#include "engine/audio/null/NullAudioBackend.h"

namespace engine {

class DeferredDeviceBackend final : public AudioBackend {
 public:
  enum class DeviceState { Opening, Open, Failed };

  explicit DeferredDeviceBackend(std::unique_ptr<AudioDeviceOpener> opener);
  ~DeferredDeviceBackend() override;
  DeferredDeviceBackend(const DeferredDeviceBackend&) = delete;
  DeferredDeviceBackend& operator=(const DeferredDeviceBackend&) = delete;

  // Opening until the Update that finds the opener done; Open or Failed from then on.
  DeviceState State() const { return state_; }

  VoiceId Start(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  std::optional<float> AppliedGain(VoiceId voice) const override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  // Takes the device over when it is ready, then advances both outputs.
  void Update(const AudioFrame& frame) override;
  void SetPaused(bool paused) override;

 private:
  struct Voice {
    // Where the voice plays: the game clock or the device.
    AudioBackend* output;
    VoiceId inner;
    std::shared_ptr<const AudioClip> clip;
    float gain;
    LoopMode loop;
  };

  void HandOver(const AudioFrame& frame);

  // Set until the hand-over; destroyed last, so that a device opened after quitting is closed.
  std::unique_ptr<AudioDeviceOpener> opener_;
  NullAudioBackend clock_;
  std::unique_ptr<AudioBackend> device_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::uint64_t nextId_ = 1;
  bool paused_ = false;
  DeviceState state_ = DeviceState::Opening;
};

}  // namespace engine
