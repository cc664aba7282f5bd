// Scene-wide render settings, owned by the Engine: the ambient light every
// lit material receives, the fog lit things fade into with distance, and
// the sky drawn behind everything. The game swaps the sky (a rain sky) by
// setting another material.
#pragma once

#include <memory>

#include "engine/math.h"

namespace kv {

struct Material;

struct RenderSettings {
  Color ambientLight{0.2f, 0.2f, 0.2f, 1};
  // Lit things at distance d keep exp(-fogDensity × d) of their colour and
  // take the rest from fogColor; 0 is no fog.
  Color fogColor{0, 0, 0, 1};
  float fogDensity = 0;
  // A material with the Sky shader; null: the camera's background colour.
  std::shared_ptr<Material> sky;
};

}  // namespace kv
