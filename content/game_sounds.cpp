// The game's sounds, synthesised: no sound file ships with the game.
//
// Each sound is built from noise, filters, a few oscillators and envelopes,
// the way a foley artist layers a real one: a kick is a falling thump under
// a leather slap; a crowd is filtered babble with voices in it; a bell or a
// post is a set of inharmonic partials that die away at different rates.
// Every clip draws from its own generator seeded by its name, so the clips
// are the same on every run and in any order, and the engine's random
// streams are never touched.
//
// Names follow the game's clip fields; variants the game picks among at
// random carry a number (Kick0..2, Firework0..2).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "content/game_sounds.h"
#include "engine/audio.h"
#include "engine/audio/synth.h"

namespace kv {

namespace {

using namespace synth;

AudioClip Finish(Samples samples, float peak, double fadeOut = 0.01) {
  Normalize(samples, peak);
  FadeIn(samples, 0.0005);
  FadeOut(samples, fadeOut);
  return AudioClip{{}, std::move(samples), false};
}

AudioClip FinishLoop(Samples samples, float peak) {
  Normalize(samples, peak);
  return AudioClip{{}, std::move(samples), true};
}

// A vowel: a voice's buzz through its first two formants.
struct Vowel {
  double f1, f2;
};
constexpr Vowel kVowels[] = {{730, 1090}, {570, 840}, {300, 870}, {530, 1840}, {660, 1700}};

// Voices of a crowd: each a buzz at its pitch gliding by `glide` (a factor
// over its length), with vibrato, under a swell, through its vowel's first
// two formants.
struct CrowdVoice {
  double start, length, pitch, glide, attack;
  int vowel;
  float gain;
};

// Sings `voices` into `out`. The voices of one vowel share its formant
// filters (each voice's buzz is laid into its vowel's buffer, and each vowel
// is filtered once), which keeps a crowd cheap to make. With `wrap`, voices
// run on round the end to the start and the filters are primed with the
// end, so a loop stays seamless.
void Sing(Samples& out, Noise& noise, const std::vector<CrowdVoice>& voices, bool wrap) {
  constexpr int kVowelCount = static_cast<int>(std::size(kVowels));
  // Pitch and loudness move slowly: worked out every kControl samples.
  constexpr std::size_t kControl = 32;
  std::vector<Samples> buzz(kVowelCount);
  for (const CrowdVoice& v : voices) {
    Samples& into = buzz[static_cast<std::size_t>(v.vowel)];
    if (into.empty()) into.assign(out.size(), 0.0f);
    Oscillator saw(noise.Uniform());
    double vibratoRate = noise.Range(4.5, 6.5), vibratoDepth = noise.Range(0.01, 0.03);
    double vibratoPhase = noise.Uniform();
    std::size_t at = Frames(v.start), n = Frames(v.length);
    double f = v.pitch;
    float env = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (i % kControl == 0) {
        double t = TimeOf(i);
        double vibrato = 1 + vibratoDepth * std::sin(2 * kPi * (vibratoRate * t + vibratoPhase));
        f = v.pitch * std::pow(v.glide, t / v.length) * vibrato;
        env = v.gain * static_cast<float>(Swell(t, v.attack, v.length * 0.3, v.length * 0.7 - v.attack));
      }
      std::size_t j = at + i;
      if (j >= into.size()) {
        if (!wrap) break;
        j %= into.size();
      }
      into[j] += env * (saw.Saw(f) + 0.15f * noise.White());
    }
  }
  const std::size_t prime = wrap ? std::min(out.size(), Frames(0.1)) : 0;
  for (int k = 0; k < kVowelCount; ++k) {
    const Samples& b = buzz[static_cast<std::size_t>(k)];
    if (b.empty()) continue;
    Biquad f1 = Biquad::BandPass(kVowels[k].f1, 6), f2 = Biquad::BandPass(kVowels[k].f2, 8);
    for (std::size_t i = b.size() - prime; i < b.size(); ++i) {
      f1.Process(b[i]);
      f2.Process(b[i]);
    }
    for (std::size_t i = 0; i < b.size(); ++i) out[i] += f1.Process(b[i]) + 0.5f * f2.Process(b[i]);
  }
}

// The murmur of a crowd: noise in the bands of speech, each band swelling
// and fading at the pace of syllables.
Samples Babble(Noise& noise, std::size_t frames, double brightness) {
  Samples out(frames);
  Biquad low = Biquad::BandPass(450, 0.9);
  Biquad mid = Biquad::BandPass(1200 * brightness, 1.2);
  Biquad high = Biquad::BandPass(2600 * brightness, 1.5);
  Biquad rumble = Biquad::LowPass(250);
  // Far off, the stands lose their hiss.
  Biquad distance = Biquad::LowPass(3000 * brightness);
  Wander lowPace(noise, 4), midPace(noise, 5), highPace(noise, 6);
  auto pace = [](Wander& w, float base, float depth) { return std::max(0.15f, base + depth * w.Next()); };
  for (std::size_t i = 0; i < frames; ++i) {
    float n = noise.White();
    float a = pace(lowPace, 0.6f, 0.4f);
    float b = pace(midPace, 0.5f, 0.5f);
    float c = pace(highPace, 0.4f, 0.5f);
    float babble = low.Process(n) * a + 0.7f * mid.Process(n) * b + 0.35f * high.Process(n) * c;
    out[i] = distance.Process(babble) + 0.5f * rumble.Process(n);
  }
  return out;
}

// A hand clap: a burst of band-passed noise, a few milliseconds long.
Samples Clap(Noise& noise) {
  Samples out(Frames(0.03));
  Biquad body = Biquad::BandPass(noise.Range(900, 1600), 1.5);
  double decay = noise.Range(0.004, 0.008);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = body.Process(noise.White()) * static_cast<float>(AttackDecay(TimeOf(i), 0.0005, decay));
  }
  return out;
}

// A sum of decaying partials: freq × ratio, each with its amplitude and
// decay time, struck through `attack`.
struct Mode {
  double ratio, amplitude, decay;
};
template <std::size_t N>
void Ring(Samples& out, Noise& noise, double freq, const Mode (&modes)[N], double attack, double detune) {
  for (const Mode& m : modes) {
    // Each mode rings as a slightly mistuned pair: the slow beating that
    // makes struck metal shimmer.
    double f = freq * m.ratio;
    Partial a(f, noise.Uniform()), b(f + detune * m.ratio, noise.Uniform());
    std::size_t n = std::min(out.size(), Frames(m.decay * 7 + attack));
    std::size_t rise = std::min(n, Frames(attack));
    double env = m.amplitude;
    const double fall = std::exp(-1 / (m.decay * kRate));
    for (std::size_t i = 0; i < n; ++i) {
      double gain = i < rise ? m.amplitude * SmoothStep(static_cast<double>(i) / rise) : (env *= fall);
      out[i] += static_cast<float>(gain * 0.5 * (a.Next() + b.Next()));
    }
  }
}

// Noise through a filter under an attack-decay envelope, added from `at`.
void Burst(Samples& out, Noise& noise, Biquad filter, double at, double attack, double decay, float gain) {
  std::size_t start = Frames(at);
  std::size_t n = Frames(attack + decay * 7), rise = Frames(attack);
  const double fall = std::exp(-1 / (decay * kRate));
  double env = 1;
  for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
    double e = i < rise ? SmoothStep(static_cast<double>(i) / rise) : (env *= fall);
    out[start + i] += filter.Process(noise.White()) * gain * static_cast<float>(e);
  }
}

// --- The sounds ------------------------------------------------------------------

// A foot through a ball: a thump falling in pitch, the slap of leather and
// the scuff of the turf.
AudioClip Kick(int variant) {
  Noise noise = Noise::ForName("Kick" + std::to_string(variant));
  Samples out(Frames(0.4));
  double high = 150 + 25 * variant, low = 50 + 6 * variant;
  Oscillator body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    double f = low + (high - low) * std::exp(-t / 0.025);
    out[i] += body.Sine(f) * static_cast<float>(AttackDecay(t, 0.002, 0.07));
  }
  Burst(out, noise, Biquad::BandPass(1300 + 300 * variant, 1.4), 0, 0.0005, 0.012, 0.9f);
  Burst(out, noise, Biquad::HighPass(3500), 0, 0.0003, 0.004, 0.5f);
  Burst(out, noise, Biquad::LowPass(500), 0.003, 0.004, 0.05, 0.35f);
  return Finish(std::move(out), 0.9f, 0.05);
}

// The stands between plays: a murmur with the odd voice rising out of it.
AudioClip Crowd() {
  Noise noise = Noise::ForName("Crowd");
  constexpr double kLoop = 4.0;
  std::size_t crossfade = Frames(0.5);
  Samples out = Babble(noise, Frames(kLoop) + crossfade, 1.0);
  CloseLoop(out, crossfade);
  Normalize(out, 1);
  // Voices are laid in round the loop's end, so they need no crossfade.
  std::vector<CrowdVoice> voices;
  for (int i = 0; i < 14; ++i) {
    voices.push_back({noise.Range(0, kLoop), noise.Range(0.4, 1.1), noise.Range(140, 320), noise.Range(0.85, 1.2),
                      0.08, noise.Index(5), static_cast<float>(noise.Range(0.3, 0.6))});
  }
  Sing(out, noise, voices, true);
  return FinishLoop(std::move(out), 0.5f);
}

// A good kick: the crowd roars up, shouts and whistles, and claps as it
// dies down.
AudioClip CrowdCheer() {
  Noise noise = Noise::ForName("CrowdCheer");
  constexpr double kLength = 3.0;
  Samples out = Babble(noise, Frames(kLength), 1.3);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] *= static_cast<float>(Swell(TimeOf(i), 0.25, 0.6, 2.1));
  Normalize(out, 0.6f);
  std::vector<CrowdVoice> voices;
  for (int i = 0; i < 26; ++i) {
    voices.push_back({noise.Range(0, 0.5), noise.Range(0.6, 1.6), noise.Range(220, 480), noise.Range(1.1, 1.4), 0.1,
                      noise.Index(2), static_cast<float>(noise.Range(0.4, 0.9))});
  }
  Sing(out, noise, voices, false);
  for (int i = 0; i < 70; ++i) {
    double at = noise.Range(0.3, 2.6);
    float gain = static_cast<float>(noise.Range(0.2, 0.5) * std::exp(-(at - 0.3) / 1.5));
    AddAt(out, Clap(noise), Frames(at), false, gain);
  }
  // Two whistles: a sine with a quick rise and a wobble, breathy.
  for (int w = 0; w < 2; ++w) {
    double start = noise.Range(0.15, 0.5), length = noise.Range(0.5, 0.8);
    double pitch = noise.Range(2200, 2900);
    Oscillator tone, wobble;
    Biquad breath = Biquad::BandPass(pitch, 3);
    Samples s(Frames(length));
    for (std::size_t i = 0; i < s.size(); ++i) {
      double t = TimeOf(i);
      double f = pitch * (0.8 + 0.2 * SmoothStep(t / 0.08)) * (1 + 0.01 * wobble.Sine(7));
      float env = static_cast<float>(Swell(t, 0.03, length * 0.6, length * 0.4 - 0.03));
      s[i] = env * (tone.Sine(f) + 0.3f * breath.Process(noise.White()));
    }
    AddAt(out, s, Frames(start), false, 0.12f);
  }
  return Finish(std::move(out), 0.8f, 0.2);
}

// A miss: a low, sagging "ooh" from many throats.
AudioClip CrowdBoo() {
  Noise noise = Noise::ForName("CrowdBoo");
  constexpr double kLength = 2.4;
  Samples out(Frames(kLength));
  Biquad murmur = Biquad::LowPass(500);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = 0.4f * murmur.Process(noise.White()) * static_cast<float>(Swell(TimeOf(i), 0.3, 0.8, 1.3));
  }
  std::vector<CrowdVoice> voices;
  for (int i = 0; i < 20; ++i) {
    voices.push_back({noise.Range(0, 0.3), noise.Range(1.3, 2.1), noise.Range(95, 170), noise.Range(0.8, 0.92),
                      noise.Range(0.15, 0.35), 2, static_cast<float>(noise.Range(0.5, 1))});
  }
  Sing(out, noise, voices, false);
  Biquad warm = Biquad::LowPass(1400);
  for (float& s : out) s = warm.Process(s);
  return Finish(std::move(out), 0.7f, 0.2);
}

// The versus screen and the end of a match: a big gong that blooms after
// the strike and hums for seconds.
AudioClip Gong() {
  Noise noise = Noise::ForName("Gong");
  Samples out(Frames(3.8));
  static constexpr Mode kModes[] = {{1, 1, 1.6},      {1.52, 0.7, 1.2}, {2.03, 0.55, 1.0}, {2.47, 0.45, 0.8},
                                    {2.93, 0.35, 0.7}, {3.57, 0.3, 0.55}, {4.16, 0.22, 0.45}, {5.43, 0.15, 0.3},
                                    {6.11, 0.1, 0.25}};
  Ring(out, noise, 92, kModes, 0.012, 0.35);
  // The bloom: a band of noise that rises after the strike, as the
  // surface's higher modes wake up.
  Biquad shimmer = Biquad::BandPass(2400, 1.2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    out[i] += 0.06f * shimmer.Process(noise.White()) * static_cast<float>(Swell(t, 0.35, 0.2, 2.5));
  }
  Burst(out, noise, Biquad::LowPass(700), 0, 0.001, 0.02, 1.2f);
  return Finish(std::move(out), 0.8f, 0.3);
}

// A boost used: a small bright bell.
AudioClip Ding() {
  Noise noise = Noise::ForName("Ding");
  Samples out(Frames(1.2));
  // A small bell's partials: the prime, its octave, the tierce and the
  // upper ones that give the strike its edge.
  static constexpr Mode kModes[] = {{1, 1, 0.5},        {2.0, 0.6, 0.35},   {2.4, 0.5, 0.25},
                                    {3.0, 0.4, 0.18},   {4.5, 0.3, 0.1},    {5.9, 0.2, 0.07}};
  Ring(out, noise, 1320, kModes, 0.001, 1.5);
  Burst(out, noise, Biquad::BandPass(3500, 1.5), 0, 0.0003, 0.004, 1.5f);
  Burst(out, noise, Biquad::HighPass(6000), 0, 0.0003, 0.003, 0.6f);
  return Finish(std::move(out), 0.7f, 0.1);
}

// Gold paid: two quick bright notes with a metallic ring.
AudioClip Coin() {
  Noise noise = Noise::ForName("Coin");
  Samples out(Frames(0.65));
  static constexpr Mode kModes[] = {{1, 1, 0.15}, {3, 0.3, 0.08}, {5, 0.15, 0.05}, {2.76, 0.25, 0.06}};
  Samples first(Frames(0.08)), second(Frames(0.55));
  Ring(first, noise, 988, kModes, 0.001, 2);
  Ring(second, noise, 1319, kModes, 0.001, 2);
  FadeOut(first, 0.01);
  FadeOut(second, 0.05);
  AddAt(out, first, 0);
  AddAt(out, second, Frames(0.075));
  Burst(out, noise, Biquad::BandPass(6000, 2), 0, 0.0003, 0.004, 0.3f);
  Burst(out, noise, Biquad::BandPass(7000, 2), 0.075, 0.0003, 0.004, 0.3f);
  return Finish(std::move(out), 0.7f, 0.05);
}

// The gold count-up: a seamless loop of mechanical ticks, 15 a second.
AudioClip Counter() {
  Noise noise = Noise::ForName("Counter");
  constexpr int kTicks = 6;
  constexpr double kPeriod = 1.0 / 15;
  Samples out(Frames(kTicks * kPeriod));
  for (int k = 0; k < kTicks; ++k) {
    Samples tick(Frames(0.03));
    double pitch = k % 2 == 0 ? 2300 : 2050;
    Partial ping(pitch);
    Biquad click = Biquad::BandPass(4200, 3);
    for (std::size_t i = 0; i < tick.size(); ++i) {
      double t = TimeOf(i);
      tick[i] = static_cast<float>(AttackDecay(t, 0.0003, 0.004)) * ping.Next() +
                static_cast<float>(AttackDecay(t, 0.0002, 0.0015)) * click.Process(noise.White()) * 2;
    }
    AddAt(out, tick, Frames(k * kPeriod + 0.01), true);
  }
  return FinishLoop(std::move(out), 0.5f);
}

// The streak fire lights: a rush of air through a sweeping band, with
// crackles.
AudioClip FireLight() {
  Noise noise = Noise::ForName("FireLight");
  constexpr double kLength = 1.5;
  Samples out(Frames(kLength));
  Biquad sweep, roar = Biquad::LowPass(220);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    if (i % 32 == 0) sweep.SetBandPass(250 * std::pow(8.0, SmoothStep(t / 0.6)), 1.3);
    float n = noise.White();
    float env = static_cast<float>(AttackDecay(t, 0.25, 0.35));
    out[i] = env * (sweep.Process(n) + 0.8f * roar.Process(n));
  }
  for (int i = 0; i < 45; ++i) {
    double at = 0.1 + std::pow(noise.Uniform(), 1.6) * 1.2;
    Samples crackle(Frames(0.006));
    Biquad bright = Biquad::HighPass(noise.Range(1800, 4000));
    for (std::size_t j = 0; j < crackle.size(); ++j) {
      crackle[j] = bright.Process(noise.White()) * static_cast<float>(AttackDecay(TimeOf(j), 0.0002, 0.0012));
    }
    AddAt(out, crackle, Frames(at), false, static_cast<float>(noise.Range(0.2, 0.6)));
  }
  return Finish(std::move(out), 0.8f, 0.1);
}

// The ball off a post: a hollow metal tube ringing after a thud.
AudioClip PostHit() {
  Noise noise = Noise::ForName("PostHit");
  Samples out(Frames(1.8));
  // The modes of a free bar, somewhat spread as a real tube's are.
  static constexpr Mode kModes[] = {{1, 1, 0.55}, {2.76, 0.8, 0.35}, {5.40, 0.5, 0.2}, {8.93, 0.3, 0.12}, {13.3, 0.15, 0.06}};
  Ring(out, noise, 420, kModes, 0.0008, 1.2);
  Burst(out, noise, Biquad::BandPass(2200, 1.2), 0, 0.0003, 0.008, 1.5f);
  Oscillator thud;
  for (std::size_t i = 0; i < Frames(0.08); ++i) {
    out[i] += 0.6f * thud.Sine(110) * static_cast<float>(AttackDecay(TimeOf(i), 0.001, 0.02));
  }
  return Finish(std::move(out), 0.8f, 0.15);
}

// A button press: a short dry click with a little pitch.
AudioClip Tap() {
  Noise noise = Noise::ForName("Tap");
  Samples out(Frames(0.09));
  Partial ping(1900);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = 0.35f * ping.Next() * static_cast<float>(AttackDecay(TimeOf(i), 0.0005, 0.008));
  }
  Burst(out, noise, Biquad::BandPass(4000, 2), 0, 0.0002, 0.004, 1.5f);
  Burst(out, noise, Biquad::LowPass(600), 0, 0.0005, 0.008, 0.8f);
  return Finish(std::move(out), 0.6f, 0.02);
}

// A popup opening: a softer, lower double click.
AudioClip Back() {
  Noise noise = Noise::ForName("Back");
  Samples out(Frames(0.14));
  Partial low(820), high(1230);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    out[i] = 0.5f * low.Next() * static_cast<float>(AttackDecay(t, 0.001, 0.015)) +
             0.4f * high.Next() * static_cast<float>(AttackDecay(t - 0.045, 0.001, 0.02));
  }
  Burst(out, noise, Biquad::BandPass(2500, 1.5), 0, 0.0003, 0.005, 1.2f);
  Burst(out, noise, Biquad::BandPass(3000, 1.5), 0.045, 0.0003, 0.005, 1.0f);
  Burst(out, noise, Biquad::LowPass(400), 0, 0.0005, 0.01, 0.6f);
  return Finish(std::move(out), 0.5f, 0.02);
}

// A firework: the bang, its echo off the stands, then the crackle of the
// stars. Variant 2 is a double bang.
AudioClip Firework(int variant) {
  Noise noise = Noise::ForName("Firework" + std::to_string(variant));
  Samples out(Frames(2.0));
  auto bang = [&](double at, float gain) {
    Burst(out, noise, Biquad::LowPass(1200 + 500 * variant), at, 0.0008, 0.05, gain);
    Burst(out, noise, Biquad::LowPass(400), at, 0.002, 0.35, 0.25f * gain);
    Oscillator sub;
    std::size_t start = Frames(at);
    for (std::size_t i = 0; i < Frames(0.25) && start + i < out.size(); ++i) {
      double t = TimeOf(i);
      out[start + i] += gain * 0.8f * sub.Sine(70 * std::exp(-t / 0.1) + 35) * static_cast<float>(AttackDecay(t, 0.002, 0.07));
    }
  };
  bang(0, 1);
  if (variant == 2) bang(0.14, 0.7f);
  bang(0.22 + 0.05 * variant, 0.12f);  // the echo
  int crackles = 40 + 25 * variant;
  for (int i = 0; i < crackles; ++i) {
    double at = 0.2 + std::pow(noise.Uniform(), 0.8) * 1.4;
    Samples crackle(Frames(0.005));
    Biquad bright = Biquad::HighPass(noise.Range(2000, 5000));
    for (std::size_t j = 0; j < crackle.size(); ++j) {
      crackle[j] = bright.Process(noise.White()) * static_cast<float>(AttackDecay(TimeOf(j), 0.0002, 0.001));
    }
    float gain = static_cast<float>(noise.Range(0.1, 0.4) * std::exp(-(at - 0.2) / 0.9));
    AddAt(out, crackle, Frames(at), false, gain);
  }
  return Finish(std::move(out), 0.9f, 0.2);
}

}  // namespace

void DefineGameSounds(AudioLibrary& library) {
  for (int v = 0; v < 3; ++v) library.Define("Kick" + std::to_string(v), [v] { return Kick(v); });
  library.Define("Crowd", Crowd);
  library.Define("CrowdCheer", CrowdCheer);
  library.Define("CrowdBoo", CrowdBoo);
  library.Define("Gong", Gong);
  library.Define("Ding", Ding);
  library.Define("Coin", Coin);
  library.Define("Counter", Counter);
  library.Define("FireLight", FireLight);
  library.Define("PostHit", PostHit);
  library.Define("Tap", Tap);
  library.Define("Back", Back);
  for (int v = 0; v < 3; ++v) library.Define("Firework" + std::to_string(v), [v] { return Firework(v); });
}

}  // namespace kv
