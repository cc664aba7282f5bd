// 4×4 matrices for the renderer and for anything that projects points
// (the camera's world-to-screen mapping).
//
// Column-major, as the GPU takes them: element (row, col) is m[col * 4 + row],
// and a point is a column on the right (M * p). Views follow the game's
// left-handed axes (x right, y up, z forward); projections map the camera's
// forward to depth in OpenGL's clip space (-1 near, +1 far).
#pragma once

#include <array>

#include "engine/math.h"

namespace kv {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(Vec3 t);
  static Mat4 Rotation(Quat q);
  static Mat4 Scaling(Vec3 s);
  // Translation * Rotation * Scaling: a node's local transform.
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s);
  // A perspective projection looking along +z with a vertical field of view.
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
  // Maps the box [left, right] × [bottom, top] × [nearClip, farClip] to clip space.
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearClip,
                           float farClip);

  float At(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float& At(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  // The point through the full matrix, divided by w.
  Vec3 TransformPoint(Vec3 p) const;
  // The direction through the upper 3×3 part (no translation).
  Vec3 TransformDirection(Vec3 d) const;
  Mat4 Transposed() const;
  // The inverse; a singular matrix gives the identity.
  Mat4 Inverse() const;
};

}  // namespace kv
