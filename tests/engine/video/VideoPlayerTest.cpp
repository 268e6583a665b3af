// Playing videos the ffmpeg program encodes at test time into a texture, timed by game time:
// pictures change, late pictures are skipped, the end stops or loops, and files that are not
// videos are refused with one error line.

#include <gtest/gtest.h>

#include <random>

#include "VideoTestFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/video/FfmpegVideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSystem.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// The pattern with a frame counter and moving parts: every picture differs from the others.
constexpr const char* kTestPattern = "testsrc=size=64x48:rate=10";

// Gives a copy, because the player writes later pictures into the same texture and a view of it
// would change with them.
std::vector<Rgba> PixelsOf(const Texture& texture) {
  return {texture.Pixels().begin(), texture.Pixels().end()};
}

// Counts the events of one player.
struct EventCounter {
  int started = 0;
  int ended = 0;
  void OnStarted(VideoPlayer&) { ++started; }
  void OnEnded(VideoPlayer&) { ++ended; }
  // The callbacks hold the address of this counter, so it has to stay in place as long as the
  // player can raise events. Called before Play, it misses none.
  void Watch(VideoPlayer& player) {
    player.started.Add(Callback<void(VideoPlayer&)>::Bind<&EventCounter::OnStarted>(this));
    player.ended.Add(Callback<void(VideoPlayer&)>::Bind<&EventCounter::OnEnded>(this));
  }
};

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the null scene is not used there.
    if (!testsupport::HaveFfmpegProgram())
      GTEST_SKIP() << "the ffmpeg program is not installed";
    engine.Scenes().Registry().Register("T", [](Scene&) {});
    scene = engine.Scenes().LoadSceneNow("T");
  }

  // The player is set up but not started, so that a test can attach its counter or log capture
  // before Play.
  VideoPlayer& MakePlayer(const std::string& url, VideoLoop loop = VideoLoop::Once) {
    VideoPlayer& player = scene->CreateObject("video").AddComponent<VideoPlayer>();
    player.SetUrl(url);
    player.SetLooping(loop);
    return player;
  }

  void Run(Engine& e, double seconds, double frame = kFrame) {
    // Rounded, not truncated: 0.3 / 0.1 is 2.9999999999999996 in doubles, which a plain cast would
    // turn into two frames instead of three.
    const auto frames = static_cast<int>(std::lround(seconds / frame));
    for (int i = 0; i < frames; ++i)
      e.Step(frame);
  }

  // Members are destroyed in reverse order, so the engine and the players in it are gone before
  // the folder is.
  testsupport::TempFolder dir;
  Engine engine;
  Scene* scene = nullptr;
};

TEST_F(VideoPlayerTest, PlaysIntoATextureOfTheVideoSizeThatChangesOverGameTime) {
  const std::string url = test::MakeVideo(dir, "pattern.mp4", kTestPattern, 1.0);
  ASSERT_FALSE(url.empty());
  VideoPlayer& player = MakePlayer(url);
  EventCounter events;
  events.Watch(player);

  player.Play();
  ASSERT_TRUE(player.IsPlaying());
  // The texture is there with its size as soon as Play returns, but the start counts from the
  // first step, when a picture is shown.
  ASSERT_NE(player.TargetTexture(), nullptr);
  const Texture& texture = *player.TargetTexture();
  EXPECT_EQ(texture.Width(), 64);
  EXPECT_EQ(texture.Height(), 48);
  EXPECT_FALSE(player.HasStarted());

  engine.Step(kFrame);
  EXPECT_TRUE(player.HasStarted());
  EXPECT_EQ(events.started, 1);
  const std::vector<Rgba> first = PixelsOf(texture);
  const std::uint64_t firstVersion = texture.Version();
  // A decoded picture is opaque everywhere.
  for (const Rgba& p : first)
    ASSERT_EQ(p.a, 255);

  Run(engine, 0.5);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NE(PixelsOf(texture), first);
  EXPECT_GT(texture.Version(), firstVersion);
  EXPECT_EQ(events.started, 1);
  EXPECT_EQ(events.ended, 0);
}

TEST_F(VideoPlayerTest, PictureRowsLandBottomUpInTheTexture) {
  // Blue on the top half of the picture, red on the bottom half.
  const std::string url =
      test::MakeVideo(dir, "halves.mp4", "color=c=red:s=64x24:r=10,pad=64:48:0:24:color=blue", 0.5);
  ASSERT_FALSE(url.empty());
  VideoPlayer& player = MakePlayer(url);
  player.Play();
  engine.Step(kFrame);
  ASSERT_TRUE(player.HasStarted());
  const Texture& texture = *player.TargetTexture();

  // Row 0 of a texture is its bottom row.
  const Rgba bottom = texture.GetPixel(32, 4);
  // The samples lie four rows in from either edge (47 - 43 = 4), away from the seam at row 24. The
  // limits are loose because the encoding is lossy and goes through yuv420p.
  const Rgba top = texture.GetPixel(32, 43);
  EXPECT_GT(bottom.r, 200);
  EXPECT_LT(bottom.b, 60);
  EXPECT_GT(top.b, 200);
  EXPECT_LT(top.r, 60);
}

TEST_F(VideoPlayerTest, StopsAtTheEndOfTheStreamAndSaysSo) {
  const std::string url = test::MakeVideo(dir, "pattern.mp4", kTestPattern, 1.0);
  ASSERT_FALSE(url.empty());
  VideoPlayer& player = MakePlayer(url);
  EventCounter events;
  events.Watch(player);
  player.Play();

  // The tenth and last picture is due at 0.9 s and stays up until 1.0 s, so the player must still
  // be playing here; the next 0.2 s carry it over the end.
  Run(engine, 0.9);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_FALSE(player.HasEnded());

  Run(engine, 0.2);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.HasEnded());
  EXPECT_FALSE(player.HasFailed());
  EXPECT_EQ(events.ended, 1);
  EXPECT_EQ(engine.Get<VideoSystem>().PlayingCount(), 0u);

  // The last picture stays, and nothing more happens to it.
  const std::uint64_t version = player.TargetTexture()->Version();
  Run(engine, 0.5);
  EXPECT_EQ(player.TargetTexture()->Version(), version);
  EXPECT_EQ(events.ended, 1);
}

TEST_F(VideoPlayerTest, LoopingStartsOverWithTheSamePictures) {
  const std::string url = test::MakeVideo(dir, "pattern.mp4", kTestPattern, 1.0);
  ASSERT_FALSE(url.empty());
  VideoPlayer& player = MakePlayer(url, VideoLoop::Loop);
  EventCounter events;
  events.Watch(player);
  player.Play();

  // A quarter of a second falls midway between the pictures due at 0.2 and 0.3 s, so a small
  // timing error cannot select a neighbour.
  Run(engine, 0.25);
  const std::vector<Rgba> firstPass = PixelsOf(*player.TargetTexture());
  Run(engine, 0.5);
  const std::vector<Rgba> later = PixelsOf(*player.TargetTexture());
  Run(engine, 0.5);
  // 1.25 s into a 1 s video is 0.25 s into the second pass: the same picture as before.
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(PixelsOf(*player.TargetTexture()), firstPass);
  EXPECT_NE(later, firstPass);

  // At 3.25 s in total the video has wrapped three times, with no end event and no second start
  // event.
  Run(engine, 2.0);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_FALSE(player.HasEnded());
  EXPECT_EQ(events.ended, 0);
  EXPECT_EQ(events.started, 1);
}

TEST_F(VideoPlayerTest, SlowFramesSkipLatePicturesAndShowTheOneDue) {
  const std::string url = test::MakeVideo(dir, "pattern.mp4", kTestPattern, 1.0);
  ASSERT_FALSE(url.empty());

  // Fine frames: the picture at 0.3 s.
  VideoPlayer& fine = MakePlayer(url);
  fine.Play();
  // Three steps of 0.1 s. Added up as doubles they come to slightly more than 0.3, while the slow
  // engine takes 0.3 at once; both have to land on the same picture.
  Run(engine, 0.3, 0.1);
  const std::vector<Rgba> expected = PixelsOf(*fine.TargetTexture());

  // One long frame of 0.3 s: the three pictures before are skipped, one picture is converted.
  Engine slowEngine;
  slowEngine.Scenes().Registry().Register("T", [](Scene&) {});
  Scene* slowScene = slowEngine.Scenes().LoadSceneNow("T");
  VideoPlayer& slow = slowScene->CreateObject("video").AddComponent<VideoPlayer>();
  slow.SetUrl(url);
  slow.Play();
  // Play itself may touch the texture, so the count starts after it; one more version then means
  // one picture written.
  const std::uint64_t before = slow.TargetTexture()->Version();
  slowEngine.Step(0.3);

  EXPECT_EQ(slow.TargetTexture()->Version(), before + 1);
  EXPECT_EQ(PixelsOf(*slow.TargetTexture()), expected);
}

TEST_F(VideoPlayerTest, StopEndsPlayWithoutTheEndEventAndPlayStartsAgain) {
  // This clip is a WebM file encoded with VP8, so the test also covers another container and
  // decoder than the H.264 clips do.
  const std::string url =
      test::MakeVideo(dir, "pattern.webm", kTestPattern, 1.0, "-c:v libvpx -pix_fmt yuv420p");
  ASSERT_FALSE(url.empty());
  VideoPlayer& player = MakePlayer(url);
  EventCounter events;
  events.Watch(player);
  player.Play();
  Run(engine, 0.5);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  Run(engine, 1.0);
  EXPECT_EQ(events.ended, 0);

  player.Play();
  engine.Step(kFrame);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(events.started, 2);
  Run(engine, 1.1);
  EXPECT_EQ(events.ended, 1);
}

TEST_F(VideoPlayerTest, DeactivatingTheObjectStopsThePlayer) {
  const std::string url = test::MakeVideo(dir, "pattern.mp4", kTestPattern, 1.0);
  ASSERT_FALSE(url.empty());
  VideoPlayer& player = MakePlayer(url);
  player.Play();
  engine.Step(kFrame);
  // Deactivation has to take effect at once: the player is checked before another step, the
  // system's count after a few.
  player.Object().SetActive(false);
  EXPECT_FALSE(player.IsPlaying());
  Run(engine, 0.2);
  EXPECT_EQ(engine.Get<VideoSystem>().PlayingCount(), 0u);
}

TEST_F(VideoPlayerTest, DestroyingAPlayingPlayerIsSafe) {
  const std::string url = test::MakeVideo(dir, "pattern.mp4", kTestPattern, 1.0);
  ASSERT_FALSE(url.empty());
  VideoPlayer& player = MakePlayer(url);
  player.Play();
  engine.Step(kFrame);
  // The shared pointer is taken before Destroy, since the player must not be used afterwards; the
  // steps that follow let the system deal with a player that went away in mid-play.
  std::shared_ptr<Texture> texture = player.TargetTexture();
  player.Object().Destroy();
  Run(engine, 0.5);
  EXPECT_EQ(engine.Get<VideoSystem>().PlayingCount(), 0u);
  // Whoever shows the picture keeps a usable texture.
  EXPECT_EQ(texture->Width(), 64);
}

// Each bad file is written by a function of the test's folder and gives its path.
struct NotAVideoCase {
  const char* name;
  // A function rather than a path, because the parameters are built before any test has its
  // folder.
  std::string (*make)(const testsupport::TempFolder&);
};

std::string MakeRandomBytes(const testsupport::TempFolder& dir) {
  const std::string path = dir.File("noise.mp4");
  // The fixed seed gives the same bytes in every run, as the standard defines this generator's
  // output exactly.
  std::mt19937 random(11);
  std::string bytes(8192, '\0');
  for (char& b : bytes)
    b = static_cast<char>(random() & 0xFF);
  test::WriteText(path, bytes);
  return path;
}

std::string MakeTextFile(const testsupport::TempFolder& dir) {
  const std::string path = dir.File("readme.txt");
  test::WriteText(path, "Boss Dash\nThis file is text, not a video.\n");
  return path;
}

std::string MakeEmptyFile(const testsupport::TempFolder& dir) {
  const std::string path = dir.File("empty.mp4");
  test::WriteText(path, "");
  return path;
}

std::string MakeTruncatedVideo(const testsupport::TempFolder& dir) {
  const std::string path = test::MakeVideo(dir, "cut.mp4", kTestPattern, 1.0);
  // By default ffmpeg writes an mp4's index after its pictures, so the first third of the file
  // lacks it. If encoding failed, the path is empty: resizing is skipped and the test's check on
  // the path fails.
  if (!path.empty())
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 3);
  return path;
}

std::string MakeSoundOnly(const testsupport::TempFolder& dir) {
  // The file is valid and opens as media, but it holds a sound stream and no pictures.
  return test::MakeVideo(dir, "tone.ogg", "sine=frequency=440:duration=1", 1.0, "-c:a libvorbis");
}

// A real video whose pictures are wider than any the player takes.
std::string MakeOversized(const testsupport::TempFolder& dir) {
  return test::MakeVideo(dir, "wide.mp4", "testsrc=size=2112x16:rate=5", 0.4);
}

std::string MakeMissingPath(const testsupport::TempFolder& dir) {
  return dir.File("missing.mp4");
}

class VideoPlayerNotAVideo : public VideoPlayerTest,
                             public ::testing::WithParamInterface<NotAVideoCase> {};

TEST_P(VideoPlayerNotAVideo, LogsOneErrorAndNeverPlays) {
  const std::string path = GetParam().make(dir);
  ASSERT_FALSE(path.empty());
  VideoPlayer& player = MakePlayer(path);
  EventCounter events;
  events.Watch(player);
  LogCapture log;

  player.Play();
  // The run of 90 frames gives a failed player time to start late or to repeat its error, neither
  // of which may happen.
  Run(engine, 1.5);

  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.HasFailed());
  EXPECT_FALSE(player.HasEnded());
  EXPECT_EQ(events.started, 0);
  EXPECT_EQ(events.ended, 0);
  std::size_t errors = 0;
  for (const LogLine& line : log.Lines()) {
    if (line.level == LogLevel::Error)
      ++errors;
  }
  EXPECT_EQ(errors, 1u);
  // The path may stand in one line of any level, so a further warning about the same file would
  // fail here too.
  EXPECT_EQ(log.Count(path), 1u);
}

// The last argument names each case after its label, which GoogleTest requires to be made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, VideoPlayerNotAVideo,
                         ::testing::Values(NotAVideoCase{"RandomBytes", MakeRandomBytes},
                                           NotAVideoCase{"Text", MakeTextFile},
                                           NotAVideoCase{"Empty", MakeEmptyFile},
                                           NotAVideoCase{"Truncated", MakeTruncatedVideo},
                                           NotAVideoCase{"SoundOnly", MakeSoundOnly},
                                           NotAVideoCase{"Oversized", MakeOversized},
                                           NotAVideoCase{"Missing", MakeMissingPath}),
                         [](const auto& info) { return std::string(info.param.name); });

// A machine without the FFmpeg libraries still runs the game: the player fails, the video system
// says so once, and later plays (the panel opened again) add no more lines.
TEST_F(VideoPlayerTest, WithoutADecoderFailsWithOneLineForEveryPlay) {
  const std::string path = test::MakeVideo(dir, "clip.mp4", kTestPattern, 1.0);
  ASSERT_FALSE(path.empty());
  Engine bare;
  bare.Add(std::make_unique<VideoSystem>(bare, [](std::string& error) {
    return FfmpegVideoDecoder::Load({"libavutil.so.57", "libavformat-not-installed.so.59"}, error);
  }));
  bare.Scenes().Registry().Register("T", [](Scene&) {});
  Scene* bareScene = bare.Scenes().LoadSceneNow("T");
  VideoPlayer& player = bareScene->CreateObject("video").AddComponent<VideoPlayer>();
  player.SetUrl(path);
  LogCapture log;

  for (int play = 0; play < 3; ++play) {
    player.Play();
    Run(bare, 0.5);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.HasFailed());
  }

  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.Contains("libavformat-not-installed.so.59"));
}

TEST_F(VideoPlayerTest, PlayWithoutAnAddressFails) {
  VideoPlayer& player = MakePlayer("");
  LogCapture log;
  // The failure shows as soon as Play returns, with no step run.
  player.Play();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.HasFailed());
  EXPECT_TRUE(log.Contains("no file to play"));
}

}  // namespace
}  // namespace engine
