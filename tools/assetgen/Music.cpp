// The two music tracks: the title's (relaxed, F major, 100 beats per minute, 16 bars = 38.4 s) and
// the levels' (driving, A minor, 128 beats per minute, 16 bars = 30 s). Each is a band of
// sustained, low-passed pads, a plucked bass, a soft lead with an echo and soft percussion.
//
// A track is rendered once over its loop and a tail long enough for the last notes, echoes and
// filter to die away; the tail is then added onto the start of the loop. Since every part of the
// rendering is linear and time-invariant, that is exactly what the loop sounds like going round
// and round: the pads of the last bar ring on into the first, and the seam is no different from
// any other instant of the music.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/OggVorbis.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

// Music peaks at -6.5 dBFS, well under the effects (-3.5 dBFS), which sit on top of it.
constexpr double MUSIC_PEAK = 0.473;
// Long enough for the longest release, the echoes and the filters to fall below hearing.
constexpr double TAIL_SECONDS = 4.0;

double Frequency(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// PolyBLEP: takes the click out of a saw or square's jump, so bright waves do not alias.
double Blep(double p, double dp) {
  if (p < dp) {
    const double t = p / dp;
    return t + t - t * t - 1.0;
  }
  if (p > 1.0 - dp) {
    const double t = (p - 1.0) / dp;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// How one note is played: a mix of wave shapes and an ADSR envelope (seconds; the release
// follows the note's end). `detune` adds a second saw that far sharp, for a wider pad.
struct Voice {
  double sine = 0, triangle = 0, saw = 0, square = 0;
  double attack = 0.01, decay = 0.2, sustain = 0.7, release = 0.2;
  // A pluck: the level falls by this rate (per second) all through the note.
  double pluck = 0;
  double detune = 0;
  // Vibrato depth (relative pitch) that fades in over the first half second.
  double vibrato = 0;
};

// A low-pass biquad (RBJ cookbook form).
class LowPass {
 public:
  LowPass(double cutoff, double q) {
    const double w = 2 * M_PI * cutoff / SAMPLE_RATE;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    b0_ = (1 - std::cos(w)) / 2 / a0;
    b1_ = (1 - std::cos(w)) / a0;
    b2_ = b0_;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
  }
  void Run(std::vector<double>& samples) {
    for (double& x : samples) {
      const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
      x2_ = x1_;
      x1_ = x;
      y2_ = y1_;
      y1_ = y;
      x = y;
    }
  }

 private:
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One part of the band, rendered over the loop and its tail.
class Bus {
 public:
  explicit Bus(int length) : samples_(static_cast<std::size_t>(length), 0.0) {}

  void Note(double at, double duration, int midi, const Voice& v, double amplitude) {
    const double f = Frequency(midi);
    const int start = static_cast<int>(std::lround(at * SAMPLE_RATE));
    const int end =
        std::min(Length(), start + static_cast<int>((duration + v.release) * SAMPLE_RATE));
    double phase = 0, phase2 = 0.37;
    for (int i = start; i < end; ++i) {
      const double t = static_cast<double>(i - start) / SAMPLE_RATE;
      double level = std::min(1.0, t / v.attack);
      if (t > v.attack)
        level = v.sustain + (1 - v.sustain) * std::exp(-(t - v.attack) / v.decay);
      if (v.pluck > 0)
        level *= std::exp(-v.pluck * t);
      if (t > duration)
        level *= std::max(0.0, 1.0 - (t - duration) / v.release);
      double dp = f / SAMPLE_RATE;
      if (v.vibrato > 0)
        dp *= 1 + v.vibrato * std::min(1.0, t * 2) * std::sin(2 * M_PI * 5.2 * t);
      phase += dp;
      phase -= std::floor(phase);
      double s = 0;
      if (v.sine > 0)
        s += v.sine * std::sin(2 * M_PI * phase);
      if (v.triangle > 0)
        s += v.triangle * (phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
      if (v.saw > 0)
        s += v.saw * (2 * phase - 1 - Blep(phase, dp));
      if (v.square > 0) {
        const double half = phase + 0.5 - std::floor(phase + 0.5);
        s += v.square * ((phase < 0.5 ? 1.0 : -1.0) + Blep(phase, dp) - Blep(half, dp));
      }
      if (v.detune > 0) {
        const double dp2 = dp * (1 + v.detune);
        phase2 += dp2;
        phase2 -= std::floor(phase2);
        s += v.saw * (2 * phase2 - 1 - Blep(phase2, dp2));
      }
      samples_[static_cast<std::size_t>(i)] += amplitude * level * s;
    }
  }

  // A kick: a sine falling from 130 to 48 Hz under a fast decay.
  void Kick(double at, double amplitude) {
    const int start = static_cast<int>(std::lround(at * SAMPLE_RATE));
    const int end = std::min(Length(), start + static_cast<int>(0.3 * SAMPLE_RATE));
    double phase = 0;
    for (int i = start; i < end; ++i) {
      const double t = static_cast<double>(i - start) / SAMPLE_RATE;
      phase += (48 + 82 * std::exp(-t / 0.03)) / SAMPLE_RATE;
      const double level = std::min(1.0, t / 0.002) * std::exp(-t / 0.09);
      samples_[static_cast<std::size_t>(i)] += amplitude * level * std::sin(2 * M_PI * phase);
    }
  }

  // Band-passed noise with a fast attack and an exponential decay (time constant `decay`): a
  // snare's rattle, a hat or a shaker, by its centre.
  void Hiss(double at, double centre, double q, double decay, double amplitude, Rng& rng) {
    const int start = static_cast<int>(std::lround(at * SAMPLE_RATE));
    const int end = std::min(Length(), start + static_cast<int>(decay * 7 * SAMPLE_RATE));
    BandPass filter;
    filter.Set(centre, q);
    for (int i = start; i < end; ++i) {
      const double t = static_cast<double>(i - start) / SAMPLE_RATE;
      const double level = std::min(1.0, t / 0.003) * std::exp(-t / decay);
      samples_[static_cast<std::size_t>(i)] += amplitude * level * filter.Process(rng.Signed());
    }
  }

  // A feedback echo: each repeat `delay` seconds after the last, `feedback` times as loud.
  void Echo(double delay, double feedback, double mix) {
    const auto d = static_cast<std::size_t>(std::lround(delay * SAMPLE_RATE));
    std::vector<double> wet(samples_.size(), 0.0);
    for (std::size_t i = d; i < samples_.size(); ++i)
      wet[i] = (samples_[i - d] + wet[i - d]) * feedback;
    for (std::size_t i = 0; i < samples_.size(); ++i)
      samples_[i] += wet[i] * mix / feedback;
  }

  void Filter(double cutoff, double q) { LowPass(cutoff, q).Run(samples_); }

  int Length() const { return static_cast<int>(samples_.size()); }
  const std::vector<double>& Samples() const { return samples_; }

 private:
  std::vector<double> samples_;
};

// One bar's harmony: the pad's three notes and the bass note.
struct Chord {
  int pad[3];
  int bass;
};

// A melody note: its start and length in beats from the bar's start, and its pitch.
struct MelodyNote {
  double beat;
  double beats;
  int midi;
};

// A track in the making: its tempo, its bars and the four buses mixed at the end.
class Band {
 public:
  Band(double bpm, int bars)
      : beat_(60.0 / bpm),
        loop_(static_cast<int>(std::lround(bars * 4 * beat_ * SAMPLE_RATE))),
        pads_(loop_ + static_cast<int>(TAIL_SECONDS * SAMPLE_RATE)),
        bass_(pads_.Length()),
        lead_(pads_.Length()),
        drums_(pads_.Length()) {}

  double Beat() const { return beat_; }
  // Seconds from the loop's start to a beat of a bar.
  double At(int bar, double beat) const { return (bar * 4 + beat) * beat_; }

  Bus& Pads() { return pads_; }
  Bus& Bass() { return bass_; }
  Bus& Lead() { return lead_; }
  Bus& Drums() { return drums_; }

  // Each bar's chord held over the bar, slow in and out, so one chord swells into the next.
  void PadChords(const std::vector<Chord>& chords, const Voice& voice, double amplitude) {
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
      for (int midi : chords[bar].pad)
        pads_.Note(At(static_cast<int>(bar), 0), 4 * beat_, midi, voice, amplitude);
    }
  }

  void Melody(const std::vector<std::vector<MelodyNote>>& bars, const Voice& voice,
              double amplitude) {
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
      for (const MelodyNote& n : bars[bar]) {
        lead_.Note(At(static_cast<int>(bar), n.beat), n.beats * beat_, n.midi, voice, amplitude);
      }
    }
  }

  // Mixes the buses, folds the tail onto the loop's start and scales to the music's peak.
  SoundBuffer Mix(double padGain, double bassGain, double leadGain, double drumGain) const {
    std::vector<double> mixed(static_cast<std::size_t>(loop_), 0.0);
    const std::size_t total = pads_.Samples().size();
    for (std::size_t i = 0; i < total; ++i) {
      const double s = padGain * pads_.Samples()[i] + bassGain * bass_.Samples()[i] +
                       leadGain * lead_.Samples()[i] + drumGain * drums_.Samples()[i];
      mixed[i % static_cast<std::size_t>(loop_)] += s;
    }
    SoundBuffer buffer(std::move(mixed));
    buffer.Normalise(MUSIC_PEAK);
    return buffer;
  }

 private:
  double beat_;
  int loop_;
  Bus pads_, bass_, lead_, drums_;
};

const Voice PAD{.triangle = 0.5,
                .saw = 0.35,
                .attack = 0.45,
                .decay = 1.0,
                .sustain = 0.8,
                .release = 1.2,
                .detune = 0.004};
const Voice PLUCKED_BASS{.sine = 0.6,
                         .triangle = 0.5,
                         .saw = 0.15,
                         .attack = 0.006,
                         .decay = 0.15,
                         .sustain = 0.5,
                         .release = 0.12,
                         .pluck = 2.5};

// Relaxed, in F major: the tune sings over F, Dm, Bb and C, and the last bar's C leads home to
// the first bar's F.
SoundBuffer TitleTrack(Rng& rng) {
  Band band(100, 16);
  const Chord F{{53, 57, 60}, 41}, Dm{{53, 57, 62}, 38}, Bb{{53, 58, 62}, 46}, C{{52, 55, 60}, 48},
      Am{{52, 57, 60}, 45};
  const std::vector<Chord> chords = {F, Dm, Bb, C, F, Am, Bb, C, Dm, Bb, F, C, Bb, C, Dm, C};
  band.PadChords(chords, PAD, 0.3);

  // Bass: the root held over beats 1 and 2, the fifth between, the root again and its octave.
  for (int bar = 0; bar < 16; ++bar) {
    const int root = chords[static_cast<std::size_t>(bar)].bass;
    const double b = band.Beat();
    band.Bass().Note(band.At(bar, 0), 1.4 * b, root, PLUCKED_BASS, 1.0);
    band.Bass().Note(band.At(bar, 1.5), 0.45 * b, root + 7, PLUCKED_BASS, 0.7);
    band.Bass().Note(band.At(bar, 2), 0.9 * b, root, PLUCKED_BASS, 0.9);
    band.Bass().Note(band.At(bar, 3), 0.9 * b, root + 12, PLUCKED_BASS, 0.6);
  }

  const Voice lead{.sine = 0.8,
                   .triangle = 0.35,
                   .attack = 0.03,
                   .decay = 0.4,
                   .sustain = 0.75,
                   .release = 0.3,
                   .vibrato = 0.004};
  band.Melody({{{0, 1.5, 72}, {1.5, 0.5, 69}, {2, 1, 72}, {3, 1, 77}},
               {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 2, 69}},
               {{0, 1, 70}, {1, 1, 74}, {2, 1.5, 77}, {3.5, 0.5, 74}},
               {{0, 3, 72}, {3, 1, 67}},
               {{0, 1.5, 69}, {1.5, 0.5, 72}, {2, 1, 77}, {3, 1, 76}},
               {{0, 1.5, 76}, {1.5, 0.5, 72}, {2, 2, 69}},
               {{0, 1, 74}, {1, 1, 72}, {2, 1, 70}, {3, 1, 74}},
               {{0, 2, 72}, {2, 1, 76}, {3, 1, 79}},
               {{0, 2, 77}, {2, 1, 76}, {3, 1, 74}},
               {{0, 2, 74}, {2, 1, 72}, {3, 1, 70}},
               {{0, 1.5, 72}, {1.5, 0.5, 69}, {2, 1, 69}, {3, 1, 72}},
               {{0, 2, 76}, {2, 2, 67}},
               {{0, 1, 70}, {1, 1, 74}, {2, 2, 77}},
               {{0, 1, 76}, {1, 1, 74}, {2, 2, 72}},
               {{0, 1.5, 74}, {1.5, 0.5, 72}, {2, 2, 69}},
               {{0, 2, 67}, {2, 1, 69}, {3, 1, 70}}},
              lead, 0.5);
  // A dotted-eighth echo.
  band.Lead().Echo(0.75 * band.Beat(), 0.3, 0.35);

  // Soft percussion: a low kick on 1 and 3, a shaker on the off-beats, a snap on 2 and 4 from
  // the fifth bar.
  for (int bar = 0; bar < 16; ++bar) {
    band.Drums().Kick(band.At(bar, 0), 0.8);
    band.Drums().Kick(band.At(bar, 2), 0.55);
    for (int eighth = 0; eighth < 8; ++eighth) {
      band.Drums().Hiss(band.At(bar, eighth * 0.5), 6500, 1.2, 0.025, eighth % 2 == 1 ? 0.2 : 0.1,
                        rng);
    }
    if (bar >= 4) {
      band.Drums().Hiss(band.At(bar, 1), 2200, 1.5, 0.04, 0.35, rng);
      band.Drums().Hiss(band.At(bar, 3), 2200, 1.5, 0.04, 0.35, rng);
    }
  }
  band.Pads().Filter(1600, 0.7);
  band.Bass().Filter(1200, 0.7);
  return band.Mix(1.0, 0.55, 0.5, 0.45);
}

// Driving, in A minor: four on the floor, a bass on every eighth and a tune that runs over Am,
// F, C and G; the last bar's E turns back to the first bar's Am.
SoundBuffer LevelTrack(Rng& rng) {
  Band band(128, 16);
  const Chord Am{{57, 60, 64}, 45}, F{{57, 60, 65}, 41}, C{{55, 60, 64}, 48}, G{{55, 59, 62}, 43},
      Em{{55, 59, 64}, 40}, Dm{{57, 62, 65}, 38}, E{{56, 59, 64}, 40};
  const std::vector<Chord> chords = {Am, F, C, G, Am, F, C, G, F, G, Em, Am, F, G, Dm, E};
  Voice pad = PAD;
  pad.attack = 0.2;
  pad.release = 0.8;
  band.PadChords(chords, pad, 0.25);

  Voice bass = PLUCKED_BASS;
  bass.pluck = 4;
  for (int bar = 0; bar < 16; ++bar) {
    const int root = chords[static_cast<std::size_t>(bar)].bass;
    for (int eighth = 0; eighth < 8; ++eighth) {
      const int midi = eighth == 7 ? root + 12 : root;
      band.Bass().Note(band.At(bar, eighth * 0.5), 0.4 * band.Beat(), midi, bass,
                       eighth % 2 == 0 ? 1.0 : 0.75);
    }
  }

  const Voice lead{.sine = 0.5,
                   .square = 0.3,
                   .attack = 0.008,
                   .decay = 0.15,
                   .sustain = 0.6,
                   .release = 0.12,
                   .vibrato = 0.003};
  band.Melody({{{0, .5, 76}, {.5, .5, 76}, {1, .5, 74}, {1.5, .5, 72}, {2, 1, 74}, {3, 1, 69}},
               {{0, .5, 72}, {.5, .5, 72}, {1, .5, 74}, {1.5, .5, 72}, {2, 1, 77}, {3, 1, 76}},
               {{0, .5, 76}, {.5, .5, 79}, {1, 1, 76}, {2, .5, 74}, {2.5, .5, 72}, {3, 1, 74}},
               {{0, 1.5, 74}, {1.5, .5, 71}, {2, 1, 67}, {3, 1, 71}},
               {{0, .5, 76}, {.5, .5, 76}, {1, .5, 74}, {1.5, .5, 72}, {2, 1, 74}, {3, 1, 69}},
               {{0, .5, 72}, {.5, .5, 72}, {1, .5, 74}, {1.5, .5, 72}, {2, 1, 77}, {3, 1, 76}},
               {{0, .5, 76}, {.5, .5, 79}, {1, 1, 81}, {2, .5, 79}, {2.5, .5, 76}, {3, 1, 79}},
               {{0, 2, 79}, {2, 1, 74}, {3, 1, 71}},
               {{0, 1, 72}, {1, .5, 77}, {1.5, .5, 76}, {2, 1, 77}, {3, 1, 81}},
               {{0, 1, 79}, {1, .5, 74}, {1.5, .5, 71}, {2, 2, 74}},
               {{0, 1, 71}, {1, .5, 76}, {1.5, .5, 79}, {2, 1, 76}, {3, 1, 71}},
               {{0, 1.5, 72}, {1.5, .5, 71}, {2, 2, 69}},
               {{0, .5, 69},
                {.5, .5, 72},
                {1, .5, 77},
                {1.5, .5, 72},
                {2, .5, 69},
                {2.5, .5, 72},
                {3, 1, 77}},
               {{0, .5, 71},
                {.5, .5, 74},
                {1, .5, 79},
                {1.5, .5, 74},
                {2, .5, 71},
                {2.5, .5, 74},
                {3, 1, 79}},
               {{0, 1, 77}, {1, 1, 74}, {2, 1, 69}, {3, 1, 74}},
               {{0, 2, 71}, {2, 1, 68}, {3, 1, 71}}},
              lead, 0.45);
  band.Lead().Filter(3500, 0.7);
  band.Lead().Echo(0.75 * band.Beat(), 0.28, 0.3);

  for (int bar = 0; bar < 16; ++bar) {
    for (int beat = 0; beat < 4; ++beat)
      band.Drums().Kick(band.At(bar, beat), 0.85);
    band.Drums().Hiss(band.At(bar, 1), 1900, 1.3, 0.06, 0.6, rng);
    band.Drums().Hiss(band.At(bar, 3), 1900, 1.3, 0.06, 0.6, rng);
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
      const double level = sixteenth % 4 == 2 ? 0.28 : 0.1;
      band.Drums().Hiss(band.At(bar, sixteenth * 0.25), 8000, 1.0, 0.015, level, rng);
    }
  }
  band.Pads().Filter(2000, 0.7);
  band.Bass().Filter(1500, 0.7);
  return band.Mix(1.0, 0.6, 0.55, 0.5);
}

// Each track as the WAV the desktop streams and its OGG Vorbis copy, which the page carries
// instead (its player downloads the music before the game starts).
void WriteTrack(Output& output, const std::string& stem, const SoundBuffer& track) {
  if (!output.Write(stem + ".wav", track.EncodeWav(), "music"))
    return;
  // Quality 0.4 (about 60 kbit/s for this mono track): the synthesised parts sound as in the WAV.
  const std::vector<std::uint8_t> copy = EncodeOggVorbis(track.Samples(), SAMPLE_RATE, 0.4f);
  if (copy.empty()) {
    output.Fail("cannot encode the OGG Vorbis copy of " + stem + ".wav");
    return;
  }
  output.Write(stem + ".ogg", copy, "music copy");
}

}  // namespace

void GenerateMusic(Output& output) {
  Rng titleRng(101);
  WriteTrack(output, "sounds/music_title", TitleTrack(titleRng));
  Rng levelRng(102);
  WriteTrack(output, "sounds/music_level", LevelTrack(levelRng));
}

}  // namespace assetgen
