// --frame-time and --frame-jitter of the headless program: the frame times
// it runs at. Whatever they are, a match decides by its fixed steps and comes
// out the same; they show that it does, and how the game behaves on a slow or
// uneven device.
#pragma once

namespace kv {

class RandomStream;

struct FrameTiming {
  float frameTime = 1.0f / 60.0f;
  // Each frame lasts frameTime × (1 + jitter × u), u uniform in [-1, 1].
  float jitter = 0;
};

// Frame times from 1 ms to a quarter of a second (more than that, and the
// steps a frame owes are capped: engine/clock.h).
inline constexpr double kMinFrameTime = 0.001;
inline constexpr double kMaxFrameTime = 0.25;
// Below 1, so no frame is of length 0 or less.
inline constexpr double kMaxFrameJitter = 0.9;

// The next frame's time, drawn from `cosmetic` when there is jitter (the
// stream nothing of a match's outcome draws from).
float NextFrameTime(const FrameTiming& timing, RandomStream& cosmetic);

}  // namespace kv
