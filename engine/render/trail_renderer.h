// A trail behind a moving node: the points it passed through in the last
// `time` seconds of game time, drawn as a camera-facing ribbon that narrows
// and fades from the node back to the oldest point. A length of 0 s shows
// no trail (the game sets it so while a ball rests on its tee).
#pragma once

#include <deque>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/render/material.h"

namespace kv {

class TrailRenderer : public Behaviour {
 public:
  struct Point {
    Vec3 position;
    double time = 0;
  };

  // Seconds a point stays on the trail.
  float time = 0.5f;
  float startWidth = 0.2f;  // at the node
  float endWidth = 0;       // at the oldest point
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  // A new point is recorded once the node has moved this far.
  float minVertexDistance = 0.05f;
  // Null: the colours alone, alpha-blended.
  MaterialRef material;

  void Clear() { points_.clear(); }
  // Oldest first; the renderer adds the node's position as the newest.
  const std::deque<Point>& Points() const { return points_; }

  // Records the node's position and forgets points older than `time`.
  void OnLateUpdate() override;

 private:
  std::deque<Point> points_;
};

}  // namespace kv
