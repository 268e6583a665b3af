#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace assetgen {

namespace {

// Decay counts from the event's start, not from the end of the attack, and the factors multiply.
// With a 0.01 s attack, 0.005 s in gives 0.5 before decay.
double EnvelopeAt(const Envelope& e, double t, double duration) {
  double level = e.attack > 0 ? std::min(1.0, t / e.attack) : 1.0;
  if (e.decay > 0) {
    level *= std::exp(-e.decay * t);
  }
  const double untilEnd = duration - t;
  if (e.release > 0 && untilEnd < e.release) {
    level *= std::max(0.0, untilEnd / e.release);
  }
  return level;
}

double WaveAt(Wave wave, double phase, double brightness) {
  const double p = phase - std::floor(phase);
  const double sine = std::sin(2 * M_PI * p);
  double raw = sine;
  switch (wave) {
    case Wave::Sine:
      return sine;
    case Wave::Square:
      raw = p < 0.5 ? 1.0 : -1.0;
      break;
    case Wave::Saw:
      raw = 2 * p - 1;
      break;
    case Wave::Triangle:
      raw = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
      break;
  }
  return sine + (raw - sine) * brightness;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

double Rng::Signed() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const std::uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
  // The shift keeps 53 bits, which a double holds exactly; the division gives 0 up to 2, then 1 is
  // subtracted.
  return static_cast<double>(v >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

void BandPass::Set(double centre, double q) {
  // The centre stays within 20 to 19845 Hz, below half the sample rate, so alpha stays positive
  // for a positive q.
  const double w = 2 * M_PI * std::clamp(centre, 20.0, SAMPLE_RATE * 0.45) / SAMPLE_RATE;
  const double alpha = std::sin(w) / (2 * q);
  const double a0 = 1 + alpha;
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2 * std::cos(w) / a0;
  a2_ = (1 - alpha) / a0;
}

double BandPass::Process(double x) {
  const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

SoundBuffer::SoundBuffer(double seconds)
    : samples_(static_cast<std::size_t>(std::max(1.0, seconds * SAMPLE_RATE)), 0.0) {}

SoundBuffer::SoundBuffer(std::vector<double> samples) : samples_(std::move(samples)) {}

// Clamping to the length cuts an event off at the buffer's end instead of letting it write outside
// the vector.
int SoundBuffer::Index(double seconds) const {
  return std::clamp(static_cast<int>(std::lround(seconds * SAMPLE_RATE)), 0, Length());
}

void SoundBuffer::AddTone(double at, double duration, double f0, double f1, Wave wave,
                          double amplitude, const Envelope& envelope, double brightness,
                          double vibrato, double vibratoRate) {
  const int start = Index(at), end = Index(at + duration);
  double phase = 0;
  for (int i = start; i < end; ++i) {
    const double t = static_cast<double>(i - start) / SAMPLE_RATE;
    const double k = duration > 0 ? t / duration : 0;
    double f = f0 * std::pow(f1 / f0, k);
    if (vibrato > 0) {
      f *= 1 + vibrato * std::sin(2 * M_PI * vibratoRate * t);
    }
    // Summing a step per sample keeps the wave continuous while the pitch glides. Halfway from 440
    // to 880 Hz, f is about 622 Hz.
    phase += f / SAMPLE_RATE;
    samples_[i] += amplitude * EnvelopeAt(envelope, t, duration) * WaveAt(wave, phase, brightness);
  }
}

void SoundBuffer::AddNoise(double at, double duration, double c0, double c1, double q,
                           double amplitude, const Envelope& envelope, Rng& rng) {
  const int start = Index(at), end = Index(at + duration);
  BandPass filter;
  for (int i = start; i < end; ++i) {
    const double t = static_cast<double>(i - start) / SAMPLE_RATE;
    const double k = duration > 0 ? t / duration : 0;
    // Retuning at offset 0 is essential, as a new filter has zero coefficients and would output
    // silence.
    if ((i - start) % 32 == 0) {
      filter.Set(c0 * std::pow(c1 / c0, k), q);
    }
    // A higher q passes a narrower band and so less noise; the root of q makes up for that loss.
    samples_[i] +=
        amplitude * EnvelopeAt(envelope, t, duration) * filter.Process(rng.Signed()) * std::sqrt(q);
  }
}

void SoundBuffer::Colour(double at, double duration, double c0, double c1, double q, double mix) {
  const int start = Index(at), end = Index(at + duration);
  BandPass filter;
  for (int i = start; i < end; ++i) {
    // The glide spans the samples really covered, so it is not cut short when the stretch is
    // clipped.
    const double k = static_cast<double>(i - start) / std::max(1, end - start);
    if ((i - start) % 32 == 0) {
      filter.Set(c0 * std::pow(c1 / c0, k), q);
    }
    const double wet = filter.Process(samples_[i]) * std::sqrt(q);
    samples_[i] = samples_[i] * (1 - mix) + wet * mix;
  }
}

void SoundBuffer::Tremolo(double at, double duration, double rate, double depth) {
  const int start = Index(at), end = Index(at + duration);
  for (int i = start; i < end; ++i) {
    const double t = static_cast<double>(i - start) / SAMPLE_RATE;
    // Gain starts at 1: depth 0.4 falls to 0.6 half a period later.
    samples_[i] *= 1 - depth * 0.5 * (1 - std::cos(2 * M_PI * rate * t));
  }
}

void SoundBuffer::Normalise(double peak) {
  double largest = 0;
  for (double s : samples_) {
    largest = std::max(largest, std::fabs(s));
  }
  // A silent buffer stays as it is, which avoids dividing by zero.
  if (largest > 0) {
    for (double& s : samples_) {
      s *= peak / largest;
    }
  }
}

void SoundBuffer::Fade(double seconds) {
  // Half the length is the limit, so the two fades never overlap.
  const int n = std::min(Length() / 2, static_cast<int>(seconds * SAMPLE_RATE));
  for (int i = 0; i < n; ++i) {
    const double gain = static_cast<double>(i) / n;
    samples_[i] *= gain;
    samples_[Length() - 1 - i] *= gain;
  }
}

std::vector<std::uint8_t> SoundBuffer::EncodeWav() const {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // PCM.
  Put16(out, 1);  // Mono.
  Put32(out, SAMPLE_RATE);
  Put32(out, SAMPLE_RATE * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  for (double s : samples_) {
    // Scaling by 32767 keeps both extremes within 16 bits: -1 becomes -32767.
    const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

}  // namespace assetgen
