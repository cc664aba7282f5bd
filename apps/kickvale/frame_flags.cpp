#include "apps/kickvale/frame_flags.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "engine/text.h"

namespace kv {

namespace {

std::optional<double> Finite(std::string_view text) {
  std::optional<double> value = ParseDouble(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<float> ParseFrameTime(std::string_view text, std::string* error) {
  std::optional<double> value = Finite(text);
  if (!value || *value < kMinFrameTime || *value > kMaxFrameTime) {
    if (error) {
      *error = "--frame-time expects seconds from 0.001 to 0.25 (such as 0.0166667), not '" + std::string(text) + "'";
    }
    return std::nullopt;
  }
  return static_cast<float>(*value);
}

std::optional<float> ParseFrameJitter(std::string_view text, std::string* error) {
  std::optional<double> value = Finite(text);
  if (!value || *value < 0 || *value > kMaxFrameJitter) {
    if (error) {
      *error = "--frame-jitter expects a fraction from 0 to 0.9 (such as 0.5), not '" + std::string(text) + "'";
    }
    return std::nullopt;
  }
  return static_cast<float>(*value);
}

float NextFrameTime(const FrameTiming& timing, RandomStream& cosmetic) {
  if (timing.jitter <= 0) return timing.frameTime;
  float u = cosmetic.Range(-1.0f, 1.0f);
  return std::max(timing.frameTime * (1 + timing.jitter * u), static_cast<float>(kMinFrameTime) / 2);
}

}  // namespace kv
