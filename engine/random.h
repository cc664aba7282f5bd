// Random draws from named streams, all seeded from one seed.
//
// Each stream has its own generator, so draws on one never move another:
// particles drawn in a window (the cosmetic stream) cannot change a match
// (the game stream), and a bot's choices (the bot stream) cannot change the
// game's. The generator is xoshiro256** and every draw is computed here, not
// by the standard library's distributions, so a seed gives the same draws
// with any compiler.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace kv {

class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed);

  std::uint64_t NextBits();
  // Integer in [min, max); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Float in [0, 1], both ends included.
  float Value();
  Vec3 OnUnitSphere();
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();
  // A colour from hue, saturation and value ranges (each 0..1), alpha 1.
  Color ColorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin,
                 float valMax);

 private:
  std::array<std::uint64_t, 4> state_{};
};

class Random {
 public:
  static constexpr std::string_view kGame = "game";
  static constexpr std::string_view kCosmetic = "cosmetic";
  static constexpr std::string_view kBot = "bot";

  explicit Random(std::uint64_t seed = 1) { Reseed(seed); }

  // Resets every stream to the start of its sequence for `seed`.
  void Reseed(std::uint64_t seed);
  std::uint64_t Seed() const { return seed_; }

  // The stream of that name, created on first use.
  RandomStream& Stream(std::string_view name);
  RandomStream& Game() { return Stream(kGame); }
  RandomStream& Cosmetic() { return Stream(kCosmetic); }
  RandomStream& Bot() { return Stream(kBot); }

 private:
  std::uint64_t seed_ = 1;
  std::map<std::string, std::unique_ptr<RandomStream>, std::less<>> streams_;
};

Color HsvToRgb(float h, float s, float v);

}  // namespace kv
