// How well the simulated kicker's lean answers the wind in a scene: where
// its kick crosses the goal line in the strongest side wind, against where
// the same kick crosses in calm air. The lean grows with the distance by a
// fixed law while the wind's push depends on the ball's mass, drag and
// flight time, so this shows what a choice of settings does to the
// simulated opponent.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/physics.h"

namespace kv::balance {

struct LeanOffset {
  int yards = 0;
  // Crossing x in the strongest wind minus in calm air, with the lean, and
  // the same without it (what the wind alone does).
  float leaning = 0, unleaning = 0;
};

// The kicker's error drawn as 0 and its wind resistance at the simulated
// opponent's default (0.5), the wind tuned as the game registers it.
std::vector<LeanOffset> LeanOffsets(const BodySettings& ball, Vec3 gravity, const std::vector<int>& yards);

}  // namespace kv::balance
