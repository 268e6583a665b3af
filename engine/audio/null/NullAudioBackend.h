#pragma once
// NullAudioBackend: plays nothing out loud but keeps every voice's time with the game clock
// (scaled frame time), so a one-shot voice stops once its clip's length has passed and a looping
// one plays on. Used for headless runs and when no sound device opens.

#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
 public:
  VoiceId Start(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  std::optional<float> AppliedGain(VoiceId voice) const override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void Update(const AudioFrame& frame) override;
  void SetPaused(bool paused) override { paused_ = paused; }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float gain;
    LoopMode loop;
    std::uint64_t startFrame;
    double position = 0.0;
  };
  std::unordered_map<VoiceId, Voice> voices_;
  std::uint64_t nextId_ = 1;
  bool paused_ = false;
};

}  // namespace engine
