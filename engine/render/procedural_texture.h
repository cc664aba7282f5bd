// Pictures made in code, so the game ships no art files: stripes for the
// field, checks, a soft round dot for particles, a ball's laces.
#pragma once

#include "engine/image.h"

namespace kv {

// `count` bands of alternating colours across the width (vertical bands)
// or down the height.
ImageRef MakeStripes(int width, int height, Color a, Color b, int count, bool acrossWidth = true);
// Squares of `cell` pixels in two colours.
ImageRef MakeChecker(int width, int height, int cell, Color a, Color b);
// A white dot fading to transparent at its rim: the default particle.
ImageRef MakeSoftDot(int size);
// A thin white ring on clear, `width` (0..1) of the radius thick: ripples.
ImageRef MakeRing(int size, float width);
// Leather with a white seam and laces down the middle (u = 0.5), for a
// kicking ball whose texture wraps around it.
ImageRef MakeBallTexture(int width, int height, Color leather, Color laces);

}  // namespace kv
