/*
 * Produces repeatable random draws from named streams. A stream's start depends only on the seed
 * and its name, not on when it is first used or which others exist. The shaped draws are built on
 * Value, which like the integer Range takes its bits from NextBits, so changing how many draws a
 * method makes shifts what follows on that stream.
 */
#include "engine/random.h"

#include <cmath>

namespace kv {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// k must lie between 1 and 63; 0 would shift by the full 64 bits, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t NameHash(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed) {
  std::uint64_t x = seed;
  // SplitMix advances x each time and maps different inputs to different outputs, so the four
  // words differ. An all-zero state, from which the generator could not leave, is thus impossible.
  for (auto& s : state_) s = SplitMix(x);
}

std::uint64_t RandomStream::NextBits() {
  std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int RandomStream::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Lemire's multiply-and-reject: unbiased for every range size.
  std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  std::uint64_t x = NextBits() >> 32;
  std::uint64_t m = x * range;
  std::uint64_t low = m & 0xffffffffull;
  if (low < range) {
    // This is 2^32 mod range: 4 for a range of 6. Redrawing when low is below it leaves each
    // result equally many inputs. It is smaller than range, so the outer test usually avoids the
    // division.
    std::uint64_t threshold = (0x100000000ull - range) % range;
    while (low < threshold) {
      x = NextBits() >> 32;
      m = x * range;
      low = m & 0xffffffffull;
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float RandomStream::Value() {
  // 24 bits over 2^24 - 1 steps, so both 0 and 1 can come out.
  return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

Vec3 RandomStream::InsideUnitSphere() {
  for (;;) {
    // Braces evaluate left to right, which fixes the order of the draws; function arguments would
    // leave it to the compiler.
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vec3 RandomStream::OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    float m = p.Magnitude();
    // Points very near the centre are redrawn, as dividing by a tiny length would be imprecise or
    // divide by zero.
    if (m > 1e-4f) return p / m;
  }
}

Vec2 RandomStream::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

Color RandomStream::ColorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin,
                             float valMax) {
  float h = Range(hueMin, hueMax);
  float s = Range(satMin, satMax);
  float v = Range(valMin, valMax);
  return HsvToRgb(h, s, v);
}

Color HsvToRgb(float h, float s, float v) {
  // Wraps the hue into one turn: 1.25 becomes 0.25 and -0.25 becomes 0.75.
  h = h - std::floor(h);
  float scaled = h * 6.0f;
  // A tiny negative hue can round up to exactly 1, giving 6 here; the remainder brings it back to
  // sector 0. Hue 0.5 at full saturation and value gives sector 3 and {0, 1, 1}, cyan.
  int sector = static_cast<int>(scaled) % 6;
  float f = scaled - std::floor(scaled);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

void Random::Reseed(std::uint64_t seed) {
  seed_ = seed;
  // Reset in place: callers may hold a reference to a stream.
  for (auto& [name, stream] : streams_) *stream = RandomStream(seed_ ^ NameHash(name));
}

RandomStream& Random::Stream(std::string_view name) {
  auto it = streams_.find(name);
  if (it == streams_.end()) {
    auto stream = std::make_unique<RandomStream>(seed_ ^ NameHash(name));
    it = streams_.emplace(std::string(name), std::move(stream)).first;
  }
  return *it->second;
}

}  // namespace kv
