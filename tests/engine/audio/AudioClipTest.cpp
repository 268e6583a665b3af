// Loading sound files: what decodes, and what is refused with one clear error line.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using test::WavEncoding;
using test::WavLayout;
using testsupport::TempFolder;

// Feeds sound files to AudioClip::Load and checks both outcomes: a clip whose samples match what
// was written, or a null pointer with a line in the log. Good WAVs come from test::WriteWav, and
// DecodedValue turns the same TestSample ramp into the values the clip should hold. Bad files are
// built inside the running test by a maker function from the case table, because each test owns a
// fresh TempFolder. The OGG and foreign format tests get their input from the ffmpeg program and
// skip themselves when it is absent. Where the log is checked, capture starts after the input file
// exists, just before loading.
struct GoodWavCase {
  const char* name;
  WavLayout layout;
};

// What a written sample reads as in 16-bit steps, where full scale is 32768: 8- and 16-bit
// samples come through exactly, deeper ones are rounded.
double DecodedValue(double written, WavEncoding encoding) {
  // The channel's first ramp value, -0.8, shows the scales: 8-bit gives -102 * 256 = -26112,
  // 16-bit gives -26214, 24-bit gives -6710886 / 256 = about -26214.4, and float gives -0.8 *
  // 32768 = -26214.4. The fractions are kept here, so the caller must compare with a tolerance.
  switch (encoding) {
    case WavEncoding::Pcm8:
      return std::lround(written * 127.0) * 256.0;
    case WavEncoding::Pcm16:
      return static_cast<double>(std::lround(written * 32767.0));
    case WavEncoding::Pcm24:
      return static_cast<double>(std::lround(written * 8388607.0)) / 256.0;
    case WavEncoding::Float32:
      return static_cast<double>(static_cast<float>(written)) * 32768.0;
  }
  return 0.0;
}

class AudioClipGoodWav : public ::testing::TestWithParam<GoodWavCase> {};

// Steps through the frames by 37, which shares no factor with the ramp's period of 200, so the
// checks land on differing points of the ramp. Odd channels carry the negated ramp, so swapped
// channels show up as wrong signs.
TEST_P(AudioClipGoodWav, DecodesLengthLayoutAndSamples) {
  const GoodWavCase& c = GetParam();
  TempFolder dir;
  const std::string path = test::WriteWav(dir, std::string(c.name) + ".wav", c.layout);

  std::shared_ptr<AudioClip> clip = AudioClip::Load(path);

  // Fatal, because everything after it dereferences the clip.
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), c.layout.channels);
  EXPECT_EQ(clip->SampleRate(), c.layout.sampleRate);
  // One frame of slack is needed since a file holds whole frames: 0.25 s at 11025 Hz is 2756.25
  // frames, written as 2756.
  EXPECT_NEAR(clip->Length(), c.layout.seconds, 1.0 / c.layout.sampleRate);
  // Samples are interleaved, one per channel in each frame. This stays fatal because the loop
  // below indexes by frame count times channels and would read past the end of a shorter buffer.
  ASSERT_EQ(clip->Samples().size(), clip->FrameCount() * c.layout.channels);
  // Every sample comes out where it was written, channel by channel.
  for (std::size_t i = 0; i < clip->FrameCount(); i += 37) {
    for (int ch = 0; ch < c.layout.channels; ++ch) {
      const double expected = DecodedValue(test::TestSample(i, ch), c.layout.encoding);
      const double got = clip->Samples()[i * c.layout.channels + ch];
      // Half a step covers the rounding of 24-bit and float samples to whole 16-bit values, such
      // as -26214.4 read as -26214.
      ASSERT_NEAR(got, expected, 0.5) << "frame " << i << " channel " << ch;
    }
  }
}

// A streamed clip knows the sound's format and length from the header alone, the same as a decoded
// one, and holds none of its samples.
TEST_P(AudioClipGoodWav, OpensForStreamingWithTheLengthOfItsDecodingAndNoSamples) {
  const GoodWavCase& c = GetParam();
  TempFolder dir;
  const std::string path = test::WriteWav(dir, std::string(c.name) + ".wav", c.layout);

  std::shared_ptr<AudioClip> streamed = AudioClip::Open(path);
  std::shared_ptr<AudioClip> decoded = AudioClip::Load(path);

  ASSERT_NE(streamed, nullptr);
  ASSERT_NE(decoded, nullptr);
  EXPECT_TRUE(streamed->IsStreamed());
  EXPECT_FALSE(decoded->IsStreamed());
  EXPECT_TRUE(streamed->Samples().empty());
  EXPECT_EQ(streamed->Name(), path);
  EXPECT_EQ(streamed->Channels(), decoded->Channels());
  EXPECT_EQ(streamed->SampleRate(), decoded->SampleRate());
  EXPECT_EQ(streamed->FrameCount(), decoded->FrameCount());
}

// Cases that leave out the encoding get Pcm16 from WavLayout. The name serves both as the test's
// suffix and as the file name, so it must be unique here and hold only characters GoogleTest
// accepts in test names.
INSTANTIATE_TEST_SUITE_P(
    Encodings, AudioClipGoodWav,
    ::testing::Values(
        GoodWavCase{"mono16", {.seconds = 2.0, .channels = 1, .sampleRate = 8000}},
        GoodWavCase{"stereo16", {.seconds = 0.5, .channels = 2, .sampleRate = 44100}},
        GoodWavCase{
            "mono8",
            {.seconds = 0.25, .channels = 1, .sampleRate = 11025, .encoding = WavEncoding::Pcm8}},
        GoodWavCase{
            "stereo24",
            {.seconds = 0.3, .channels = 2, .sampleRate = 22050, .encoding = WavEncoding::Pcm24}},
        GoodWavCase{"stereoFloat",
                    {.seconds = 0.3,
                     .channels = 2,
                     .sampleRate = 48000,
                     .encoding = WavEncoding::Float32}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each bad file is written by a function of the test's folder and gives its path.
struct BadFileCase {
  const char* name;
  // A plain function pointer, called in the test body: the table is built before any test's folder
  // exists.
  std::string (*make)(const TempFolder&);
  // A piece of text that the log must contain, not the whole line.
  const char* reason;
};

std::string MakeEmptyFile(const TempFolder& dir) {
  const std::string path = dir.File("empty.wav");
  test::WriteBytes(path, {});
  return path;
}

// Zero seconds gives zero frames, so the file is a complete 44-byte header whose data chunk
// declares no bytes. That separates it from the empty file, which has no header at all.
std::string MakeWavWithoutSamples(const TempFolder& dir) {
  return test::WriteWav(dir, "silent.wav", {.seconds = 0.0});
}

std::string MakeWavCutInData(const TempFolder& dir) {
  const std::string path = test::WriteWav(dir, "cut.wav", {.seconds = 1.0});
  // The file is 44 + 16000 = 16044 bytes and is cut to 8022. The header survives and still
  // promises 16000 bytes of samples, but only 7978 follow.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  return path;
}

std::string MakeWavCutInHeader(const TempFolder& dir) {
  const std::string path = test::WriteWav(dir, "header.wav", {.seconds = 1.0});
  // The RIFF header takes 12 bytes and the format chunk's own header 8, so 30 bytes end 10 bytes
  // into the 16-byte format block, before any data chunk.
  std::filesystem::resize_file(path, 30);
  return path;
}

std::string MakeTextFile(const TempFolder& dir) {
  // The .ogg name over plain text checks that the content decides, not the extension.
  const std::string path = dir.File("notes.ogg");
  const std::string text = "This is a shopping list, not a sound.\nEggs\nMilk\n";
  test::WriteBytes(path, std::vector<char>(text.begin(), text.end()));
  return path;
}

std::string MakeRandomBytes(const TempFolder& dir) {
  const std::string path = dir.File("noise.wav");
  // The fixed seed gives the same bytes on each run, as the standard defines this generator's
  // output exactly, so the refusal reason cannot vary between runs.
  std::mt19937 random(7);
  std::vector<char> bytes(4096);
  for (char& b : bytes)
    b = static_cast<char>(random() & 0xFF);
  test::WriteBytes(path, bytes);
  return path;
}

// Only forms the path; nothing is written there.
std::string MakeMissingPath(const TempFolder& dir) {
  return dir.File("missing.wav");
}

class AudioClipBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(AudioClipBadFile, GivesNoClipAndOneErrorLine) {
  const BadFileCase& c = GetParam();
  TempFolder dir;
  const std::string path = c.make(dir);
  // Capture begins after the maker has run, so the count below concerns the load alone.
  LogCapture log;

  std::shared_ptr<AudioClip> clip = AudioClip::Load(path);

  EXPECT_EQ(clip, nullptr);
  // The path must appear in exactly one line, so a failure reported again at a second level would
  // fail here.
  EXPECT_EQ(log.Count(path), 1u);
  EXPECT_TRUE(log.Contains(c.reason)) << "log lacks '" << c.reason << "'";
  // Guards the call to back() below, which is undefined on an empty list.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
}

// A file that would not decode is not opened for streaming either, for the same reason.
TEST_P(AudioClipBadFile, OpensNoStreamAndGivesOneErrorLine) {
  const BadFileCase& c = GetParam();
  TempFolder dir;
  const std::string path = c.make(dir);
  LogCapture log;

  EXPECT_EQ(AudioClip::Open(path), nullptr);
  EXPECT_EQ(log.Count(path), 1u);
  EXPECT_TRUE(log.Contains(c.reason)) << "log lacks '" << c.reason << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Files, AudioClipBadFile,
    ::testing::Values(BadFileCase{"Empty", MakeEmptyFile, "empty file"},
                      BadFileCase{"NoSamples", MakeWavWithoutSamples, "holds no sound"},
                      BadFileCase{"CutInData", MakeWavCutInData, "truncated WAV"},
                      BadFileCase{"CutInHeader", MakeWavCutInHeader, "truncated WAV"},
                      BadFileCase{"Text", MakeTextFile, "not a WAV or OGG Vorbis file"},
                      BadFileCase{"RandomBytes", MakeRandomBytes, "not a WAV or OGG Vorbis file"},
                      BadFileCase{"Missing", MakeMissingPath, "no such file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipOgg, DecodesVorbisMadeByTheFfmpegProgram) {
  if (!testsupport::HaveFfmpegProgram())
    GTEST_SKIP() << "the ffmpeg program is not installed";
  TempFolder dir;
  const std::string path = dir.File("tone.ogg");
  const std::string command =
      "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=22050:duration=1.5 "
      "-ac 2 -c:a libvorbis '" +
      path + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::shared_ptr<AudioClip> clip = AudioClip::Load(path);

  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 22050);
  EXPECT_NEAR(clip->Length(), 1.5, 0.05);
  // The generated tone peaks near an eighth of full scale; silence or garbage would not.
  std::int16_t loudest = 0;
  for (std::int16_t s : clip->Samples())
    loudest = std::max<std::int16_t>(loudest, s);
  EXPECT_GT(loudest, 2000);
  EXPECT_LT(loudest, 8000);

  std::shared_ptr<AudioClip> streamed = AudioClip::Open(path);
  ASSERT_NE(streamed, nullptr);
  EXPECT_TRUE(streamed->IsStreamed());
  EXPECT_EQ(streamed->Channels(), 2);
  EXPECT_EQ(streamed->FrameCount(), clip->FrameCount());
}

// Sounds in containers the game does not ship are refused by name, not half decoded: an OGG whose
// stream is Opus, and MP3 and FLAC files (the last two under an .ogg and a .wav name).
struct ForeignSoundCase {
  const char* name;
  const char* file;
  // Holds the output options as well as the codec. The explicit -f sets the container, so ffmpeg
  // does not choose it from the extension and can write MP3 data into a file called mp3.ogg.
  const char* codec;
  const char* reason;
};

class AudioClipForeignSound : public ::testing::TestWithParam<ForeignSoundCase> {};

TEST_P(AudioClipForeignSound, IsRefusedWithOneErrorLine) {
  if (!testsupport::HaveFfmpegProgram())
    GTEST_SKIP() << "the ffmpeg program is not installed";
  const ForeignSoundCase& c = GetParam();
  TempFolder dir;
  const std::string path = dir.File(c.file);
  const std::string command =
      std::string(
          "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=48000:duration=0.5 ") +
      c.codec + " '" + path + "'";
  // Encoders such as libopus and libmp3lame are optional in ffmpeg builds, so a failed command
  // skips the case rather than blaming the loader.
  if (std::system(command.c_str()) != 0)
    GTEST_SKIP() << "this ffmpeg cannot encode " << c.name;
  LogCapture log;

  EXPECT_EQ(AudioClip::Load(path), nullptr);
  EXPECT_EQ(log.Count(path), 1u);
  EXPECT_TRUE(log.Contains(c.reason)) << "log lacks '" << c.reason << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AudioClipForeignSound,
    ::testing::Values(
        ForeignSoundCase{"OggOpus", "opus.ogg", "-c:a libopus -f ogg", "without a readable Vorbis"},
        ForeignSoundCase{"Mp3", "mp3.ogg", "-c:a libmp3lame -f mp3", "not a WAV or OGG Vorbis"},
        ForeignSoundCase{"Flac", "flac.wav", "-c:a flac -f flac", "not a WAV or OGG Vorbis"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
