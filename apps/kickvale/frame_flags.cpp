/*
 * Scales the base frame time by one random draw, or returns it without drawing when jitter isn't
 * positive.
 */
#include "apps/kickvale/frame_flags.h"

#include <algorithm>

#include "engine/random.h"

namespace kv {

float NextFrameTime(const FrameTiming& timing, RandomStream& cosmetic) {
  if (timing.jitter <= 0) return timing.frameTime;
  float u = cosmetic.Range(-1.0f, 1.0f);
  return std::max(timing.frameTime * (1 + timing.jitter * u), static_cast<float>(kMinFrameTime) / 2);
}

}  // namespace kv
