// A colour gradient over 0..1 made of colour keys and alpha keys, kept
// apart as in the particle editor the game's content was made with: the
// colour comes from the colour keys and the opacity from the alpha keys.
#pragma once

#include <vector>

#include "engine/math.h"

namespace kv {

struct GradientColorKey {
  // rgb are used; alpha comes from the alpha keys.
  Color color;
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

struct Gradient {
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;

  // The colour at t (clamped to 0..1): linear between the neighbouring
  // keys, the first key's value before it and the last key's after it. No
  // colour keys: white; no alpha keys: opaque. Keys may be in any order.
  Color Evaluate(float t) const;
};

}  // namespace kv
