/*
 * Starts the real game scenes with a fake game service that is signed in, and finds the music
 * player among the active scripts. Two tests follow its source by address, playback time and mute
 * state while a level loads or the settings panel is used. The last one starts no game: it
 * measures silence in the samples of the loop itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "../support/TestWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/fake/FakeGameServices.h"
#include "game/anim/Clip.h"
#include "game/audio/AudioManager.h"
#include "game/audio/MusicPlayer.h"
#include "game/scenekit/SceneAssets.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/UISettings.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

// The music loop: one looping source from start-up that plays on through the scene loads, obeys
// the stored music switch and the settings panel's music button, and loops without a gap.

namespace gametest {
namespace {

class MusicTest : public ::testing::Test {
 protected:
  void Start() {
    engine::Log::SetConsoleEnabled(false);
    // The fake service is in place before Boot loads, so the start-up scripts find it already
    // signed in.
    auto& fake = world.Engine().AddAs<engine::GameServices>(
        std::make_unique<engine::FakeGameServices>(world.Engine()));
    fake.signedIn = true;
    game::RegisterGameScenes(world.Engine().Scenes().Registry());
    world.Engine().Scenes().LoadSceneNow("Boot");
    world.Frames(2);
  }
  game::Game& G() { return *game::App::instance()->game(); }
  engine::AudioSource& Music() {
    game::MusicPlayer* player = nullptr;
    // Searches afresh at each call, so comparing two results shows whether the game kept its
    // source or made a new one.
    for (engine::SceneScript* s : world.Engine().ActiveScripts()) {
      if (auto* p = dynamic_cast<game::MusicPlayer*>(s))
        player = p;
    }
    EXPECT_NE(player, nullptr);
    EXPECT_NE(player->Source(), nullptr);
    return *player->Source();
  }
  engine::SettingsStore& Store() { return *world.Engine().Find<engine::SettingsStore>(); }
  TestWorld world;
};

TEST_F(MusicTest, OneLoopPlaysFromTheTitleThroughALevelWithoutStartingOver) {
  Start();
  engine::AudioSource& music = Music();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(music.IsLooping());
  EXPECT_FALSE(music.IsMuted());
  // A second of play moves the loop well away from 0; without that, a restart during the level
  // load could not be told from playing on.
  world.Frames(60);
  const double before = music.PlaybackTime();
  EXPECT_GT(before, 0.9);
  G().gameLevel = 1;
  G().CreateLevel();
  // The level takes an unknown number of frames to load. The loop ends as soon as it is there and
  // gives up after 600.
  for (int i = 0; i < 600 && !G().level1; ++i)
    world.Frames(1);
  ASSERT_TRUE(G().level1) << "the escape level did not load";
  EXPECT_EQ(&Music(), &music) << "the same source plays on";
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_GT(music.PlaybackTime(), before) << "the loop went on instead of starting over";
}

TEST_F(MusicTest, TheStoredSwitchMutesItAndTheSettingsButtonFlipsIt) {
  // Stored before Start, so that the source has to be muted from its first moment and not by a
  // later change.
  Store().SetInt(game::AudioManager::MUSIC_MUTE_KEY, 1);
  Start();
  engine::AudioSource& music = Music();
  EXPECT_TRUE(music.IsMuted()) << "muted from the start by the stored switch";
  // The title's settings panel: its music button shows the switch and flips it.
  for (int i = 0; i < 600 && !world.Engine().Scenes().FindActiveObject("ButtonSettings"); ++i)
    world.Frames(1);
  game::UISettings* settings = nullptr;
  engine::SceneObject* panel = nullptr;
  for (int i = 0; i < 60 && !panel; ++i) {
    world.Frames(1);
    if (auto* title = world.Engine().Scenes().FindActiveObject("TitleCanvas")) {
      // FindActiveObject would pass over a panel that is not active yet, so the panel is looked
      // for among the canvas's children.
      for (engine::SceneObject* child : title->Children()) {
        if (child->Name() == "SettingsPanel")
          panel = child;
      }
    }
  }
  ASSERT_NE(panel, nullptr);
  panel->SetActive(true);
  // Gives the newly activated panel a frame before its buttons are read.
  world.Frames(1);
  settings = panel->GetComponent<game::UISettings>();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->m_buttonMusic);
  EXPECT_EQ(settings->m_buttonMusic->CurFrame(), 1) << "the muted picture";
  EXPECT_EQ(settings->m_buttonSound->CurFrame(), 0) << "effects stay on";
  settings->SetMusicMute();
  EXPECT_EQ(settings->m_buttonMusic->CurFrame(), 0);
  EXPECT_FALSE(music.IsMuted());
  EXPECT_EQ(Store().GetInt(game::AudioManager::MUSIC_MUTE_KEY, -1), 0);
  // The fallback is 0 here because the effects key may never have been written: absent and 0 both
  // mean that the music button left it alone.
  EXPECT_EQ(Store().GetInt(game::AudioManager::EFFECTS_MUTE_KEY, 0), 0);
  settings->SetMusicMute();
  EXPECT_TRUE(music.IsMuted());
  EXPECT_EQ(Store().GetInt(game::AudioManager::MUSIC_MUTE_KEY, -1), 1);
}

// The loop's seam is no longer a pause than the music's own gaps between notes, and the loop is a
// whole number of beats long, so it goes round in time.
TEST(MusicLoop, ItsSeamIsNoLongerAPauseThanTheGapsInsideIt) {
  engine::Log::SetConsoleEnabled(false);
  TestWorld world;
  const auto clip = game::SceneAssets::Of(world.Engine()).Sound("sounds/music_loop.wav");
  ASSERT_NE(clip, nullptr);
  const int rate = clip->SampleRate();
  const int channels = clip->Channels();
  const auto samples = clip->Samples();
  const std::size_t frames = clip->FrameCount();
  constexpr double BEAT = 0.5;  // 120 beats per minute
  const double beats = static_cast<double>(frames) / rate / BEAT;
  // The tolerance is one sample expressed in beats. At 44100 samples a second, 352800 frames last
  // 8 s, which is 16 beats.
  EXPECT_NEAR(beats, std::round(beats), 1.0 / rate / BEAT) << "not a whole number of beats";
  // Quiet: below -40 dBFS.
  auto quiet = [&](std::size_t frame) {
    for (int c = 0; c < channels; ++c) {
      // Samples are interleaved by channel, and one loud channel makes the frame count as sound.
      // On the 16-bit scale 327 is about a hundredth of 32768, which is -40 dB.
      if (std::abs(samples[frame * channels + c]) > 327)
        return false;
    }
    return true;
  };
  std::size_t longestInside = 0, run = 0;
  // Half a second at either end is left out, so the silence around the seam cannot raise the
  // figure it is compared with.
  for (std::size_t f = rate / 2; f < frames - rate / 2; ++f) {
    run = quiet(f) ? run + 1 : 0;
    longestInside = std::max(longestInside, run);
  }
  std::size_t tail = 0, head = 0;
  // The frames bound also ends both loops for a clip that is quiet throughout.
  while (tail < frames && quiet(frames - 1 - tail))
    ++tail;
  while (head < frames && quiet(head))
    ++head;
  // When the clip repeats, its tail runs straight into its head, so the two silences add up to one
  // pause. The slack of rate / 1000 is a millisecond: 30 ms at the end and 20 ms at the start need
  // a gap of at least about 49 ms inside.
  EXPECT_LE(tail + head, longestInside + rate / 1000)
      << "the seam pauses " << (tail + head) * 1000 / rate << " ms, the music inside at most "
      << longestInside * 1000 / rate << " ms";
}

}  // namespace
}  // namespace gametest
