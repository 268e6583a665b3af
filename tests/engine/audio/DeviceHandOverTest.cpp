// The sound device opening on its own thread while the game runs, with SDL's real "dummy" and
// "disk" drivers: what was asked for meanwhile (music, effects, stops, mute, volumes, the
// application in the background) holds once the frame loop takes the device over, a failed opening
// leaves the game running muted, and quitting while the device opens closes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Every wait below ends on what it waits for; the bound only keeps a broken build from hanging.
constexpr auto kGiveUp = std::chrono::seconds(20);
// What the disk driver writes: the mixer's 44.1 kHz, 16-bit stereo.
constexpr std::uintmax_t kBytesPerSecond = 44100 * 2 * 2;

// Runs frames until the system has taken its device over or given up. The frames last no time,
// so the sounds' game time stands still however long the opener's thread takes to end.
void StepUntilTakenOver(Engine& e, const AudioSystem& audio) {
  const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
  while (audio.IsDeviceOpening() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    e.Step(0.0);
  }
  ASSERT_FALSE(audio.IsDeviceOpening());
}

// An opening of the real default device that waits for Release, and tells when it is over.
class HeldOpening {
 public:
  AudioDeviceOpener::OpenFunction Function() {
    return [state = state_] {
      state->released.wait_for(kGiveUp);
      OpenedDevice opened = SdlAudioBackend::Open();
      state->over.set_value();
      return opened;
    };
  }
  void Release() { state_->release.set_value(); }
  // Waits until the opener's thread has finished opening.
  void WaitUntilOver() const { state_->finished.wait_for(kGiveUp); }

 private:
  struct State {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> over;
    std::shared_future<void> finished = over.get_future().share();
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

class DeviceHandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Scenes().Registry().Register("T", [](Scene&) {});
    scene = engine.Scenes().LoadSceneNow("T");
    music = AudioClip::Load(
        test::WriteWav(dir, "music.wav", {.seconds = 2.0, .channels = 1, .sampleRate = 22050}));
    effect = AudioClip::Load(
        test::WriteWav(dir, "effect.wav", {.seconds = 1.0, .channels = 1, .sampleRate = 22050}));
    ASSERT_TRUE(music && effect);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  }

  // The driver is read when the device opens, so it is chosen before each system is made.
  void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

  AudioSystem& AddHeldDevice(Engine& e) {
    return e.Add(std::make_unique<AudioSystem>(e, held.Function()));
  }

  // Lets the held opening finish and runs frames until the frame loop has taken it over.
  void HandOver(AudioSystem& audio) {
    held.Release();
    StepUntilTakenOver(engine, audio);
  }

  AudioSource& MakeSource(const std::string& name, const std::shared_ptr<AudioClip>& clip,
                          bool loop) {
    AudioSource& source = scene->CreateObject(name).AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetLoop(loop);
    return source;
  }

  std::uintmax_t OutputBytes() const {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(output, ec);
    return ec ? 0 : size;
  }

  // Runs frames until the disk driver has written `bytes` more than `from` (it writes in real
  // time), then gives the largest sample value in that stretch.
  int LoudestSampleWritten(std::uintmax_t from, std::uintmax_t bytes) {
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    while (OutputBytes() < from + bytes && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      engine.Step(kFrame);
    }
    EXPECT_GE(OutputBytes(), from + bytes) << "the disk driver wrote too little";
    std::ifstream in(output, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<std::int16_t> samples(bytes / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(bytes));
    int loudest = 0;
    for (std::int16_t s : samples)
      loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
  }

  testsupport::TempFolder dir;
  const std::string output = dir.File("played.raw");
  HeldOpening held;
  Engine engine;
  Scene* scene = nullptr;
  std::shared_ptr<AudioClip> music;
  std::shared_ptr<AudioClip> effect;
};

// Music asked for while the device opens is heard once it is open, from the top of its loop;
// an effect asked for meanwhile finishes on the game clock unheard, its object's life unchanged.
TEST_F(DeviceHandOverTest, MusicMovesToTheDeviceAndAnEarlierEffectEndsUnheardOnTime) {
  UseDriver("disk");
  AudioSystem& audio = AddHeldDevice(engine);
  EXPECT_TRUE(audio.IsDeviceOpening());
  EXPECT_FALSE(audio.HasDevice());

  // The game runs meanwhile: both sounds start and keep game time.
  AudioSource& song = MakeSource("music", music, /*loop=*/true);
  AudioSource& click = MakeSource("click", effect, /*loop=*/false);
  song.SetVolume(0.3f);
  click.SetVolume(0.3f);
  song.Play();
  click.Play();
  for (int i = 0; i < 30; ++i)
    engine.Step(kFrame);
  EXPECT_NEAR(song.PlaybackTime(), 0.5, 2 * kFrame);
  EXPECT_EQ(song.OutputGain(), 0.3f);

  HandOver(audio);
  ASSERT_TRUE(audio.HasDevice());
  EXPECT_TRUE(song.IsPlaying());
  EXPECT_TRUE(click.IsPlaying());
  EXPECT_EQ(audio.PlayingVoiceCount(), 2u);
  // The mixer keeps volumes in 128ths: the music is on its channel now, the effect is not.
  EXPECT_NEAR(*song.OutputGain(), 0.3f, 1.0f / 128);
  EXPECT_NE(*song.OutputGain(), 0.3f);
  EXPECT_EQ(click.OutputGain(), 0.3f);
  // The effect ends when its second of game time is over, as it would have without a device.
  int frames = 0;
  for (; frames < 120 && click.IsPlaying(); ++frames)
    engine.Step(kFrame);
  EXPECT_EQ(frames, 30);
  EXPECT_TRUE(song.IsPlaying());

  // And the music is what the device plays.
  EXPECT_GT(LoudestSampleWritten(OutputBytes(), kBytesPerSecond / 2), 3000);
}

// Changes made while the device opens reach the music it takes over.
TEST_F(DeviceHandOverTest, VolumeMuteAndListenerSetDuringTheOpeningHoldOnTheDevice) {
  struct Case {
    const char* name;
    float volume;
    bool mute;
    float listener;
    float expected;
  };
  const Case cases[] = {
      {"volume", 0.25f, false, 1.0f, 0.25f},
      {"mute", 1.0f, true, 1.0f, 0.0f},
      {"listener", 1.0f, false, 0.5f, 0.5f},
      {"volume and listener", 0.5f, false, 0.5f, 0.25f},
  };
  UseDriver("dummy");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldOpening opening;
    Engine e;
    e.Scenes().Registry().Register("T", [](Scene&) {});
    Scene* s = e.Scenes().LoadSceneNow("T");
    AudioSystem& audio = e.Add(std::make_unique<AudioSystem>(e, opening.Function()));
    AudioSource& song = s->CreateObject("music").AddComponent<AudioSource>();
    song.SetClip(music);
    song.SetLoop(true);
    song.Play();
    e.Step(kFrame);
    song.SetVolume(c.volume);
    song.SetMute(c.mute);
    audio.SetListenerVolume(c.listener);
    e.Step(kFrame);

    opening.Release();
    StepUntilTakenOver(e, audio);
    ASSERT_TRUE(audio.HasDevice());
    ASSERT_TRUE(song.IsPlaying());
    EXPECT_NEAR(*song.OutputGain(), c.expected, 1.0f / 128);
    // The source still answers as before: unmuted at full volume it is heard in full.
    song.SetMute(false);
    song.SetVolume(1.0f);
    audio.SetListenerVolume(1.0f);
    EXPECT_EQ(song.OutputGain(), 1.0f);
  }
}

// The application went to the background while the device opened: the music it takes over waits,
// silent, until the application returns.
TEST_F(DeviceHandOverTest, MusicTakenOverInTheBackgroundWaitsForTheReturn) {
  UseDriver("disk");
  AudioSystem& audio = AddHeldDevice(engine);
  AudioSource& song = MakeSource("music", music, /*loop=*/true);
  song.Play();
  engine.Step(kFrame);
  engine.Suspend(true);
  engine.Step(kFrame);

  HandOver(audio);
  ASSERT_TRUE(audio.HasDevice());
  EXPECT_TRUE(song.IsPlaying());
  EXPECT_EQ(LoudestSampleWritten(OutputBytes(), kBytesPerSecond / 4), 0);

  engine.Suspend(false);
  EXPECT_GT(LoudestSampleWritten(OutputBytes(), kBytesPerSecond / 2), 3000);
}

// Music stopped while the device opens, up to the frame that takes it over, is not started by the
// hand-over.
TEST_F(DeviceHandOverTest, MusicStoppedDuringTheOpeningStaysSilent) {
  UseDriver("disk");
  AudioSystem& audio = AddHeldDevice(engine);
  AudioSource& song = MakeSource("music", music, /*loop=*/true);
  song.Play();
  engine.Step(kFrame);

  held.Release();
  held.WaitUntilOver();
  song.Stop();
  StepUntilTakenOver(engine, audio);
  ASSERT_TRUE(audio.HasDevice());
  EXPECT_FALSE(song.IsPlaying());
  EXPECT_EQ(LoudestSampleWritten(OutputBytes(), kBytesPerSecond / 4), 0);
}

// No device opens: the sounds asked for meanwhile go on on the game clock, one line says why.
TEST_F(DeviceHandOverTest, AFailedOpeningLeavesTheGameRunningMutedOnGameTime) {
  UseDriver("no-such-driver");
  LogCapture log;
  AudioSystem& audio = AddHeldDevice(engine);
  AudioSource& click = MakeSource("click", effect, /*loop=*/false);
  AudioSource& song = MakeSource("music", music, /*loop=*/true);
  click.Play();
  song.Play();
  for (int i = 0; i < 30; ++i)
    engine.Step(kFrame);

  HandOver(audio);
  EXPECT_FALSE(audio.HasDevice());
  EXPECT_EQ(log.Count("no sound device: running muted"), 1u);
  EXPECT_TRUE(click.IsPlaying());
  // The clock was not restarted: the music is where thirty-odd frames put it.
  EXPECT_GT(song.PlaybackTime(), 0.45);
  for (int i = 0; i < 40; ++i)
    engine.Step(kFrame);
  EXPECT_FALSE(click.IsPlaying());
  EXPECT_TRUE(song.IsPlaying());
  EXPECT_EQ(log.Count("no sound device"), 1u);
}

// Says when the engine has begun to go: modules go newest first, so one added after the sound
// system is destroyed before it.
class GoingAway final : public EngineModule {
 public:
  explicit GoingAway(std::promise<void>& gone) : gone_(gone) {}
  ~GoingAway() override { gone_.set_value(); }

 private:
  std::promise<void>& gone_;
};

// Quitting while the device opens (still opening, or opened but not yet taken by a frame) waits
// for the opener and closes the device: the next system opens it again.
TEST_F(DeviceHandOverTest, QuittingWhileTheDeviceOpensClosesIt) {
  UseDriver("dummy");
  for (const bool stillOpening : {true, false}) {
    SCOPED_TRACE(stillOpening ? "still opening" : "opened, not taken");
    HeldOpening opening;
    auto quitting = std::make_unique<Engine>();
    quitting->Scenes().Registry().Register("T", [](Scene&) {});
    Scene* s = quitting->Scenes().LoadSceneNow("T");
    AudioSystem& audio =
        quitting->Add(std::make_unique<AudioSystem>(*quitting, opening.Function()));
    AudioSource& song = s->CreateObject("music").AddComponent<AudioSource>();
    song.SetClip(music);
    song.SetLoop(true);
    song.Play();
    quitting->Step(kFrame);
    ASSERT_TRUE(audio.IsDeviceOpening());
    std::promise<void> gone;
    quitting->Add(std::make_unique<GoingAway>(gone));

    if (stillOpening) {
      // The engine is destroyed on a thread of its own, which waits for the opener; the opening
      // is let go only once the destruction has begun.
      std::thread quitter([&quitting] { quitting.reset(); });
      gone.get_future().wait_for(kGiveUp);
      opening.Release();
      quitter.join();
    } else {
      opening.Release();
      opening.WaitUntilOver();
      quitting.reset();
    }

    Engine after;
    AudioSystem& next = after.Add(std::make_unique<AudioSystem>(after, AudioOutput::Device));
    StepUntilTakenOver(after, next);
    EXPECT_TRUE(next.HasDevice()) << "the device opened for the engine that quit was left open";
  }
}

}  // namespace
}  // namespace engine
