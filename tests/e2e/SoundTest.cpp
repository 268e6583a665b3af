// What a player hears in a window, through SDL's "disk" audio driver, which writes everything the
// device plays to a file: the title music from the moment the device is open (it opens while the
// game already runs), a jump's effect over it once a level plays, and music without gaps all
// through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RunBinary.h"

namespace e2e {
namespace {

// The mixer's output: 44.1 kHz, 16-bit stereo.
constexpr std::size_t kSamplesPerSecond = 44100 * 2;
constexpr std::size_t kWindow = kSamplesPerSecond / 10;

bool HaveXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// The loudness (root mean square) of each tenth of a second of `samples`.
std::vector<double> Loudness(const std::vector<std::int16_t>& samples) {
  std::vector<double> windows;
  for (std::size_t at = 0; at + kWindow <= samples.size(); at += kWindow) {
    double sum = 0.0;
    for (std::size_t i = at; i < at + kWindow; ++i)
      sum += static_cast<double>(samples[i]) * samples[i];
    windows.push_back(std::sqrt(sum / kWindow));
  }
  return windows;
}

TEST(Sound, AWindowedRunPlaysTheTitleMusicAndAJumpOnTheDevice) {
  if (!HaveXvfb())
    GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  const std::string played = dir / "played.raw";
  struct DiskDriver {
    explicit DiskDriver(const std::string& file) {
      setenv("SDL_AUDIODRIVER", "disk", 1);
      setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskDriver() {
      unsetenv("SDL_AUDIODRIVER");
      unsetenv("SDL_DISKAUDIOFILE");
    }
  };
  // Escape from the title; the first tap in the level starts it, the later ones jump.
  WriteFile(dir / "play.jsonl",
            "{\"at\": 60, \"do\": \"click\", \"object\": \"ButtonGame1\"}\n"
            "{\"at\": 200, \"do\": \"tap\", \"x\": 640, \"y\": 300}\n"
            "{\"at\": 260, \"do\": \"tap\", \"x\": 640, \"y\": 300}\n"
            "{\"at\": 330, \"do\": \"tap\", \"x\": 640, \"y\": 300}\n"
            "{\"at\": 400, \"do\": \"quit\"}\n");
  RunResult r;
  {
    DiskDriver driver(played);
    r = RunBossDash({"--device", "desktop", "--lang", "en", "--data-dir", dir / "data", "--script",
                     dir / "play.jsonl", "--verbose"},
                    /*underXvfb=*/true);
  }
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_NE(r.output.find("sound device open (driver disk"), std::string::npos) << r.output;

  const std::string bytes = ReadFile(played);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  const std::vector<double> loudness = Loudness(samples);
  // Over four seconds of output: the title and the level, the device open all through.
  ASSERT_GE(loudness.size(), 40u) << bytes.size() << " bytes played";

  // The music is there from the device's first second on, not only after some later event. The
  // device plays (silence) from the moment it opens on its own thread, and the frame loop takes
  // it over on its next frame, which a loaded machine may hold back a little: the music starts
  // within the first half second and from then on plays through the rest of that second.
  const auto firstSecond = loudness.begin() + 10;
  std::string firstLoudness;
  for (auto it = loudness.begin(); it != firstSecond; ++it)
    firstLoudness += " " + std::to_string(static_cast<int>(*it));
  const auto onset =
      std::find_if(loudness.begin(), firstSecond, [](double rms) { return rms > 300.0; });
  EXPECT_LE(onset - loudness.begin(), 5)
      << "the music starts late; the first second's loudness, tenth by tenth:" << firstLoudness;
  if (onset != firstSecond) {
    EXPECT_GT(*std::min_element(onset, firstSecond), 300.0)
        << "the music stops; the first second's loudness, tenth by tenth:" << firstLoudness;
  }
  // The title plays nothing but the music; the jumps are heard over it, far louder.
  const double title = *std::max_element(loudness.begin(), loudness.begin() + 15);
  const double level = *std::max_element(loudness.begin() + 15, loudness.end());
  EXPECT_GT(level, 2.0 * title) << "no effect was heard over the music";

  // The music sustains: through the title, the change to the levels' track and the level up to
  // the quit, no stretch of the output is digital silence for more than 5 ms.
  const std::size_t frames = samples.size() / 2;
  std::size_t longest = 0, run = 0;
  for (std::size_t frame = 44100 / 2; frame + 44100 / 5 < frames; ++frame) {
    run = samples[2 * frame] == 0 && samples[2 * frame + 1] == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LE(longest, 44100u / 200) << "digital silence of " << longest * 1000 / 44100 << " ms";
}

}  // namespace
}  // namespace e2e
