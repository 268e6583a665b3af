// Audio sources on the silent backend: playing timed by game time, looping, volume and mute,
// the listener volume, the lifecycle of the object and the query for active sources.

#include <gtest/gtest.h>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneScript.h"

namespace engine {
namespace {

// Drives audio sources through a real Engine, with time moving only when a test calls Step, so
// results do not depend on the machine's speed. The fixture loads an empty scene and a two-second
// clip, MakeSource attaches that clip to new objects, and Run turns seconds into 60 Hz frames.
// Tests then read the outcome from the source (IsPlaying, PlaybackTime, OutputGain) or from the
// engine's AudioSystem, which counts voices and holds the listener volume. Most expectations about
// time are sums of frames against the clip's 120.
constexpr double kFrame = 1.0 / 60.0;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name must be registered before it can be loaded; the empty builder leaves the scene
    // without objects.
    engine.Scenes().Registry().Register("T", [](Scene&) {});
    scene = engine.Scenes().LoadSceneNow("T");
    twoSeconds = AudioClip::Load(test::WriteWav(dir, "two.wav", {.seconds = 2.0}));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can use the clip
    // without checking it.
    ASSERT_NE(twoSeconds, nullptr);
  }

  // Adds a source on its own new object, with the shared clip set but not started. Tests call Play
  // themselves, or set the source up first.
  AudioSource& MakeSource(const std::string& name, LoopMode loop = LoopMode::Once) {
    AudioSource& source = scene->CreateObject(name).AddComponent<AudioSource>();
    source.SetClip(twoSeconds);
    source.SetLoop(loop == LoopMode::Loop);
    return source;
  }

  void Run(double seconds) {
    // Rounds to whole frames, and separately on each call: 1.9 s is 114 frames, 0.1 s is 6, while
    // 1.99 s becomes 119 and 0.02 s becomes 1. Truncating could lose a frame when the division
    // lands just under a whole number.
    const auto frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i)
      engine.Step(kFrame);
  }

  // Declared before the engine and so destroyed after it, which keeps the folder in place for as
  // long as the engine lives.
  testsupport::TempFolder dir;
  Engine engine;
  Scene* scene = nullptr;
  std::shared_ptr<AudioClip> twoSeconds;
};

TEST_F(AudioSourceTest, OneShotPlaysForTheClipLengthOfGameTime) {
  AudioSource& source = MakeSource("effect");
  source.Play();
  EXPECT_TRUE(source.IsPlaying());

  Run(1.9);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 1.9, 1e-4);

  // 114 + 6 = 120 frames, exactly the clip's two seconds. A finished sound reads as time zero, not
  // as its length, and no longer counts as a voice.
  Run(0.1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.PlaybackTime(), 0.0);
  EXPECT_EQ(engine.Get<AudioSystem>().PlayingVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, TheBackgroundHoldsEverySoundWhereItIsUntilTheReturn) {
  AudioSource& effect = MakeSource("effect");
  AudioSource& music = MakeSource("music", LoopMode::Loop);
  effect.Play();
  music.Play();
  Run(1.0);
  engine.Suspend(true);
  EXPECT_TRUE(engine.Get<AudioSystem>().IsPaused());
  // These 300 frames would end the two-second effect and move the loop on if suspended frames
  // counted. Both must still read 1.0 s, so the effect needs just the 54 + 6 frames run after the
  // return.
  Run(5.0);
  EXPECT_TRUE(effect.IsPlaying()) << "the effect ended while the game was away";
  EXPECT_NEAR(effect.PlaybackTime(), 1.0, 1e-4);
  EXPECT_NEAR(music.PlaybackTime(), 1.0, 1e-4);
  engine.Suspend(false);
  EXPECT_FALSE(engine.Get<AudioSystem>().IsPaused());
  Run(0.9);
  EXPECT_TRUE(effect.IsPlaying());
  Run(0.1);
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_TRUE(music.IsPlaying());
}

// A script that plays its sibling source from Tick, as game code does.
class PlayOnFirstTick : public SceneScript {
  ENGINE_COMPONENT(PlayOnFirstTick)
 public:
  int ticks = 0;
  void Tick() override {
    // Post-increment compares the old count, so Play runs on the first tick only; later ticks
    // would otherwise restart the sound each frame. The script must share its object with an
    // AudioSource, since the pointer is used unchecked.
    if (ticks++ == 0)
      GetComponent<AudioSource>()->Play();
  }
};

TEST_F(AudioSourceTest, SoundStartedDuringAFrameCountsFromThatFrame) {
  AudioSource& source = MakeSource("effect");
  source.Object().AddComponent<PlayOnFirstTick>();
  // The first frame runs the Tick that starts the sound; its time passed before the start.
  engine.Step(kFrame);
  ASSERT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.PlaybackTime(), 0.0);

  // 119 frames after the starting one reach about 1.983 s, and the single frame of the next Run
  // reaches 2.0 s. Had the starting frame been counted, the sound would already be over at the
  // first check.
  Run(1.99);
  EXPECT_TRUE(source.IsPlaying());
  Run(0.02);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingSoundKeepsPlayingAndWrapsItsTime) {
  AudioSource& source = MakeSource("music", LoopMode::Loop);
  source.Play();

  Run(5.0);

  EXPECT_TRUE(source.IsPlaying());
  // 5.0 s over a 2.0 s clip is two full passes and 1.0 s into the third.
  EXPECT_NEAR(source.PlaybackTime(), 1.0, 1e-3);
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheStart) {
  AudioSource& source = MakeSource("effect");
  source.Play();
  Run(1.5);
  source.Play();
  // 90 frames before and 90 after the second Play. Without the restart the sound would have ended
  // at 2.0 s; with it, the position is 1.5 s, and the 36 frames below carry it past the end to 2.1
  // s.
  Run(1.5);
  EXPECT_TRUE(source.IsPlaying());
  Run(0.6);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheSoundAtOnce) {
  AudioSource& source = MakeSource("effect");
  source.Play();
  Run(0.5);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(engine.Get<AudioSystem>().PlayingVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, ReplacingTheClipStopsTheSound) {
  AudioSource& source = MakeSource("effect");
  source.Play();
  // The new clip is not started in the old one's place: the source falls silent until Play is
  // called again.
  source.SetClip(AudioClip::Load(test::WriteWav(dir, "other.wav", {.seconds = 0.5})));
  EXPECT_FALSE(source.IsPlaying());
}

// Expected is volume times listener, each first limited to 0..1, or zero when muted.
struct GainCase {
  const char* name;
  float volume;
  bool muted;
  float listener;
  float expected;
};

// Takes the parameter interface separately, because TestWithParam would bring in a second
// ::testing::Test base beside the one from AudioSourceTest.
class AudioSourceGain : public AudioSourceTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(AudioSourceGain, ChangesReachThePlayingSoundAtOnce) {
  const GainCase& c = GetParam();
  AudioSource& source = MakeSource("effect");
  source.Play();
  // OutputGain is an optional, and an empty one never equals a number, so this also proves that
  // the sound is live before the changes.
  ASSERT_EQ(source.OutputGain(), 1.0f);

  // Each change applies between frames, without waiting for an update.
  source.SetVolume(c.volume);
  source.SetMute(c.muted);
  engine.Get<AudioSystem>().SetListenerVolume(c.listener);

  // Must come before the dereference below, which is undefined on an empty optional.
  ASSERT_TRUE(source.OutputGain().has_value());
  EXPECT_FLOAT_EQ(*source.OutputGain(), c.expected);
}

// 0.6 * 0.5 gives 0.3. The clamping cases show that each factor is limited before the product:
// volume 3.0 counts as 1, -2.0 as 0, and a listener at 7.0 leaves 0.5 as it is instead of giving
// 3.5.
INSTANTIATE_TEST_SUITE_P(
    Combinations, AudioSourceGain,
    ::testing::Values(GainCase{"Full", 1.0f, false, 1.0f, 1.0f},
                      GainCase{"HalfVolume", 0.5f, false, 1.0f, 0.5f},
                      GainCase{"VolumeTimesListener", 0.6f, false, 0.5f, 0.3f},
                      GainCase{"Muted", 0.8f, true, 1.0f, 0.0f},
                      GainCase{"ListenerSilenced", 1.0f, false, 0.0f, 0.0f},
                      GainCase{"VolumeAboveOneClamped", 3.0f, false, 1.0f, 1.0f},
                      GainCase{"NegativeVolumeClamped", -2.0f, false, 1.0f, 0.0f},
                      GainCase{"ListenerAboveOneClamped", 0.5f, false, 7.0f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Two sources with different volumes show that the listener scales each voice and does not
// overwrite it: after the return, one is back at 0.4 and the other at 1.0.
TEST_F(AudioSourceTest, ListenerVolumeSilencesEveryVoiceAndComesBack) {
  AudioSource& music = MakeSource("music", LoopMode::Loop);
  AudioSource& effect = MakeSource("effect");
  music.SetVolume(0.4f);
  music.Play();
  effect.Play();
  AudioSystem& audio = engine.Get<AudioSystem>();

  audio.SetListenerVolume(0.0f);
  EXPECT_EQ(music.OutputGain(), 0.0f);
  EXPECT_EQ(effect.OutputGain(), 0.0f);
  // Sources keep their own volume and keep playing while the listener is silent.
  EXPECT_FLOAT_EQ(music.Volume(), 0.4f);
  EXPECT_TRUE(music.IsPlaying());

  audio.SetListenerVolume(1.0f);
  EXPECT_FLOAT_EQ(*music.OutputGain(), 0.4f);
  EXPECT_EQ(effect.OutputGain(), 1.0f);
}

// Here the listener is set before any voice exists, so its volume has to be applied when the sound
// starts and not just when the volume changes.
TEST_F(AudioSourceTest, SoundStartedWhileListenerIsSilentStartsSilent) {
  engine.Get<AudioSystem>().SetListenerVolume(0.0f);
  AudioSource& effect = MakeSource("effect");
  effect.Play();
  EXPECT_EQ(effect.OutputGain(), 0.0f);
}

// A muted sound keeps its voice and its clock: it is still playing after 114 frames, with a gain
// of zero, and ends at 120.
TEST_F(AudioSourceTest, MutedSourcePlaysSilentlyForItsWholeLength) {
  AudioSource& effect = MakeSource("effect");
  effect.SetMute(true);
  effect.Play();
  Run(1.9);
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_EQ(effect.OutputGain(), 0.0f);
  Run(0.1);
  EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsAndPlayOnActivateRestarts) {
  AudioSource& source = MakeSource("effect");
  source.SetPlayOnActivate(true);
  // The object was already active when the flag was set, so it is switched off and on to produce
  // an activation.
  source.Object().SetActive(false);
  source.Object().SetActive(true);
  EXPECT_TRUE(source.IsPlaying());

  Run(1.0);
  source.Object().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(engine.Get<AudioSystem>().PlayingVoiceCount(), 0u);

  // Back from the start: a full two seconds again.
  source.Object().SetActive(true);
  // One second ran before the deactivation, so a resumed sound would have ended during these 114
  // frames. Still playing means it began again at zero.
  Run(1.9);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, WithoutPlayOnActivateActivationDoesNotPlay) {
  AudioSource& source = MakeSource("effect");
  source.Object().SetActive(false);
  source.Object().SetActive(true);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, DisablingTheSourceStopsIt) {
  AudioSource& source = MakeSource("effect");
  source.Play();
  // Disables just the component; the object itself stays active.
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSound) {
  AudioSource& source = MakeSource("effect", LoopMode::Loop);
  source.Play();
  // Fetched before the destruction, so that nothing below needs the source, whose reference must
  // not be used once its object is gone.
  AudioSystem& audio = engine.Get<AudioSystem>();
  source.Object().Destroy();
  // The voice count is read after a full frame, which gives the destruction time to take effect.
  engine.Step(kFrame);
  EXPECT_EQ(audio.PlayingVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAnInactiveObjectIsRefusedWithAWarning) {
  AudioSource& source = MakeSource("effect");
  source.Object().SetActive(false);
  // Capture starts after the deactivation, so only the refused Play can supply the warning.
  LogCapture log;
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(log.Contains("cannot play while inactive"));
}

TEST_F(AudioSourceTest, PlayWithoutAClipWarnsOnce) {
  // Built by hand because MakeSource would give it a clip.
  AudioSource& source = scene->CreateObject("empty").AddComponent<AudioSource>();
  LogCapture log;
  source.Play();
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(log.Count("no clip to play"), 1u);
}

TEST_F(AudioSourceTest, PlayAskedWhileTheSceneIsBuiltStartsWhenItIsLive) {
  std::shared_ptr<AudioClip> clip = twoSeconds;
  AudioSource* built = nullptr;
  // The builder captures locals by reference while the registry belongs to the engine, which
  // outlives this test body. The scene must therefore not be loaded again after the test returns.
  engine.Scenes().Registry().Register("Built", [&](Scene& s) {
    built = &s.CreateObject("music").AddComponent<AudioSource>();
    built->SetClip(clip);
    built->Play();
  });
  engine.Scenes().LoadSceneNow("Built");
  ASSERT_NE(built, nullptr);
  // No Step comes between the load and this check, so the sound asked for by the builder must be
  // running by the time LoadSceneNow returns.
  EXPECT_TRUE(built->IsPlaying());
}

TEST_F(AudioSourceTest, CloneTakesTheSettingsButNotTheSound) {
  AudioSource& source = MakeSource("template", LoopMode::Loop);
  source.SetVolume(0.25f);
  source.SetMute(true);
  source.Play();

  SceneObject& copy = SceneObject::Clone(source.Object(), nullptr);
  AudioSource* cloned = copy.GetComponent<AudioSource>();

  ASSERT_NE(cloned, nullptr);
  EXPECT_FALSE(cloned->IsPlaying());
  // Compares the shared pointers, so the copy must refer to the very same clip, not to an equal
  // one loaded again.
  EXPECT_EQ(cloned->Clip(), twoSeconds);
  EXPECT_FLOAT_EQ(cloned->Volume(), 0.25f);
  EXPECT_TRUE(cloned->IsMuted());
  EXPECT_TRUE(cloned->IsLooping());
  // Stopping the copy leaves the original's sound alone.
  cloned->Stop();
  EXPECT_TRUE(source.IsPlaying());
}

// None of these sources is playing, and some have no clip: the query goes by active state alone.
// Left out are the source on an inactive object, the disabled one, the one whose parent is
// inactive, and the one in the unloaded scene.
TEST_F(AudioSourceTest, ActiveSourcesListsOnlyActiveSourcesOfLoadedScenes) {
  AudioSource& first = MakeSource("first");
  AudioSource& hidden = MakeSource("hidden");
  hidden.Object().SetActive(false);
  AudioSource& disabled = MakeSource("disabled");
  disabled.SetEnabled(false);
  SceneObject& parent = scene->CreateObject("parent");
  AudioSource& child = parent.CreateChild("child").AddComponent<AudioSource>();
  SceneObject& closed = scene->CreateObject("closed");
  closed.CreateChild("underClosed").AddComponent<AudioSource>();
  closed.SetActive(false);

  AudioSource* inOther = nullptr;
  engine.Scenes().Registry().Register(
      "Other", [&](Scene& s) { inOther = &s.CreateObject("other").AddComponent<AudioSource>(); });
  // Additive loading keeps the first scene in place, so its sources can still appear in the list.
  Scene* other = engine.Scenes().LoadSceneNow("Other", LoadMode::Additive);
  AudioSource& kept = engine.Scenes().KeptScene().CreateObject("kept").AddComponent<AudioSource>();
  AudioSource* inGone = nullptr;
  engine.Scenes().Registry().Register(
      "Gone", [&](Scene& s) { inGone = &s.CreateObject("gone").AddComponent<AudioSource>(); });
  Scene* gone = engine.Scenes().LoadSceneNow("Gone", LoadMode::Additive);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(gone, nullptr);
  engine.Scenes().UnloadSceneAsync(SceneHandle(&engine.Scenes(), gone->Id()));
  // Unloading is asynchronous, so a frame must run before the query. After it, neither gone nor
  // inGone may be dereferenced.
  engine.Step(kFrame);

  const std::vector<AudioSource*> active = engine.Get<AudioSystem>().ActiveSources();

  // The vectors are compared element by element, so the order matters too: the first scene's
  // sources in order of creation, then the added scene's, then the kept scene's, although kept was
  // created before the scene that has gone.
  const std::vector<AudioSource*> expected = {&first, &child, inOther, &kept};
  EXPECT_EQ(active, expected);
}

}  // namespace
}  // namespace engine
