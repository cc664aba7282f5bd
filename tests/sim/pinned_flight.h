// A kick the scene's match played: the solo match of the bot test
// (tests/match/bot_test.cpp, "ItsPredictionIsTheScenesFlight": seed 1, mode
// -2, a bot of skill 1, the wind's tune at 0), its ball as it stood on the
// tee, its kick vector, and where the scene's judging saw it cross the line.
// The scene's test checks that the match still plays this kick so; the
// simulation's test checks that the flight predictor alone gives the same.
// Hexadecimal floats: the numbers are the bits.
#pragma once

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

}  // namespace kv::pinned
