/*
 * Evaluates colour and opacity separately through one search that scans all the keys, so they need
 * no sorting.
 */
#include "engine/render/gradient.h"

namespace kv {

namespace {

// Value at t between the keys with the nearest times below and above it.
template <class Key, class Get>
auto Sample(const std::vector<Key>& keys, float t, Get get) {
  const Key* below = nullptr;
  const Key* above = nullptr;
  for (const Key& k : keys) {
    // With several keys at one time, the last of them wins below and the first above, which gives
    // a hard step there.
    if (k.time <= t && (!below || k.time >= below->time)) below = &k;
    if (k.time >= t && (!above || k.time < above->time)) above = &k;
  }
  if (!below) return get(*above);
  // Covers t past the last key or exactly on one, and avoids dividing by zero.
  if (!above || above->time <= below->time) return get(*below);
  // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
  float f = (t - below->time) / (above->time - below->time);
  auto a = get(*below), b = get(*above);
  return a + (b - a) * f;
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  t = Clamp01(t);
  Color out{1, 1, 1, 1};
  if (!colorKeys.empty()) {
    Vec3 rgb = Sample(colorKeys, t, [](const GradientColorKey& k) { return Vec3{k.color.r, k.color.g, k.color.b}; });
    out.r = rgb.x;
    out.g = rgb.y;
    out.b = rgb.z;
  }
  if (!alphaKeys.empty()) out.a = Sample(alphaKeys, t, [](const GradientAlphaKey& k) { return k.alpha; });
  return out;
}

}  // namespace kv
