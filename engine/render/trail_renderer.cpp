/*
 * Keeps a time-limited queue of the positions a node has passed through, oldest at the front.
 */
#include "engine/render/trail_renderer.h"

#include "engine/node.h"

namespace kv {

void TrailRenderer::OnLateUpdate() {
  double now = Time();
  if (time <= 0) {
    points_.clear();
    return;
  }
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  Vec3 at = GetNode().Position();
  // A resting node's last point expires too; the empty queue then takes a fresh one.
  if (points_.empty() || Distance(points_.back().position, at) >= minVertexDistance) {
    points_.push_back({at, now});
  }
}

}  // namespace kv
