#pragma once
// SdlAudioBackend: plays voices on the sound device through SDL2_mixer, one mixer channel per
// playing voice; a streamed clip (music) plays on the mixer's music stream, read from its file as
// it goes, and a second one heard while the stream is taken is decoded whole onto a channel. Only
// one may be open in a process at a time (the mixer is a process-wide singleton). Ended channels
// are noticed by polling in Update on the frame loop, never in the mixer's callback thread, so a
// channel is handed to a new voice only after its old voice is known to have ended.

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDeviceOpener.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the sound device (SDL_AUDIODRIVER chooses the driver), with the driver's name; no
  // backend and the reason when none opens, and nothing is left open then. Made for the opener's
  // thread: safe while the frame loop runs, provided nothing else initialises or quits an SDL
  // subsystem meanwhile.
  static OpenedDevice Open();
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

 private:
  struct State;
  explicit SdlAudioBackend(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace engine
