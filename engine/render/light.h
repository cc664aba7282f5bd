// A directional light: it shines along its node's forward (+z), from
// infinitely far away, on every lit material. The renderer uses the first
// active, enabled light in scene order; the ambient light is a scene-wide
// setting (RenderSettings).
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace kv {

class Light : public Component {
 public:
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1;
};

}  // namespace kv
