// The fifteen game sounds, one file per field of the sound list (win, fail, mouse down and up,
// man hurt and anger, attack, dog, cat, fly, laugh, jump, warn, dog hurt, ring), the failed
// screen's new-best fanfare and the interface buttons' press. Each is short, distinct, peaks at
// -3.5 dBFS (the press at -12 dBFS) and fades 10 ms in and out. The music is made in Music.cpp.

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

// -3.5 dBFS: safely under the -3 dBFS ceiling after 16-bit rounding.
constexpr double PEAK = 0.668;
constexpr double FADE = 0.010;

void Win(SoundBuffer& s, Rng&) {
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  for (int i = 0; i < 4; ++i) {
    const double at = i * 0.1;
    const double length = i == 3 ? 0.2 : 0.16;
    s.AddTone(at, length, notes[i], notes[i], Wave::Triangle, 0.5, {0.004, 5, 0.05});
    s.AddTone(at, length, notes[i] * 2, notes[i] * 2, Wave::Sine, 0.12, {0.004, 9, 0.05});
  }
}

void Fail(SoundBuffer& s, Rng&) {
  // A falling minor third, G4 to E4, the second note sagging with a wobble.
  s.AddTone(0.0, 0.26, 392.0, 392.0, Wave::Square, 0.35, {0.01, 2, 0.04}, 0.35, 0.01, 6);
  s.AddTone(0.26, 0.34, 329.63, 300.0, Wave::Square, 0.4, {0.01, 2.5, 0.12}, 0.35, 0.035, 7);
}

void Click(SoundBuffer& s, Rng& rng, double frequency) {
  s.AddTone(0.0, 0.03, frequency, frequency * 0.9, Wave::Sine, 0.8, {0.0005, 60, 0.005});
  s.AddNoise(0.0, 0.008, frequency, frequency, 2, 0.3, {0.0005, 0, 0.004}, rng);
}

void ManHurt(SoundBuffer& s, Rng& rng) {
  s.AddNoise(0.0, 0.06, 1200, 600, 1.2, 0.5, {0.001, 30, 0.02}, rng);
  s.AddTone(0.0, 0.35, 400, 150, Wave::Square, 0.45, {0.005, 3, 0.08}, 0.45);
  s.Colour(0.0, 0.35, 900, 500, 1.5, 0.5);
}

void ManAnger(SoundBuffer& s, Rng&) {
  s.AddTone(0.0, 0.5, 120, 105, Wave::Saw, 0.6, {0.03, 0.5, 0.1}, 0.8, 0.02, 5);
  s.AddTone(0.0, 0.5, 241, 212, Wave::Saw, 0.2, {0.03, 0.5, 0.1}, 0.6);
  s.Colour(0.0, 0.5, 500, 700, 1.2, 0.6);
  s.Tremolo(0.0, 0.5, 14, 0.6);
}

void Attack(SoundBuffer& s, Rng& rng) {
  s.AddNoise(0.0, 0.2, 400, 3200, 2.5, 0.7, {0.05, 0, 0.08}, rng);
  s.AddTone(0.17, 0.13, 90, 45, Wave::Sine, 0.9, {0.002, 14, 0.04});
  s.AddNoise(0.17, 0.05, 300, 200, 1, 0.4, {0.001, 40, 0.02}, rng);
}

void Dog(SoundBuffer& s, Rng& rng) {
  for (double at : {0.0, 0.2}) {
    s.AddTone(at, 0.13, 520, 360, Wave::Saw, 0.5, {0.004, 8, 0.03}, 0.7);
    s.AddNoise(at, 0.1, 1000, 700, 1.5, 0.25, {0.002, 10, 0.03}, rng);
    s.Colour(at, 0.13, 1100, 800, 2.5, 0.7);
  }
}

void Cat(SoundBuffer& s, Rng&) {
  // "Mee-ow": the pitch rises and falls while the vowel opens and closes.
  s.AddTone(0.0, 0.2, 480, 780, Wave::Saw, 0.45, {0.03, 0, 0.0}, 0.6, 0.01, 8);
  s.AddTone(0.2, 0.2, 780, 450, Wave::Saw, 0.45, {0.0, 2, 0.08}, 0.6, 0.01, 8);
  s.Colour(0.0, 0.2, 700, 1600, 3, 0.75);
  s.Colour(0.2, 0.2, 1600, 650, 3, 0.75);
}

void Fly(SoundBuffer& s, Rng& rng) {
  s.AddNoise(0.0, 0.4, 300, 2800, 3, 0.8, {0.15, 0, 0.2}, rng);
  s.AddTone(0.0, 0.4, 420, 950, Wave::Sine, 0.12, {0.12, 0, 0.2});
}

void Laugh(SoundBuffer& s, Rng& rng) {
  const double pitches[] = {330, 305, 280};
  for (int i = 0; i < 3; ++i) {
    const double at = i * 0.2;
    s.AddTone(at, 0.14, pitches[i], pitches[i] * 0.92, Wave::Saw, 0.5, {0.01, 6, 0.04}, 0.7);
    s.AddNoise(at, 0.05, 1800, 1400, 1.5, 0.2, {0.005, 0, 0.02}, rng);
    s.Colour(at, 0.14, 850, 750, 2.5, 0.6);
  }
}

void Jump(SoundBuffer& s, Rng&) {
  s.AddTone(0.0, 0.15, 300, 700, Wave::Square, 0.5, {0.003, 6, 0.03}, 0.4);
}

void Warn(SoundBuffer& s, Rng&) {
  for (int i = 0; i < 4; ++i) {
    const double f = i % 2 == 0 ? 880 : 660;
    s.AddTone(i * 0.15, 0.14, f, f, Wave::Square, 0.4, {0.004, 0, 0.02}, 0.3);
  }
}

void DogHurt(SoundBuffer& s, Rng&) {
  s.AddTone(0.0, 0.09, 900, 1450, Wave::Saw, 0.45, {0.003, 0, 0.01}, 0.6);
  s.AddTone(0.09, 0.21, 1450, 700, Wave::Saw, 0.45, {0.0, 5, 0.06}, 0.6, 0.02, 11);
  s.Colour(0.0, 0.3, 1800, 1200, 2, 0.6);
}

void Ring(SoundBuffer& s, Rng&) {
  s.AddTone(0.0, 0.5, 880, 880, Wave::Sine, 0.6, {0.002, 6, 0.05});
  s.AddTone(0.0, 0.5, 1760, 1760, Wave::Sine, 0.25, {0.002, 10, 0.05});
  s.AddTone(0.0, 0.5, 2640, 2640, Wave::Sine, 0.15, {0.002, 14, 0.05});
}

// The interface buttons' own press: a soft, rounded tick well under the game's sounds, so a
// menu full of presses never tires the ear. It swells over the 10 ms of the fade-in, so its peak
// comes just as the fade is over, and dies away fast after.
void ButtonPress(SoundBuffer& s, Rng&) {
  s.AddTone(0.0, 0.04, 1200, 1150, Wave::Sine, 0.8, {FADE, 70, 0.012});
  s.AddTone(0.0, 0.04, 2400, 2300, Wave::Sine, 0.1, {FADE, 140, 0.01});
}

// The failed screen's "New best!": a bright rising fanfare G5 C6 E6 G6, the last note held under a
// shimmer of high partials. Ours, beside the fifteen of the sound list.
void NewBest(SoundBuffer& s, Rng& rng) {
  const double notes[] = {783.99, 1046.5, 1318.51, 1567.98};
  for (int i = 0; i < 4; ++i) {
    const double at = i * 0.09;
    const double length = i == 3 ? 0.7 - at : 0.14;
    s.AddTone(at, length, notes[i], notes[i], Wave::Square, 0.32, {0.004, i == 3 ? 3.0 : 6.0, 0.06},
              0.35);
    s.AddTone(at, length, notes[i] * 2, notes[i] * 2, Wave::Sine, 0.1, {0.004, 8, 0.05});
  }
  s.AddTone(0.27, 0.43, 3135.96, 3135.96, Wave::Sine, 0.08, {0.02, 4, 0.1}, 1.0, 0.01, 9);
  s.AddNoise(0.27, 0.43, 6000, 9000, 2, 0.05, {0.03, 5, 0.1}, rng);
}

struct Recipe {
  std::string name;
  double seconds;
  std::function<void(SoundBuffer&, Rng&)> make;
  double peak = PEAK;
};

// -12 dBFS: the button press sits far below the game's sounds.
constexpr double BUTTON_PEAK = 0.251;

}  // namespace

void GenerateSounds(Output& output) {
  const std::vector<Recipe> recipes = {
      {"win", 0.5, Win},
      {"fail", 0.6, Fail},
      {"mouse_down", 0.03, [](SoundBuffer& s, Rng& r) { Click(s, r, 2000); }},
      {"mouse_up", 0.03, [](SoundBuffer& s, Rng& r) { Click(s, r, 1500); }},
      {"man_hurt", 0.35, ManHurt},
      {"man_anger", 0.5, ManAnger},
      {"attack", 0.3, Attack},
      {"dog", 0.4, Dog},
      {"cat", 0.4, Cat},
      {"fly", 0.4, Fly},
      {"laugh", 0.6, Laugh},
      {"jump", 0.15, Jump},
      {"warn", 0.6, Warn},
      {"dog_hurt", 0.3, DogHurt},
      {"ring", 0.5, Ring},
      {"new_best", 0.7, NewBest},
      {"button_press", 0.04, ButtonPress, BUTTON_PEAK},
  };
  std::uint64_t seed = 1;
  for (const Recipe& recipe : recipes) {
    SoundBuffer buffer(recipe.seconds);
    Rng rng(seed++);
    recipe.make(buffer, rng);
    buffer.Normalise(recipe.peak);
    buffer.Fade(FADE);
    output.Write("sounds/" + recipe.name + ".wav", buffer.EncodeWav(), "sound");
  }
}

}  // namespace assetgen
