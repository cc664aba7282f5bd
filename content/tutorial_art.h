// The first-launch lesson's pictures, painted when they are first drawn:
// the hand that shows a touch (a pointing glove, its fingertip at the top
// of the picture's middle) and the lesson box's picture of a swipe.
#pragma once

#include "engine/image.h"

namespace kv {

// A white glove pointing up with a dark rim and a soft shadow, 96 × 120
// pixels; its fingertip is at (0.42, 0.06) of the picture.
ImageRef PaintTutorialHand();

// An arrow sweeping up from a dot, the lesson box's sign of a swipe,
// 96 pixels square.
ImageRef PaintSwipeSign();

}  // namespace kv
