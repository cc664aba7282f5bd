// A kick the scene's match played: the solo match of the bot test
// (tests/match/bot_test.cpp, "ItsPredictionIsTheScenesFlight": seed 1, mode
// -2, a bot of skill 1, the wind's tune at 0), its ball as it stood on the
// tee, its kick vector, and where the scene's judging saw it cross the line.
// The scene's test checks that the match still plays this kick so; the
// simulation's test checks that the flight predictor alone gives the same.
// Hexadecimal floats: the numbers are the bits.
#pragma once

#include <cstdint>

#include "engine/math.h"
#include "sim/launch.h"

namespace kv::pinned {

inline constexpr Vec3 kTee{0x0p+0f, -0x1.6147aep-1f, 0x1.a75c28p+4f};
inline constexpr Quat kTeeRotation{0x1.6a09e8p-1f, 0x0p+0f, 0x0p+0f, 0x1.6a09e8p-1f};
inline constexpr KickVector kKick{-0x1.7b66a8p+3f, 0x1.5ep+9f};
// The solo mode's wind resistance; no wind reaches the ball.
inline constexpr float kResistance = 0.5f;
inline constexpr Vec3 kCrossing{-0x1.fdea46p-2f, 0x1.839fb8p+2f, 0x1.785204p+5f};
inline constexpr bool kGood = true;

// A kick in the wind: the season match of the bot test ("AWindyKick..."):
// the app's seed 9, mode -1 (the first week of a new season, whose draws
// come before the match's seed), a bot of skill 1 and the wind's default
// tune, from a fresh app. Its fifth kick, 700 rule steps after the set-up
// step, meets a side wind of about 186 (the wind after 700 steps of seed
// -775);
// the resistance is the match's side's (the kicker's stat).
namespace windy {
inline constexpr std::uint64_t kAppSeed = 9;
inline constexpr int kKickIndex = 4;
inline constexpr int kSeed = -775;
inline constexpr std::uint64_t kStep = 700;
inline constexpr Vec3 kTee{-0x1.2918cep-2f, -0x1.6147aep-1f, 0x1.2984ecp+4f};
inline constexpr Quat kTeeRotation{0x1.6a09e8p-1f, 0x0p+0f, 0x0p+0f, 0x1.6a09e8p-1f};
inline constexpr KickVector kKick{-0x1.3d4a38p+6f, 0x1.5d8ebcp+9f};
inline constexpr float kResistance = 0x1.fc9eecp-1f;
inline constexpr float kTune = 0x1.666666p-1f;
inline constexpr Vec3 kCrossing{-0x1.372beep+0f, 0x1.b34786p+2f, 0x1.7bbf36p+5f};
inline constexpr bool kGood = true;
}  // namespace windy

}  // namespace kv::pinned
