// The versus screen's picture of a kicker's ball: the ball seen from the
// side, its leather and trim taken from the ball's own surface (u round the
// ball, v from tip to tip), shaded round, with its laces on top. Painted
// when first drawn.
#pragma once

#include "engine/image.h"

namespace kv {

ImageRef VersusBallPicture(const ImageRef& surface);

}  // namespace kv
