// The interface buttons' press sound: played by a press on any button that takes it, as an
// effect under the sound switch (the music switch leaves it alone), and not one of the game's
// listed sounds.

#include <gtest/gtest.h>

#include <vector>

#include "ScreensWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Pointer.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioClipList.h"
#include "game/audio/AudioManager.h"
#include "game/screens/UIButtonSound.h"
#include "game/shell/App.h"

namespace gametest {
namespace {

class UIButtonSoundTest : public ScreensWorld {
 protected:
  const std::shared_ptr<const engine::AudioClip>& PressClip() {
    auto* sound = Script<game::UIButtonSound>("AudioManager");
    EXPECT_NE(sound, nullptr);
    return sound->m_pressSound;
  }
  // The press sounds playing now, at the main camera as every effect of the game.
  std::vector<engine::AudioSource*> Presses() {
    std::vector<engine::AudioSource*> found;
    const engine::Camera* camera = engine::Camera::Main(world.Engine());
    if (!camera)
      return found;
    for (engine::SceneObject* child : camera->Object().Children()) {
      auto* source = child->GetComponent<engine::AudioSource>();
      if (source && source->Clip() == PressClip() && !child->IsDestroyPending())
        found.push_back(source);
    }
    return found;
  }
};

TEST_F(UIButtonSoundTest, APressOnAButtonPlaysItUnderTheSoundSwitchAlone) {
  Start();
  for (int i = 0; i < 120 && !Active("ButtonLeaderboard"); ++i)
    world.Frames(1);
  ASSERT_NE(Active("ButtonLeaderboard"), nullptr);
  ASSERT_NE(PressClip(), nullptr);
  const game::AudioClipList& list = *game::App::instance()->audioList();
  EXPECT_NE(PressClip(), list.mouseDownSound());
  EXPECT_NE(PressClip(), list.mouseUpSound());
  game::AudioManager& audio = *game::App::instance()->audioManager();

  struct Case {
    bool effectsMute;
    bool musicMute;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message()
                 << "effects muted " << c.effectsMute << ", music muted " << c.musicMute);
    audio.SetEffectsMute(c.effectsMute);
    audio.SetMusicMute(c.musicMute);
    ASSERT_TRUE(Presses().empty());
    PressOn("ButtonLeaderboard");
    const std::vector<engine::AudioSource*> presses = Presses();
    ASSERT_EQ(presses.size(), 1u) << "one press, one sound";
    EXPECT_FALSE(presses[0]->IsLooping());
    EXPECT_EQ(presses[0]->IsMuted(), c.effectsMute);
    // Let go away from the button: no click, and the 40 ms sound ends and goes.
    world.Engine().GetPointer().Release({2.0f, 2.0f});
    world.Frames(6);
    EXPECT_TRUE(Presses().empty()) << "the press sound's object is removed when it ends";
  }
}

}  // namespace
}  // namespace gametest
