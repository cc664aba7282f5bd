// The synthesised game sounds: audible, in range, shaped like sounds rather
// than switched-on tones, made the same way every time, and made without
// touching the engine's random streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <string>
#include <vector>

#include "content/game_sounds.h"
#include "engine/audio.h"
#include "engine/engine.h"

namespace kv {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  to = std::min(to, s.size());
  if (to <= from) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(to - from));
}

// Power spectrum of the whole clip, zero-padded. No window: the clips start
// and end at silence (or wrap round seamlessly), and a window would hide the
// strike at the start of every percussive sound.
std::vector<double> PowerSpectrum(const std::vector<float>& samples) {
  std::size_t n = 1;
  while (n < samples.size()) n *= 2;
  std::vector<std::complex<double>> a(n);
  for (std::size_t i = 0; i < samples.size(); ++i) a[i] = samples[i];
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    std::complex<double> step = std::polar(1.0, -2 * kPi / double(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
        std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
  std::vector<double> power(n / 2);
  for (std::size_t i = 0; i < n / 2; ++i) power[i] = std::norm(a[i]);
  return power;
}

struct Spread {
  int octaveBands;          // octaves (from 31 Hz up) holding at least 1% of the energy
  double outsideMainPeak;   // share of the energy beyond a sixth of an octave from the strongest bin
};

Spread MeasureSpread(const std::vector<float>& samples) {
  std::vector<double> power = PowerSpectrum(samples);
  double binHz = double(kAudioSampleRate) / double(2 * power.size());
  double total = std::accumulate(power.begin(), power.end(), 0.0);
  std::vector<double> bands(10, 0.0);
  for (std::size_t i = 1; i < power.size(); ++i) {
    int band = std::clamp(static_cast<int>(std::floor(std::log2(double(i) * binHz / 31.25))), 0, 9);
    bands[static_cast<std::size_t>(band)] += power[i];
  }
  Spread spread{};
  for (double b : bands) spread.octaveBands += b >= 0.01 * total ? 1 : 0;
  std::size_t peak = static_cast<std::size_t>(std::max_element(power.begin(), power.end()) - power.begin());
  double nearPeak = 0;
  for (std::size_t i = 0; i < power.size(); ++i) {
    double ratio = double(i) / double(peak);
    if (ratio >= std::pow(2.0, -1.0 / 6) && ratio <= std::pow(2.0, 1.0 / 6)) nearPeak += power[i];
  }
  spread.outsideMainPeak = 1 - nearPeak / total;
  return spread;
}

// What every clip must be; a bare tone or a clicking edge fails it.
void ExpectSoundsLikeASound(const AudioClip& clip) {
  SCOPED_TRACE(clip.name);
  const std::vector<float>& s = clip.samples;
  ASSERT_GT(s.size(), 1000u);
  for (float x : s) ASSERT_TRUE(std::isfinite(x) && x >= -1 && x <= 1) << x;

  const std::size_t window = kAudioSampleRate / 200;  // 5 ms
  double peak = 0;
  std::size_t peakAt = 0;
  for (std::size_t i = 0; i + window <= s.size(); i += window) {
    double r = Rms(s, i, i + window);
    if (r > peak) peak = r, peakAt = i;
  }
  EXPECT_GT(peak, 0.02) << "silent";

  if (clip.seamlessLoop) {
    // The step from the last sample to the first is no larger than the
    // clip's usual steps, and the level carries on across it.
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    float median = steps[steps.size() / 2];
    EXPECT_LE(std::fabs(s.front() - s.back()), 4 * median + 1e-4f) << "seam";
    std::size_t tenth = s.size() / 4;
    double head = Rms(s, 0, tenth), tail = Rms(s, s.size() - tenth, s.size());
    EXPECT_LT(std::max(head, tail) / std::min(head, tail), 3.0) << "level jumps at the seam";
  } else {
    // Starts from silence, rises, and dies away to silence.
    EXPECT_LT(std::fabs(s.front()), 0.01f) << "clicks on";
    EXPECT_LT(std::fabs(s.back()), 0.001f) << "clicks off";
    EXPECT_LT(Rms(s, s.size() - 2 * window, s.size()), 0.05 * peak) << "no decay";
    std::size_t quarter = s.size() / 4;
    EXPECT_LT(Rms(s, s.size() - quarter, s.size()), Rms(s, peakAt, peakAt + quarter)) << "no decay";
  }

  Spread spread = MeasureSpread(s);
  EXPECT_GE(spread.octaveBands, 3) << "energy in too few bands";
  EXPECT_GE(spread.outsideMainPeak, 0.1) << "one tone";
}

TEST(SoundsTest, TheSpreadCheckTellsABareToneFromASound) {
  // A plain sine under a perfectly good envelope: what the game's sounds
  // must not be.
  AudioClip tone{"Tone", std::vector<float>(kAudioSampleRate / 2), false};
  for (std::size_t i = 0; i < tone.samples.size(); ++i) {
    double t = double(i) / kAudioSampleRate;
    tone.samples[i] = float(0.8 * std::sin(2 * kPi * 880 * t) * std::min(t / 0.01, 1.0) * std::exp(-t / 0.08));
  }
  Spread spread = MeasureSpread(tone.samples);
  EXPECT_LT(spread.octaveBands, 3);
  EXPECT_LT(spread.outsideMainPeak, 0.1);
}

TEST(SoundsTest, EveryGameSoundIsAShapedSoundWithinRange) {
  AudioLibrary library;
  DefineGameSounds(library);
  const std::vector<std::string> expected = {"Back",      "Coin",      "Counter",   "Crowd",     "CrowdBoo",
                                             "CrowdCheer", "Ding",     "FireLight", "Firework0", "Firework1",
                                             "Firework2", "Gong",      "Kick0",     "Kick1",     "Kick2",
                                             "PostHit",   "Tap"};
  EXPECT_EQ(library.Names(), expected);
  for (const std::string& name : library.Names()) {
    AudioClipRef clip = library.Get(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, name);
    ExpectSoundsLikeASound(*clip);
  }
  EXPECT_TRUE(library.Get("Crowd")->seamlessLoop);
  EXPECT_TRUE(library.Get("Counter")->seamlessLoop);
  EXPECT_EQ(library.Variants("Kick").size(), 3u);
  EXPECT_EQ(library.Variants("Firework").size(), 3u);
  // Variants differ from one another.
  auto kicks = library.Variants("Kick");
  EXPECT_NE(kicks[0]->samples, kicks[1]->samples);
}

TEST(SoundsTest, SynthesisIsTheSameInAnyOrderAndLeavesTheGameRandomAlone) {
  EngineOptions options;
  options.seed = 7;
  Engine made(options);
  Engine untouched(options);
  AudioLibrary& forwards = made.GetAudioLibrary();
  DefineGameSounds(forwards);
  forwards.MakeAll();

  // The same clips when made one by one, last first.
  AudioLibrary backwards;
  DefineGameSounds(backwards);
  std::vector<std::string> names = backwards.Names();
  std::reverse(names.begin(), names.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(backwards.Get(name)->samples, forwards.Get(name)->samples);
  }

  // Making sounds drew nothing from any stream.
  for (auto stream : {Random::kGame, Random::kCosmetic, Random::kBot}) {
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(made.GetRandom().Stream(stream).NextBits(), untouched.GetRandom().Stream(stream).NextBits());
    }
  }
}

TEST(SoundsTest, ChoosingAVariantDrawsOnceFromTheGivenStream) {
  AudioLibrary library;
  for (std::string name : {"Pop0", "Pop1", "Pop2", "Pop10", "Popcorn"}) {
    library.Add({name, std::vector<float>(10, 0.1f), false});
  }
  std::vector<AudioClipRef> pops = library.Variants("Pop");
  ASSERT_EQ(pops.size(), 4u);
  EXPECT_EQ(pops.back()->name, "Pop10");  // by number, not as text

  RandomStream stream(3), reference(3), single(3), singleReference(3);
  std::vector<int> seen(4, 0);
  for (int i = 0; i < 400; ++i) {
    AudioClipRef chosen = ChooseClip(pops, stream);
    int expected = reference.Range(0, 4);
    ASSERT_EQ(chosen, pops[static_cast<std::size_t>(expected)]);
    ++seen[static_cast<std::size_t>(expected)];
  }
  for (int count : seen) EXPECT_GT(count, 50);
  // One clip still takes its draw, so the stream stays in step.
  ChooseClip({pops[0]}, single);
  singleReference.NextBits();
  EXPECT_EQ(single.NextBits(), singleReference.NextBits());
  EXPECT_EQ(ChooseClip({}, single), nullptr);
}

TEST(SoundsTest, WavFilesCarryTheClipAsSixteenBitMono) {
  AudioClip clip{"Ramp", {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f}, false};
  std::string wav = EncodeWav(clip);
  ASSERT_EQ(wav.size(), 44u + 2 * clip.samples.size());
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(std::uint8_t(wav[at])) | std::uint32_t(std::uint8_t(wav[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(wav[at + 2])) << 16 | std::uint32_t(std::uint8_t(wav[at + 3])) << 24;
  };
  auto i16 = [&](std::size_t at) { return std::int16_t(std::uint16_t(std::uint8_t(wav[at]) | std::uint8_t(wav[at + 1]) << 8)); };
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(u32(4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(i16(22), 1);  // channels
  EXPECT_EQ(u32(24), std::uint32_t(kAudioSampleRate));
  EXPECT_EQ(i16(34), 16);  // bits
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(u32(40), 2 * clip.samples.size());
  std::vector<int> values;
  for (std::size_t i = 0; i < clip.samples.size(); ++i) values.push_back(i16(44 + 2 * i));
  EXPECT_EQ(values, (std::vector<int>{0, 16384, -16384, 32767, -32767, 32767}));  // out of range is clamped
}

}  // namespace
}  // namespace kv
