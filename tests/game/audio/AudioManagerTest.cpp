#include <gtest/gtest.h>

#include "../support/TestWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/SettingsStore.h"
#include "game/audio/AudioManager.h"
#include "game/boot/GameScenes.h"
#include "game/scenekit/SceneAssets.h"
#include "game/shell/App.h"

namespace gametest {
namespace {

using game::AudioManager;

class AudioManagerTest : public ::testing::Test {
 protected:
  void Start() {
    auto& registry = world.Engine().Scenes().Registry();
    game::RegisterGameScenes(registry);
    registry.Register("UI", [](engine::Scene&) {});
    world.Engine().Scenes().LoadSceneNow("Boot");
    world.Frames(1);
  }
  AudioManager& Manager() { return *game::App::instance()->audioManager(); }
  engine::SettingsStore& Store() { return *world.Engine().Find<engine::SettingsStore>(); }
  // The two-second-ish "fail" effect and the levels' music track of the generated assets.
  std::shared_ptr<const engine::AudioClip> Effect() {
    return game::SceneAssets::Of(world.Engine()).Sound("sounds/fail.wav");
  }
  std::shared_ptr<const engine::AudioClip> Music() {
    return game::SceneAssets::Of(world.Engine()).Music("sounds/music_level.wav");
  }
  TestWorld world;
};

TEST_F(AudioManagerTest, NothingStoredMeansNothingMuted) {
  Start();
  EXPECT_FALSE(Manager().musicMute());
  EXPECT_FALSE(Manager().effectsMute());
}

TEST_F(AudioManagerTest, StoredSwitchesAreAppliedAtStart) {
  EXPECT_TRUE(Store().SetInt(AudioManager::EFFECTS_MUTE_KEY, 3));  // anything above 0 means muted
  Start();
  EXPECT_TRUE(Manager().effectsMute());
  EXPECT_FALSE(Manager().musicMute());
}

TEST_F(AudioManagerTest, EachSwitchReachesOnlyItsOwnKindOfPlayingSource) {
  Start();
  ASSERT_TRUE(Effect());
  ASSERT_TRUE(Music());
  engine::AudioSource* effect = Manager().PlayEffect(Effect(), nullptr);
  engine::AudioSource* music = Manager().PlayMusic(Music(), nullptr);
  Manager().SetEffectsMute(true);
  EXPECT_TRUE(effect->IsMuted());
  EXPECT_FALSE(music->IsMuted());
  // The keys as stored files hold them, spelled out: a changed key would lose every player's
  // switches.
  EXPECT_EQ(Store().GetInt("AudioManager_EffectsMute", -1), 1);
  // Both switches are now on, so turning the effects back on has to free the effect while the
  // music stays muted.
  Manager().SetMusicMute(true);
  EXPECT_TRUE(music->IsMuted());
  Manager().SetEffectsMute(false);
  EXPECT_FALSE(effect->IsMuted());
  EXPECT_TRUE(music->IsMuted());
  EXPECT_EQ(Store().GetInt("AudioManager_EffectsMute", -1), 0);
  EXPECT_EQ(Store().GetInt("AudioManager_musicMute", -1), 1);
  // A source made afterwards follows the switch too.
  EXPECT_TRUE(Manager().PlayMusic(Music(), engine::Vec3{1, 2, 0})->IsMuted());
}

TEST_F(AudioManagerTest, AnEffectRemovesItsObjectWhenItEndsAndMusicStays) {
  Start();
  Manager().SetEffectsMute(true);  // a muted effect still runs its length
  engine::AudioSource* effect = Manager().PlayEffect(Effect(), nullptr);
  engine::AudioSource* music = Manager().PlayMusic(Music(), nullptr);
  // The Refs become empty when their objects are removed, which makes them fit to ask after the
  // sound has ended; the source pointers are not.
  engine::Ref<engine::SceneObject> effectObject = &effect->Object();
  engine::Ref<engine::SceneObject> musicObject = &music->Object();
  EXPECT_EQ(effectObject->Name(), "Play effect (AudioManager)");
  EXPECT_EQ(musicObject->Name(), "Play music (AudioManager)");
  const double length = Effect()->Length();
  // Sixty frames make a second. A sound of 2 s would be checked after 118 frames, just before its
  // end, and again after 122, just past it.
  world.Frames(static_cast<int>(length * 60.0) - 2);
  EXPECT_TRUE(effectObject) << "removed before its sound ended";
  world.Frames(4);
  EXPECT_FALSE(effectObject) << "still there after its sound ended";
  EXPECT_TRUE(musicObject);
}

TEST_F(AudioManagerTest, AnEffectDestroyedByOthersIsForgotten) {
  Start();
  engine::AudioSource* effect = Manager().PlayEffect(Effect(), nullptr);
  effect->Object().Destroy();
  world.Frames(3);
  // The object went away before the sound was over, so the count of 0 shows that no task is left
  // waiting for that end.
  EXPECT_EQ(world.Engine().Tasks().Count(), 0u);
}

// The four ways to play: music or an effect, under a parent or at a world point.
struct PlayCase {
  const char* name;
  bool music;
  bool atPoint;
  const char* objectName;
};

// Joins the fixture with the parameter interface, so that the parameterised test can use Start,
// Manager and the sounds.
class AudioManagerPlay : public AudioManagerTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AudioManagerPlay, EachVariantNamesPlacesAndLoopsItsSource) {
  const PlayCase& c = GetParam();
  Start();
  auto clip = c.music ? Music() : Effect();
  ASSERT_TRUE(clip);
  engine::SceneObject& parent = Manager().Object().CreateChild("Parent");
  // Parent and point lie far apart, so a source put at the wrong one of the two fails the position
  // or the parent check.
  parent.GetTransform().SetPosition({-4.0f, 1.0f, 0.0f});
  const engine::Vec3 point{3.0f, 2.0f, 0.0f};
  engine::AudioSource* source = nullptr;
  if (c.music) {
    source = c.atPoint ? Manager().PlayMusic(clip, point, 0.4f)
                       : Manager().PlayMusic(clip, &parent, 0.4f);
  } else {
    source = c.atPoint ? Manager().PlayEffect(clip, point, 0.4f)
                       : Manager().PlayEffect(clip, &parent, 0.4f);
  }
  ASSERT_NE(source, nullptr);
  engine::SceneObject& object = source->Object();
  EXPECT_EQ(object.Name(), c.objectName);
  if (c.atPoint) {
    EXPECT_NE(object.Parent(), &parent);
    const engine::Vec3 at = object.GetTransform().Position();
    EXPECT_NEAR(at.x, point.x, 1e-5f);
    EXPECT_NEAR(at.y, point.y, 1e-5f);
  } else {
    EXPECT_EQ(object.Parent(), &parent);
  }
  // The music flag doubles as the expected value: music loops, an effect plays once.
  EXPECT_EQ(source->IsLooping(), c.music);
  EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
  EXPECT_EQ(source->Clip(), clip);
  EXPECT_TRUE(source->IsPlaying());
}

// The last argument builds each test's name from the case's name, so names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Variants, AudioManagerPlay,
    ::testing::Values(PlayCase{"MusicUnderAParent", true, false, "Play music (AudioManager)"},
                      PlayCase{"MusicAtAPoint", true, true, "Play music at point (AudioManager)"},
                      PlayCase{"EffectUnderAParent", false, false, "Play effect (AudioManager)"},
                      PlayCase{"EffectAtAPoint", false, true,
                               "Play effect at point (AudioManager)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gametest
