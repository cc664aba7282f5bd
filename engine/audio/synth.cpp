/*
 * Supplies the numeric pieces that sounds are built from, sample by sample. Noise draws feed
 * filters or a wandering control signal, envelopes turn a time in seconds into a gain, and the
 * buffer functions then mix, level, fade and loop the finished samples in place. Filters, partials
 * and noise carry state from call to call, so the order of calls decides the output.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace kv::synth {

// Rounds to the nearest frame. Zero, negative and NaN lengths all fail the comparison and give 0.
std::size_t Frames(double seconds) {
  return seconds > 0 ? static_cast<std::size_t>(std::lround(seconds * kRate)) : 0;
}

Noise Noise::ForName(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return Noise(h);
}

std::uint64_t Noise::Bits() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and 1 itself never
// comes out.
double Noise::Uniform() { return static_cast<double>(Bits() >> 11) * 0x1.0p-53; }

// The min guards against a product that rounds up to count. With count 0 or less the result is 0
// and no number is drawn, so the stream does not move.
int Noise::Index(int count) { return count > 0 ? std::min(static_cast<int>(Uniform() * count), count - 1) : 0; }

// --- Biquad ------------------------------------------------------------------

namespace {

struct Coefficients {
  double cosW, alpha;
};

Coefficients Prepare(double freq, double q) {
  // Staying below half the sample rate keeps sin(w) positive. Alpha is then positive too, and the
  // division by a0 = 1 + alpha in Set cannot hit zero. The floor on q prevents a division by zero
  // here.
  freq = std::clamp(freq, 10.0, 0.45 * kRate);
  double w = 2 * kPi * freq / kRate;
  return {std::cos(w), std::sin(w) / (2 * std::max(q, 0.05))};
}

}  // namespace

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  // Scaling by a0 once lets Process run without a division per sample. The past inputs and outputs
  // are left alone.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::SetLowPass(double freq, double q) {
  auto [c, alpha] = Prepare(freq, q);
  // At frequency 0 the b terms and the a terms both sum to 2(1 - c), so a constant signal passes
  // with gain 1.
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetHighPass(double freq, double q) {
  auto [c, alpha] = Prepare(freq, q);
  // Here the b terms sum to 0, which removes any constant offset.
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandPass(double freq, double q) {
  auto [c, alpha] = Prepare(freq, q);
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::LowPass(double freq, double q) {
  Biquad b;
  b.SetLowPass(freq, q);
  return b;
}

Biquad Biquad::HighPass(double freq, double q) {
  Biquad b;
  b.SetHighPass(freq, q);
  return b;
}

Biquad Biquad::BandPass(double freq, double q) {
  Biquad b;
  b.SetBandPass(freq, q);
  return b;
}

// --- Oscillators ---------------------------------------------------------------

Partial::Partial(double freq, double phase) {
  double w = 2 * kPi * freq / kRate;
  c_ = std::cos(w);
  s_ = std::sin(w);
  x_ = std::cos(2 * kPi * phase);
  y_ = std::sin(2 * kPi * phase);
}

float Partial::Next() {
  float out = static_cast<float>(y_);
  // Turns the point (x_, y_) by the angle of one sample. Both new coordinates need both old ones,
  // so neither member is written until both are computed.
  double x = x_ * c_ - y_ * s_;
  double y = x_ * s_ + y_ * c_;
  x_ = x;
  y_ = y;
  return out;
}

// --- Envelopes -----------------------------------------------------------------

double SmoothStep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3 - 2 * x);
}

double AttackDecay(double t, double attack, double decay) {
  if (t < 0) return 0;
  // With attack 0 this branch is never taken, so there is no division by zero and the sound starts
  // at full level.
  if (t < attack) return SmoothStep(t / attack);
  return std::exp(-(t - attack) / decay);
}

double Swell(double t, double attack, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return SmoothStep(t / attack);
  // From here t counts from the end of the attack, then from the end of the hold. With attack 1,
  // hold 2 and release 1, t = 3.5 becomes 2.5, then 0.5, halfway down the release: 0.5.
  t -= attack;
  if (t < hold) return 1;
  t -= hold;
  return t < release ? 1 - SmoothStep(t / release) : 0;
}

// A lower rate lets less of the noise's power through, in proportion to the rate, so the gain
// grows with the square root of kRate / rate. The noise is held by reference: it must outlive this
// object, and each Next advances it.
Wander::Wander(Noise& noise, double rate)
    : noise_(noise), filter_(Biquad::LowPass(rate, 0.6)), gain_(std::sqrt(kRate / rate) * 0.5) {}


// --- Buffers -------------------------------------------------------------------

void AddAt(Samples& target, const Samples& source, std::size_t at, bool wrap, float gain) {
  // Also keeps the modulo below from dividing by zero.
  if (target.empty()) return;
  for (std::size_t i = 0; i < source.size(); ++i) {
    std::size_t j = at + i;
    // With 10 target frames, at = 8 and 4 source frames, wrapping writes to 8, 9, 0 and 1. The
    // modulo also covers a source longer than the target.
    if (j >= target.size()) {
      if (!wrap) return;
      j %= target.size();
    }
    target[j] += source[i] * gain;
  }
}

void Normalize(Samples& samples, float peak) {
  float largest = 0;
  for (float s : samples) largest = std::max(largest, std::fabs(s));
  // Silence has no peak to scale from and stays as it is.
  if (largest <= 0) return;
  float scale = peak / largest;
  for (float& s : samples) s *= scale;
}

void FadeIn(Samples& samples, double seconds) {
  std::size_t n = std::min(Frames(seconds), samples.size());
  for (std::size_t i = 0; i < n; ++i) samples[i] *= static_cast<float>(SmoothStep(static_cast<double>(i) / n));
}

void FadeOut(Samples& samples, double seconds) {
  std::size_t n = std::min(Frames(seconds), samples.size());
  std::size_t start = samples.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    // The factor reaches exactly 0 on the last sample: for n = 4 the steps are 3/4, 2/4, 1/4 and 0
    // before smoothing.
    samples[start + i] *= static_cast<float>(SmoothStep(static_cast<double>(n - 1 - i) / n));
  }
}

void CloseLoop(Samples& samples, std::size_t crossfade) {
  // A crossfade longer than half the buffer would make head and tail overlap; the samples then
  // keep their full length.
  if (crossfade == 0 || crossfade * 2 > samples.size()) return;
  std::size_t loop = samples.size() - crossfade;
  for (std::size_t i = 0; i < crossfade; ++i) {
    // Equal power: the two halves are unrelated noise, not copies.
    double x = (i + 0.5) / crossfade;
    double in = std::sin(0.5 * kPi * x);
    double out = std::cos(0.5 * kPi * x);
    // The first head sample is almost entirely samples[loop], the natural successor of the last
    // sample kept. With 1000 samples and a crossfade of 100, frame 900 blends into frame 0 and 900
    // remain.
    samples[i] = static_cast<float>(samples[i] * in + samples[loop + i] * out);
  }
  samples.resize(loop);
}

}  // namespace kv::synth
