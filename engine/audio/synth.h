// The building blocks the game's sounds are synthesised from: a noise
// generator of the synthesiser's own, filters, oscillators, envelopes and a
// few operations on sample buffers. Private to engine/audio.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio.h"

namespace kv::synth {

inline constexpr double kRate = kAudioSampleRate;
inline constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

std::size_t Frames(double seconds);
inline double TimeOf(std::size_t frame) { return static_cast<double>(frame) / kRate; }

// Random numbers for synthesis only (splitmix64), seeded from the clip's
// name: a clip sounds the same whatever was made before it, and the engine's
// random streams are never touched.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed) {}
  static Noise ForName(std::string_view name);

  std::uint64_t Bits();
  // [0, 1)
  double Uniform();
  double Range(double min, double max) { return min + (max - min) * Uniform(); }
  // An index in [0, count).
  int Index(int count);
  // [-1, 1)
  float White() { return static_cast<float>(2 * Uniform() - 1); }

 private:
  std::uint64_t state_;
};

// A second-order filter (the usual audio-cookbook forms). The Set* calls
// keep the filter's state, so a sweep can retune it while it runs.
class Biquad {
 public:
  static Biquad LowPass(double freq, double q = 0.7071);
  static Biquad HighPass(double freq, double q = 0.7071);
  // Peak gain 1 at `freq`.
  static Biquad BandPass(double freq, double q);

  void SetLowPass(double freq, double q = 0.7071);
  void SetHighPass(double freq, double q = 0.7071);
  void SetBandPass(double freq, double q);
  float Process(float in) {
    double x = in;
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// An oscillator whose frequency (0 up to the sample rate) may change every
// sample. Inline: the crowds run millions of samples through it.
class Oscillator {
 public:
  explicit Oscillator(double phase = 0) : phase_(phase) {}
  float Sine(double freq) {
    float s = static_cast<float>(std::sin(2 * kPi * phase_));
    Step(freq);
    return s;
  }
  // A plain sawtooth; its upper harmonics are left to the filters after it.
  float Saw(double freq) {
    float s = static_cast<float>(2 * phase_ - 1);
    Step(freq);
    return s;
  }

 private:
  void Step(double freq) {
    phase_ += freq * (1 / kRate);
    if (phase_ >= 1) phase_ -= 1;
  }
  double phase_;  // in cycles, 0..1
};

// A sine of fixed frequency by rotation: far cheaper than std::sin per
// sample, for the many partials of bells and metal.
class Partial {
 public:
  Partial(double freq, double phase = 0);
  float Next();

 private:
  double c_, s_, x_, y_;
};

// Envelopes: 0 before t = 0.
// A smooth rise over `attack`, then an exponential fall with time constant
// `decay`.
double AttackDecay(double t, double attack, double decay);
// A smooth rise over `attack`, flat for `hold`, a smooth fall to 0 over
// `release`.
double Swell(double t, double attack, double hold, double release);
// 0 at 0, 1 at 1, smooth at both ends.
double SmoothStep(double x);

// Low-passed noise in [-1, 1] roughly: a slowly wandering control signal.
class Wander {
 public:
  Wander(Noise& noise, double rate);
  float Next() { return static_cast<float>(filter_.Process(noise_.White()) * gain_); }

 private:
  Noise& noise_;
  Biquad filter_;
  double gain_;
};

// Adds `source` into `target` from frame `at`; with `wrap`, what runs past
// the end continues at the start (for loops); otherwise it is cut.
void AddAt(Samples& target, const Samples& source, std::size_t at, bool wrap = false, float gain = 1);
// Scales so the largest magnitude is `peak`.
void Normalize(Samples& samples, float peak);
void FadeIn(Samples& samples, double seconds);
void FadeOut(Samples& samples, double seconds);
// `samples` was made `crossfade` frames longer than the loop: the extra tail
// is faded into the head, so the last sample runs on into the first.
void CloseLoop(Samples& samples, std::size_t crossfade);

}  // namespace kv::synth
