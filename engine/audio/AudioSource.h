#pragma once
// AudioSource: a component that plays one clip on its object. Volume (0..1) and mute reach a
// playing sound at once; the loop flag is read when playing starts. The sound stops when the
// object becomes inactive, when the source is disabled and when the object is destroyed; with
// playOnActivate set it starts again at every activation. A copy (a cloned template) takes the
// settings but not the playing sound.

#include <memory>
#include <optional>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/LogOnce.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource final : public Component {
  ENGINE_COMPONENT(AudioSource)
  ENGINE_FIELDS

 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);

  // Replacing the clip of a playing source stops it.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

  // Clamped to 0..1.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  void SetMute(bool muted);
  bool IsMuted() const { return muted_; }
  // Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  bool IsLooping() const { return loop_; }
  void SetPlayOnActivate(bool play) { playOnActivate_ = play; }
  bool PlaysOnActivate() const { return playOnActivate_; }

  // Plays the clip from its start (again, if it is playing). Asked while its scene is still being
  // built, it plays once the object comes alive. Ignored with a warning when the source is
  // inactive or has no clip.
  void Play();
  void Stop();
  // True from Play until the clip ends (never, when looping) or the sound is stopped.
  bool IsPlaying() const;
  // Seconds into the clip (into the current pass when looping); 0 when not playing.
  double PlaybackTime() const;
  // The gain the sound output applies now (volume x listener volume, 0 when muted), after the
  // backend's rounding; nothing when not playing.
  std::optional<float> OutputGain() const;

  template <class V>
  void Fields(V& v) {
    v("clip", ClipName());
    v("volume", volume_);
    v("mute", muted_);
    v("loop", loop_);
    v("playing", IsPlaying());
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  std::string_view ClipName() const;
  AudioSystem* System() const;
  float SourceGain() const { return muted_ ? 0.0f : volume_; }

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  bool muted_ = false;
  bool loop_ = false;
  bool playOnActivate_ = false;
  VoiceId voice_ = VoiceId::None;
  // Play was asked before the source came alive.
  bool playPending_ = false;
  LogOnce noClipLog_;
};

}  // namespace engine
