// The stadium round the field, drawn in code for a night game: a bowl of
// two tiers of seats full of people (a painted crowd, lit unevenly as
// floodlights light it, with camera flashes going off), glowing LED
// boards along the front of the stands and the fascia between the tiers,
// a roof with lights along its edge, floodlight towers in the far corners,
// a big screen over the end stand, and the night skies.
//
// World space, the ground at plan.groundY. Each part is one mesh with one
// material, so the whole stadium is a handful of draws.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kv {

struct StadiumPlan {
  float groundY = 0;
  // The bowl's front edge: a rounded rectangle round the field.
  float innerHalfWidth = 31;
  float innerNearZ = -62, innerFarZ = 58;
  float cornerRadius = 12;
  // The team colours the crowd wears.
  Color home{0.08f, 0.16f, 0.42f, 1}, homeTrim{0.98f, 0.76f, 0.12f, 1}, away{0.78f, 0.12f, 0.12f, 1};
  const char* word = "KICKVALE";
};

struct StadiumPart {
  MeshRef mesh;
  MaterialRef material;
};

struct StadiumArt {
  std::vector<StadiumPart> parts;
  // The floodlights' heads, for whatever shines with them.
  std::vector<Vec3> floodlights;
  // Skies: a clear night and an overcast, rainy one, and the dome over the
  // bowl's rim they are seen through (closed all round, so no pixel is
  // left unfilled).
  MaterialRef sky, rainSky;
  MeshRef dome;
  // The colour far things fade into (the haze under the lights).
  Color haze;
};

StadiumArt MakeStadiumArt(const StadiumPlan& plan);

}  // namespace kv
