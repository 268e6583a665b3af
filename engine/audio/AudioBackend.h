#pragma once
// AudioBackend: where the sound of the playing voices goes. AudioSystem owns exactly one and
// calls it on the frame loop only. A voice is one playing of one clip; its VoiceId is never reused,
// so a stale id simply reads as not playing. Backends: SdlAudioBackend (the sound device) and
// NullAudioBackend (no output, playback timed by game time for headless runs and muted machines).

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

class AudioClip;

enum class VoiceId : std::uint64_t { None = 0 };

// Whether a voice starts over when its clip ends.
enum class LoopMode { Once, Loop };

struct VoiceRequest {
  std::shared_ptr<const AudioClip> clip;
  // The final gain, 0..1: source volume x listener volume, 0 when muted.
  float gain = 1.0f;
  LoopMode loop = LoopMode::Once;
  // The frame (Time::FrameCount) the voice starts in; a voice started during a frame has not
  // heard any of that frame's time yet.
  std::uint64_t frame = 0;
};

// The frame the backend is told about in Update.
struct AudioFrame {
  // Scaled seconds the frame lasted.
  double seconds = 0.0;
  std::uint64_t frame = 0;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Starts a voice; VoiceId::None when it cannot start (the backend logs why).
  virtual VoiceId Start(const VoiceRequest& request) = 0;
  // Ends a voice at once; unknown and finished voices are ignored.
  virtual void Stop(VoiceId voice) = 0;
  // Applies a new final gain (0..1) to a playing voice at once.
  virtual void SetGain(VoiceId voice, float gain) = 0;
  // The gain the output really applies to the voice now, after the backend's own rounding;
  // nothing for a voice that is not playing.
  virtual std::optional<float> AppliedGain(VoiceId voice) const = 0;
  // True from Start until the voice ends. Ends are noticed in Update, so the answer stays the same
  // all through a frame.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Seconds into the clip (within the current pass for a looping voice); 0 when not playing.
  virtual double Position(VoiceId voice) const = 0;
  // Once per frame, after the scripts' Tick: advances time and notices voices that ended.
  virtual void Update(const AudioFrame& frame) = 0;
  // Holds every voice where it is (true) or lets them all play on (false); voices started while
  // paused wait too.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
