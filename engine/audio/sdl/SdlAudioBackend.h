#pragma once
// SdlAudioBackend: plays voices on the sound device through SDL2_mixer, one mixer channel per
// playing voice. Only one may be open in a process at a time (the mixer is a process-wide
// singleton). Ended channels are noticed by polling in Update on the frame loop, never in the
// mixer's callback thread, so a channel is handed to a new voice only after its old voice is
// known to have ended.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the sound device (SDL_AUDIODRIVER chooses the driver). Gives nullptr and the reason in
  // `whyNot` when no device opens; nothing is left open then.
  static std::unique_ptr<SdlAudioBackend> Open(std::string& whyNot);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  VoiceId Start(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  std::optional<float> AppliedGain(VoiceId voice) const override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void SetPaused(bool paused) override;
  void Update(const AudioFrame& frame) override;

  // The name of the SDL audio driver in use ("pulseaudio", "dummy", ...).
  std::string DriverName() const;

 private:
  struct State;
  explicit SdlAudioBackend(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace engine
