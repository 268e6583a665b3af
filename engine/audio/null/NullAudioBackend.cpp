#include "engine/audio/null/NullAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Frame times are floats; a clip whose length the frames reach to within this counts as over.
constexpr double END_TOLERANCE = 1e-6;
}  // namespace

VoiceId NullAudioBackend::Start(const VoiceRequest& request) {
  if (!request.clip) {
    Log::Warning("null audio: a voice was started without a clip");
    return VoiceId::None;
  }
  const VoiceId id{nextId_++};
  voices_.emplace(id, Voice{request.clip, request.gain, request.loop, request.frame});
  return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
  voices_.erase(voice);
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
  if (auto it = voices_.find(voice); it != voices_.end())
    it->second.gain = gain;
}

std::optional<float> NullAudioBackend::AppliedGain(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end())
    return std::nullopt;
  return it->second.gain;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
  return voices_.contains(voice);
}

double NullAudioBackend::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0 : it->second.position;
}

void NullAudioBackend::Update(const AudioFrame& frame) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    // A voice started during this frame (before Update) has heard none of the frame's time.
    if (frame.frame > v.startFrame && !paused_)
      v.position += frame.seconds;
    const double length = v.clip->Length();
    if (v.position + END_TOLERANCE < length) {
      ++it;
    } else if (v.loop == LoopMode::Loop) {
      v.position = std::fmod(v.position, length);
      if (length - v.position < END_TOLERANCE)
        v.position = 0.0;
      ++it;
    } else {
      it = voices_.erase(it);
    }
  }
}

}  // namespace engine
