// Scene-wide render settings, owned by the Engine: the ambient light every
// lit material receives, and the sky drawn behind everything. The game
// swaps the sky (a rain sky) by setting another material.
#pragma once

#include <memory>

#include "engine/math.h"

namespace kv {

struct Material;

struct RenderSettings {
  Color ambientLight{0.2f, 0.2f, 0.2f, 1};
  // A material with the Sky shader; null: the camera's background colour.
  std::shared_ptr<Material> sky;
};

}  // namespace kv
