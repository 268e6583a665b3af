// The sound device through SDL2_mixer: playing under the dummy driver, gains read back from the
// mixer, channels handed out and noticed free again, and running muted when no device opens. The
// device opens on a thread of its own; these tests let the frame loop take it over first
// (DeviceHandOverTest is about what happens meanwhile).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kMutedLine = "no sound device: running muted";

class SdlAudioTest : public ::testing::Test {
 protected:
  // The driver is read when the device opens, so it is chosen before each system is made.
  void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

  void SetUp() override {
    engine.Scenes().Registry().Register("T", [](Scene&) {});
    scene = engine.Scenes().LoadSceneNow("T");
    clip = AudioClip::Load(
        test::WriteWav(dir, "short.wav", {.seconds = 0.2, .channels = 1, .sampleRate = 22050}));
    ASSERT_NE(clip, nullptr);
  }

  // Adds a Device system and runs frames until it has taken its device over or given up. The bound
  // only keeps a broken build from hanging.
  AudioSystem& AddDevice(Engine& e) {
    AudioSystem& audio = e.Add(std::make_unique<AudioSystem>(e, AudioOutput::Device));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (audio.IsDeviceOpening() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      e.Step(kFrame);
    }
    EXPECT_FALSE(audio.IsDeviceOpening());
    return audio;
  }

  AudioSource& MakeSource(const std::string& name) {
    AudioSource& source = scene->CreateObject(name).AddComponent<AudioSource>();
    source.SetClip(clip);
    return source;
  }

  testsupport::TempFolder dir;
  Engine engine;
  Scene* scene = nullptr;
  std::shared_ptr<AudioClip> clip;
};

TEST_F(SdlAudioTest, DummyDriverOpensAndPlaysWithoutError) {
  UseDriver("dummy");
  LogCapture log;
  AudioSystem& audio = AddDevice(engine);
  ASSERT_TRUE(audio.HasDevice());

  AudioSource& source = MakeSource("effect");
  source.Play();
  engine.Step(kFrame);

  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.OutputGain(), 1.0f);
  for (const LogLine& line : log.Lines()) {
    EXPECT_EQ(line.level, LogLevel::Info) << line.text;
  }
}

TEST_F(SdlAudioTest, MixerChannelVolumeFollowsVolumeMuteAndListenerAtOnce) {
  UseDriver("dummy");
  AudioSystem& audio = AddDevice(engine);
  ASSERT_TRUE(audio.HasDevice());
  AudioSource& source = MakeSource("music");
  source.SetLoop(true);
  source.Play();
  ASSERT_TRUE(source.IsPlaying());

  // The mixer keeps volumes in 129 steps; each value is read back from its channel.
  source.SetVolume(0.5f);
  EXPECT_NEAR(*source.OutputGain(), 0.5f, 1.0f / 128);
  audio.SetListenerVolume(0.5f);
  EXPECT_NEAR(*source.OutputGain(), 0.25f, 1.0f / 128);
  source.SetMute(true);
  EXPECT_EQ(source.OutputGain(), 0.0f);
  source.SetMute(false);
  EXPECT_NEAR(*source.OutputGain(), 0.25f, 1.0f / 128);
  audio.SetListenerVolume(0.0f);
  EXPECT_EQ(source.OutputGain(), 0.0f);
}

TEST_F(SdlAudioTest, MoreVoicesThanTheFirstChannelsAllPlayOnTheirOwnGain) {
  UseDriver("dummy");
  AudioSystem& audio = AddDevice(engine);
  ASSERT_TRUE(audio.HasDevice());
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 40; ++i) {
    AudioSource& s = MakeSource("voice" + std::to_string(i));
    s.SetLoop(true);
    s.SetVolume(static_cast<float>(i % 8) / 8.0f);
    s.Play();
    sources.push_back(&s);
  }
  engine.Step(kFrame);
  EXPECT_EQ(audio.PlayingVoiceCount(), sources.size());
  // Each voice has a channel of its own: no two share a volume setting by accident.
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(sources[i]->IsPlaying()) << i;
    EXPECT_NEAR(*sources[i]->OutputGain(), static_cast<float>(i % 8) / 8.0f, 1.0f / 128) << i;
  }
  for (AudioSource* s : sources)
    s->Stop();
  EXPECT_EQ(audio.PlayingVoiceCount(), 0u);
}

TEST_F(SdlAudioTest, FinishedChannelIsNoticedOnTheFrameLoop) {
  UseDriver("dummy");
  AudioSystem& audio = AddDevice(engine);
  ASSERT_TRUE(audio.HasDevice());
  AudioSource& source = MakeSource("effect");
  source.Play();

  // The dummy driver mixes in real time; frames run until the mixer finishes the 0.2 s clip. The
  // bound only keeps a broken build from hanging and is far above the clip's length.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (source.IsPlaying() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    engine.Step(kFrame);
  }
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio.PlayingVoiceCount(), 0u);

  // The freed channel serves the next sound.
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(SdlAudioTest, FailingDriverRunsMutedOnGameTimeWithOneLogLine) {
  UseDriver("no-such-driver");
  LogCapture log;
  AudioSystem& audio = AddDevice(engine);

  EXPECT_FALSE(audio.HasDevice());
  EXPECT_EQ(log.Count(kMutedLine), 1u);

  // The game goes on: sounds still take their time, unheard.
  AudioSource& source = MakeSource("effect");
  source.Play();
  for (int i = 0; i < 11; ++i)
    engine.Step(kFrame);
  EXPECT_TRUE(source.IsPlaying());
  for (int i = 0; i < 2; ++i)
    engine.Step(kFrame);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(log.Count(kMutedLine), 1u);
}

TEST_F(SdlAudioTest, SecondDeviceInOneProcessRunsMuted) {
  UseDriver("dummy");
  AudioSystem& first = AddDevice(engine);
  ASSERT_TRUE(first.HasDevice());
  LogCapture log;
  {
    Engine other;
    AudioSystem& second = AddDevice(other);
    EXPECT_FALSE(second.HasDevice());
    EXPECT_TRUE(log.Contains("already open"));
  }
  // The first system's device is untouched by the second going away.
  AudioSource& source = MakeSource("effect");
  source.SetLoop(true);
  source.Play();
  engine.Step(kFrame);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(SdlAudioTest, DeviceOpensAgainAfterTheFirstSystemIsGone) {
  UseDriver("dummy");
  {
    Engine first;
    ASSERT_TRUE(AddDevice(first).HasDevice());
  }
  AudioSystem& audio = AddDevice(engine);
  EXPECT_TRUE(audio.HasDevice());
  AudioSource& source = MakeSource("effect");
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
}

// Music is streamed: a clip opened for streaming plays on the mixer's music stream, with the same
// gains and end as a channel.
TEST_F(SdlAudioTest, AStreamedClipPlaysOnTheStreamWithItsGainAndIsNoticedAtItsEnd) {
  UseDriver("dummy");
  AudioSystem& audio = AddDevice(engine);
  ASSERT_TRUE(audio.HasDevice());
  LogCapture log;
  std::shared_ptr<AudioClip> streamed = AudioClip::Open(clip->Name());
  ASSERT_NE(streamed, nullptr);
  AudioSource& source = MakeSource("music");
  source.SetClip(streamed);
  source.SetVolume(0.5f);
  source.Play();
  engine.Step(kFrame);
  ASSERT_TRUE(source.IsPlaying());
  EXPECT_NEAR(*source.OutputGain(), 0.5f, 1.0f / 128);
  source.SetMute(true);
  EXPECT_EQ(source.OutputGain(), 0.0f);
  source.SetMute(false);
  audio.SetListenerVolume(0.5f);
  EXPECT_NEAR(*source.OutputGain(), 0.25f, 1.0f / 128);

  // Played once, the 0.2 s clip ends on the mixer's time; the bound only keeps a broken build
  // from hanging.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (source.IsPlaying() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    engine.Step(kFrame);
  }
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio.PlayingVoiceCount(), 0u);
  // The stream is free again for the next track.
  source.SetLoop(true);
  source.Play();
  engine.Step(kFrame);
  EXPECT_TRUE(source.IsPlaying());
  for (const LogLine& line : log.Lines())
    EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

// The mixer has one stream: a second streamed clip heard at the same time plays decoded on a
// channel, each with a gain of its own, and stopping one leaves the other playing.
TEST_F(SdlAudioTest, TwoStreamedClipsAtOnceBothPlayOnTheirOwnGain) {
  UseDriver("dummy");
  AudioSystem& audio = AddDevice(engine);
  ASSERT_TRUE(audio.HasDevice());
  std::shared_ptr<AudioClip> streamed = AudioClip::Open(clip->Name());
  ASSERT_NE(streamed, nullptr);
  AudioSource& first = MakeSource("first");
  AudioSource& second = MakeSource("second");
  for (AudioSource* s : {&first, &second}) {
    s->SetClip(streamed);
    s->SetLoop(true);
    s->Play();
  }
  first.SetVolume(0.75f);
  second.SetVolume(0.25f);
  engine.Step(kFrame);
  ASSERT_TRUE(first.IsPlaying());
  ASSERT_TRUE(second.IsPlaying());
  EXPECT_NEAR(*first.OutputGain(), 0.75f, 1.0f / 128);
  EXPECT_NEAR(*second.OutputGain(), 0.25f, 1.0f / 128);
  first.Stop();
  engine.Step(kFrame);
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_NEAR(*second.OutputGain(), 0.25f, 1.0f / 128);
  EXPECT_EQ(audio.PlayingVoiceCount(), 1u);
}

// The title's music giving way to a level's: one track stopped and the next started in the same
// frame hand the mixer's one stream straight on. The frame loop held between the stop and the
// start (a loaded machine) must not be heard as silence: the disk driver's output, from the first
// sound on, has no stretch of digital silence longer than 5 ms.
TEST_F(SdlAudioTest, ATrackGivingWayToTheNextInOneFrameLeavesNoSilenceBetween) {
  UseDriver("disk");
  const std::string played = dir.File("played.raw");
  setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
  AudioSystem& audio = AddDevice(engine);
  ASSERT_TRUE(audio.HasDevice());
  std::shared_ptr<AudioClip> track = AudioClip::Open(
      test::WriteWav(dir, "track.wav", {.seconds = 1.0, .channels = 1, .sampleRate = 22050}));
  ASSERT_NE(track, nullptr);
  const auto written = [&] {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(played, ec);
    return ec ? std::uintmax_t{0} : size;
  };
  // Frames in real time until the driver has written `bytes` more than it had.
  const auto playFor = [&](std::uintmax_t bytes) {
    const std::uintmax_t until = written() + bytes;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (written() < until && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      engine.Step(kFrame);
    }
    EXPECT_GE(written(), until) << "the disk driver wrote too little";
  };
  constexpr std::uintmax_t kBytesPerSecond = 44100 * 2 * 2;
  AudioSource& title = MakeSource("title");
  AudioSource& level = MakeSource("level");
  for (AudioSource* s : {&title, &level}) {
    s->SetClip(track);
    s->SetLoop(true);
  }
  title.Play();
  playFor(kBytesPerSecond * 3 / 10);
  title.Stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  level.Play();
  engine.Step(kFrame);
  ASSERT_TRUE(level.IsPlaying());
  playFor(kBytesPerSecond * 3 / 10);

  std::ifstream in(played, std::ios::binary);
  std::vector<std::int16_t> samples(written() / 2);
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * 2));
  const std::size_t frames = samples.size() / 2;
  const auto silent = [&](std::size_t f) { return samples[2 * f] == 0 && samples[2 * f + 1] == 0; };
  std::size_t first = 0;
  while (first < frames && silent(first))
    ++first;
  std::size_t last = frames;
  while (last > first && silent(last - 1))
    --last;
  ASSERT_LT(first, last) << "nothing was heard";
  std::size_t longest = 0, run = 0;
  for (std::size_t f = first; f < last; ++f) {
    run = silent(f) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LE(longest, 44100u / 200)
      << "digital silence of " << longest * 1000 / 44100 << " ms between the tracks";
  unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
}  // namespace engine
