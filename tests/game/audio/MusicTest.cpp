#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "../support/TestWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/fake/FakeGameServices.h"
#include "game/anim/Clip.h"
#include "game/audio/AudioManager.h"
#include "game/audio/MusicPlayer.h"
#include "game/boot/GameScenes.h"
#include "game/screens/UISettings.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

// The music: the title's track from start-up, the levels' track while a level is loaded (kept
// going through a replay), each started through the audio manager so the stored switch and the
// settings panel's music button mute it, streamed so a run without a device decodes neither, and
// each a long, seamless loop with no silence in it.

namespace gametest {
namespace {

class MusicTest : public ::testing::Test {
 protected:
  void Start() {
    engine::Log::SetConsoleEnabled(false);
    auto& fake = world.Engine().AddAs<engine::GameServices>(
        std::make_unique<engine::FakeGameServices>(world.Engine()));
    fake.signedIn = true;
    game::RegisterGameScenes(world.Engine().Scenes().Registry());
    world.Engine().Scenes().LoadSceneNow("Boot");
    world.Frames(2);
  }
  game::Game& G() { return *game::App::instance()->game(); }
  game::MusicPlayer& Player() {
    game::MusicPlayer* player = nullptr;
    for (engine::SceneScript* s : world.Engine().ActiveScripts()) {
      if (auto* p = dynamic_cast<game::MusicPlayer*>(s))
        player = p;
    }
    EXPECT_NE(player, nullptr);
    return *player;
  }
  engine::AudioSource& Music() {
    EXPECT_NE(Player().Source(), nullptr);
    return *Player().Source();
  }
  // Every looping source of the loaded scenes: music plays one track at a time.
  std::size_t MusicSources() {
    std::size_t count = 0;
    for (engine::AudioSource* s : world.Engine().Get<engine::AudioSystem>().ActiveSources())
      count += s->IsLooping() && s->IsPlaying() ? 1 : 0;
    return count;
  }
  void PlayLevel(int level) {
    G().gameLevel = level;
    G().CreateLevel();
    for (int i = 0; i < 600 && !G().level1; ++i)
      world.Frames(1);
    ASSERT_TRUE(G().level1) << "the escape level did not load";
    // The player follows the loaded scenes on its next frame.
    world.Frames(1);
  }
  engine::SettingsStore& Store() { return *world.Engine().Find<engine::SettingsStore>(); }
  TestWorld world;
};

TEST_F(MusicTest, TheTitlePlaysItsTrackAndALevelTheLevelsTrackGoingOnThroughAReplay) {
  Start();
  game::MusicPlayer& player = Player();
  ASSERT_NE(player.m_titleMusic, nullptr);
  ASSERT_NE(player.m_levelMusic, nullptr);
  EXPECT_NE(player.m_titleMusic, player.m_levelMusic);
  engine::AudioSource& title = Music();
  EXPECT_EQ(title.Clip(), player.m_titleMusic);
  EXPECT_TRUE(title.IsPlaying());
  EXPECT_TRUE(title.IsLooping());
  EXPECT_FALSE(title.IsMuted());
  // Nothing of a track is decoded without a device: the clips know only their length.
  EXPECT_TRUE(player.m_titleMusic->IsStreamed());
  EXPECT_TRUE(player.m_levelMusic->IsStreamed());
  EXPECT_TRUE(player.m_titleMusic->Samples().empty());

  PlayLevel(1);
  engine::AudioSource& level = Music();
  EXPECT_EQ(level.Clip(), player.m_levelMusic);
  EXPECT_TRUE(level.IsPlaying());
  EXPECT_EQ(MusicSources(), 1u) << "the title's track stopped when the level's began";
  world.Frames(90);
  const double before = level.PlaybackTime();
  EXPECT_GT(before, 1.0);

  // A replay unloads and loads the level again; its music plays on where it was.
  G().level1 = nullptr;
  PlayLevel(1);
  EXPECT_EQ(&Music(), &level) << "the same source plays on";
  EXPECT_GT(level.PlaybackTime(), before) << "the track started over on the replay";
  EXPECT_EQ(MusicSources(), 1u);
}

TEST_F(MusicTest, TheMusicSwitchMutesTheLevelsTrack) {
  Start();
  PlayLevel(1);
  engine::AudioSource& level = Music();
  ASSERT_EQ(level.Clip(), Player().m_levelMusic);
  game::AudioManager& audio = *game::App::instance()->audioManager();
  audio.SetMusicMute(true);
  EXPECT_TRUE(level.IsMuted());
  EXPECT_EQ(level.OutputGain(), 0.0f);
  EXPECT_EQ(Store().GetInt(game::AudioManager::MUSIC_MUTE_KEY, -1), 1);
  audio.SetMusicMute(false);
  EXPECT_FALSE(level.IsMuted());
  EXPECT_NEAR(*level.OutputGain(), game::MusicPlayer::MUSIC_VOLUME, 1e-6);
}

TEST_F(MusicTest, AStoredMutedSwitchMutesTheLevelsTrackFromItsStart) {
  EXPECT_TRUE(Store().SetInt(game::AudioManager::MUSIC_MUTE_KEY, 1));
  Start();
  EXPECT_TRUE(Music().IsMuted());
  PlayLevel(1);
  EXPECT_EQ(Music().Clip(), Player().m_levelMusic);
  EXPECT_TRUE(Music().IsMuted()) << "the level's track started through the muted switch";
}

TEST_F(MusicTest, TheStoredSwitchMutesItAndTheSettingsButtonFlipsIt) {
  EXPECT_TRUE(Store().SetInt(game::AudioManager::MUSIC_MUTE_KEY, 1));
  Start();
  engine::AudioSource& music = Music();
  EXPECT_EQ(music.Clip(), Player().m_titleMusic);
  EXPECT_TRUE(music.IsMuted()) << "muted from the start by the stored switch";
  // The title's settings panel: its music button shows the switch and flips it.
  for (int i = 0; i < 600 && !world.Engine().Scenes().FindActiveObject("ButtonSettings"); ++i)
    world.Frames(1);
  game::UISettings* settings = nullptr;
  engine::SceneObject* panel = nullptr;
  for (int i = 0; i < 60 && !panel; ++i) {
    world.Frames(1);
    if (auto* title = world.Engine().Scenes().FindActiveObject("TitleCanvas")) {
      for (engine::SceneObject* child : title->Children()) {
        if (child->Name() == "SettingsPanel")
          panel = child;
      }
    }
  }
  ASSERT_NE(panel, nullptr);
  panel->SetActive(true);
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
  EXPECT_EQ(Store().GetInt(game::AudioManager::EFFECTS_MUTE_KEY, 0), 0);
  settings->SetMusicMute();
  EXPECT_TRUE(music.IsMuted());
  EXPECT_EQ(Store().GetInt(game::AudioManager::MUSIC_MUTE_KEY, -1), 1);
}

struct TrackCase {
  const char* name;
  const char* file;
  double beatsPerMinute;
};

void PrintTo(const TrackCase& c, std::ostream* out) {
  *out << c.file;
}

class MusicTrack : public ::testing::TestWithParam<TrackCase> {
 protected:
  // The whole track decoded, as a device's stream reads it.
  std::shared_ptr<engine::AudioClip> Decoded() {
    engine::Log::SetConsoleEnabled(false);
    const auto* resources = world.Engine().Find<engine::Resources>();
    const auto full = resources ? resources->FullPath(GetParam().file) : std::nullopt;
    return full ? engine::AudioClip::Load(full->string()) : nullptr;
  }
  TestWorld world;
};

// A track a player keeps on: at least 30 s before it repeats, a whole number of bars, no digital
// silence inside it (every note sustains into the next), a seam no different from the rest, and
// a peak well under the effects'.
TEST_P(MusicTrack, IsALongSeamlessLoopWithoutSilence) {
  const auto clip = Decoded();
  ASSERT_NE(clip, nullptr);
  ASSERT_EQ(clip->Channels(), 1);
  const int rate = clip->SampleRate();
  const auto samples = clip->Samples();
  const std::size_t frames = clip->FrameCount();
  EXPECT_GE(clip->Length(), 30.0);
  const double bar = 4 * 60.0 / GetParam().beatsPerMinute;
  const double bars = clip->Length() / bar;
  EXPECT_NEAR(bars, std::round(bars), 1.0 / rate / bar) << "does not end on a bar line";

  // Digital silence: a run of zero samples, counted round the seam as the loop plays it.
  std::size_t longestZeros = 0, run = 0;
  for (std::size_t f = 0; f < 2 * frames; ++f) {
    run = samples[f % frames] == 0 ? run + 1 : 0;
    longestZeros = std::max(longestZeros, run);
  }
  EXPECT_LE(longestZeros, static_cast<std::size_t>(rate / 200))
      << "digital silence of " << longestZeros * 1000 / rate << " ms";

  // Quiet stretches (below -40 dBFS), inside and at the seam.
  auto quiet = [&](std::size_t frame) { return std::abs(samples[frame]) <= 327; };
  std::size_t longestInside = 0;
  run = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    run = quiet(f) ? run + 1 : 0;
    longestInside = std::max(longestInside, run);
  }
  std::size_t tail = 0, head = 0;
  while (tail < frames && quiet(frames - 1 - tail))
    ++tail;
  while (head < frames && quiet(head))
    ++head;
  EXPECT_LE(tail + head, longestInside + rate / 1000)
      << "the seam pauses " << (tail + head) * 1000 / rate << " ms, the music inside at most "
      << longestInside * 1000 / rate << " ms";
  // The step from the last sample to the first is one the music makes anyway: no click.
  int largestStep = 0;
  for (std::size_t f = 1; f < frames; ++f)
    largestStep = std::max(largestStep, std::abs(samples[f] - samples[f - 1]));
  EXPECT_LE(std::abs(samples[0] - samples[frames - 1]), largestStep);

  // Peak at most -6 dBFS, so the effects (-3 dBFS) stay on top.
  int peak = 0;
  for (std::int16_t s : samples)
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LE(peak, static_cast<int>(32767 * std::pow(10.0, -6.0 / 20.0)));
  EXPECT_GT(peak, 32767 / 8) << "nearly silent";
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicTrack,
                         ::testing::Values(TrackCase{"Title", "sounds/music_title.wav", 100},
                                           TrackCase{"Level", "sounds/music_level.wav", 128}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gametest
