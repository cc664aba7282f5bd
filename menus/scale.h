// How big the screen is against the 480 x 320 landscape reference, and which
// picture density and quality level that calls for.
//
// A landscape screen wider than 3:2 is measured by its height (the sides get
// the extra room), any other by its width; a portrait app swaps the two.
// The scale picks the picture suffix: up to 1 the plain pictures, up to 2
// "@2x", above that "@2x~ipad"; SuffixInteger is the matching density (1, 2
// or 4). Quality is 1 on a reference-sized screen and 5 on anything larger.
#pragma once

#include <string>

namespace kv {

struct ScreenScale {
  float scale = 1;
  std::string suffix;
  int suffixInteger = 1;
  int quality = 1;
};

// A screen without a width or height counts as the reference.
ScreenScale GetScale(int width, int height, bool portrait = false);

}  // namespace kv
