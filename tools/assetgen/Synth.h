#pragma once
// Synth: a small additive and subtractive synthesiser for the game's sound effects and music.
// A SoundBuffer is mono float audio at 44.1 kHz; tones and noise are mixed into it, then it is
// normalised to its peak, faded at both ends and encoded as a 16-bit PCM WAV file. Everything is
// computed from fixed seeds, so the same recipe always gives the same bytes.

#include <cstdint>
#include <span>
#include <vector>

namespace assetgen {

inline constexpr int SAMPLE_RATE = 44100;

// xorshift64*: a tiny generator whose sequence is fixed by its seed on every platform.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  // Uniform in [-1, 1).
  double Signed();

 private:
  std::uint64_t state_;
};

enum class Wave { Sine, Square, Saw, Triangle };

// Amplitude shape of one event: linear attack, exponential decay (per second, 0 = none) and a
// linear release at the end, all in seconds.
struct Envelope {
  double attack = 0.005;
  double decay = 0;
  double release = 0.02;
};

// A resonant band-pass filter (a biquad of the RBJ cookbook form).
class BandPass {
 public:
  void Set(double centre, double q);
  double Process(double x);

 private:
  double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class SoundBuffer {
 public:
  explicit SoundBuffer(double seconds);
  // Takes samples mixed elsewhere (the music's parts), at the same rate.
  explicit SoundBuffer(std::vector<double> samples);

  int Length() const { return static_cast<int>(samples_.size()); }
  double Seconds() const { return static_cast<double>(samples_.size()) / SAMPLE_RATE; }

  // A tone from `at` lasting `duration`, gliding exponentially from f0 to f1 Hz. `vibrato` is a
  // relative pitch wobble depth at `vibratoRate` Hz. `brightness` (0..1) low-passes square and
  // saw waves toward a sine for softer timbres.
  void AddTone(double at, double duration, double f0, double f1, Wave wave, double amplitude,
               const Envelope& envelope, double brightness = 1.0, double vibrato = 0,
               double vibratoRate = 0);
  // Noise through a band-pass whose centre glides from c0 to c1 Hz.
  void AddNoise(double at, double duration, double c0, double c1, double q, double amplitude,
                const Envelope& envelope, Rng& rng);
  // Band-passes a stretch of what is already there (a vowel colour), centre gliding c0 to c1.
  void Colour(double at, double duration, double c0, double c1, double q, double mix);
  // Amplitude modulation between 1 - depth and 1 at `rate` Hz.
  void Tremolo(double at, double duration, double rate, double depth);

  // Scales the buffer so its largest sample is `peak` (of full scale).
  void Normalise(double peak);
  // Linear fades of `seconds` at both ends.
  void Fade(double seconds);

  std::vector<std::uint8_t> EncodeWav() const;
  // The samples as they are, for another encoder (they may stray past full scale: the WAV clips).
  std::span<const double> Samples() const { return samples_; }

 private:
  int Index(double seconds) const;

  std::vector<double> samples_;
};

}  // namespace assetgen
