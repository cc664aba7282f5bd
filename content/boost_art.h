// The boosts' pictures, painted when they are first drawn: a badge per
// boost and the cross shown on a boost the opponent used. The match's boost scene (match/boost_scene.cpp)
// puts them on its HUD.
#pragma once

#include "engine/image.h"
#include "engine/math.h"

namespace kv {

// The sign a badge carries: wind lines struck through, an arrow up, a flame.
enum class BoostSign { NoWind, Power, Flame };

// A round badge in `colour` (darkened a little) with a white rim and the
// sign in white, 64 pixels square.
ImageRef PaintBoostBadge(BoostSign sign, Color colour);

// Two white strokes corner to corner; the element's colour tints it.
ImageRef PaintBoostCross();

}  // namespace kv
