#pragma once
// EffectLog: notes every one-shot sound the game starts at the main camera, as it appears, so a
// test can tie an event to the sounds it made, count them and read their volumes. Poll it after
// every frame (or after the call that should play); a sound started and ended between two polls is
// missed, which no game sound is short enough for.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioClipList.h"
#include "game/audio/AudioManager.h"
#include "game/shell/App.h"

namespace gametest {

class EffectLog {
 public:
  struct Played {
    const engine::AudioClip* clip;
    float volume;
  };

  explicit EffectLog(engine::Engine& engine) : engine_(engine) { Poll(); }

  // Adds the sounds that appeared since the last poll.
  void Poll() {
    std::erase_if(seen_, [](const engine::Ref<engine::SceneObject>& o) { return !o; });
    const engine::Camera* camera = engine::Camera::Main(engine_);
    if (!camera)
      return;
    for (engine::SceneObject* child : camera->Object().Children()) {
      const auto* source = child->GetComponent<engine::AudioSource>();
      if (!source || source->IsLooping() || Seen(child))
        continue;
      seen_.emplace_back(child);
      played_.push_back({source->Clip().get(), source->Volume()});
    }
  }
  // Forgets what was played so far (the sounds still sounding stay known, so are not counted
  // again).
  void Clear() {
    Poll();
    played_.clear();
  }

  int Count(const std::shared_ptr<const engine::AudioClip>& clip) const {
    int n = 0;
    for (const Played& p : played_)
      n += p.clip == clip.get();
    return n;
  }
  // The volume of the last play of `clip`; -1 when it never played.
  float VolumeOf(const std::shared_ptr<const engine::AudioClip>& clip) const {
    float volume = -1.0f;
    for (const Played& p : played_) {
      if (p.clip == clip.get())
        volume = p.volume;
    }
    return volume;
  }
  const std::vector<Played>& All() const { return played_; }

  // Checks that the named sound (an AudioClipList getter) played `plays` times since the last
  // Clear, the last of them at `volume`.
  template <class Getter>
  void ExpectPlayed(Getter sound, int plays, float volume = 1.0f) const {
    const auto& clip = (Sounds().*sound)();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(Count(clip), plays);
    if (plays > 0) {
      EXPECT_FLOAT_EQ(VolumeOf(clip), volume);
    }
  }

  // The game's named sounds, as the levels take them.
  static const game::AudioClipList& Sounds() { return *game::App::instance()->audioList(); }

 private:
  bool Seen(const engine::SceneObject* object) const {
    for (const auto& o : seen_) {
      if (o.Get() == object)
        return true;
    }
    return false;
  }

  engine::Engine& engine_;
  std::vector<engine::Ref<engine::SceneObject>> seen_;
  std::vector<Played> played_;
};

}  // namespace gametest
