// The league's teams and regions, and their flags.
//
// Sixteen teams in four divisions of four; division d is the region d
// (0 WEST, 1 NORTH, 2 EAST, 3 SOUTH) of the online board too. A team's
// name doubles as its flag's name: the flag of team t is the image
// resource "Countries/" + name, a region's is "Countries/" + the region's
// name. The flags are painted in code (engine/render/painter.h), each a
// design of its own after its name: the west's fire and sunsets, the
// north's crosses and ice, the east's dawn and jade, the south's sea and
// sand; any other name gets stripes in colours picked from it.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/image.h"

namespace kv {

inline constexpr std::array<std::string_view, 4> kSssnDivisions = {"WEST", "NORTH", "EAST", "SOUTH"};
inline constexpr std::array<std::string_view, 16> kTeamNames = {
    "Calderon",  "Marrowick", "Sunhollow", "Westmere",   // WEST
    "Frostholm", "Norvik",    "Pinecrest", "Ironvale",   // NORTH
    "Ambergate", "Easterly",  "Jadeport",  "Saffrine",   // EAST
    "Coralis",   "Duneford",  "Palmera",   "Southwick",  // SOUTH
};

// A flag of that name, 128 × 80 pixels, the same for the same name.
ImageRef DrawFlag(std::string_view name);

// The image resources under "Countries/": every team's and region's flag,
// drawn when the scene starts (Game.Countries and Game.Regions).
class FlagImages {
 public:
  FlagImages();
  // "Countries/" + name, or null for a name that is no team or region.
  ImageRef Get(std::string_view path) const;
  ImageRef Team(int team) const;
  // A region 0..3; null outside.
  ImageRef Region(int region) const;

 private:
  std::map<std::string, ImageRef, std::less<>> images_;
};

}  // namespace kv
