/*
 * Builds transform and projection matrices, and multiplies, transposes and inverts them. A new
 * Mat4 starts as the identity, so the builders write just the elements that differ from it;
 * Perspective alone clears the array first. Inverse relies on the column-major order directly,
 * while the other element access goes through At. In a product the right-hand factor acts first,
 * and results are returned as new values, leaving the operands unchanged.
 */
#include "engine/render/matrix.h"

#include <cmath>

namespace kv {

Mat4 Mat4::Translation(Vec3 t) {
  Mat4 r;
  r.At(0, 3) = t.x;
  r.At(1, 3) = t.y;
  r.At(2, 3) = t.z;
  return r;
}

// Expects a unit quaternion; another length no longer gives a pure rotation. A quarter turn about
// y, (0, 0.7071, 0, 0.7071), gives At(0, 2) = 1 and At(2, 0) = -1, so +z turns to +x.
Mat4 Mat4::Rotation(Quat q) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat4 r;
  r.At(0, 0) = 1 - 2 * (y * y + z * z);
  r.At(0, 1) = 2 * (x * y - w * z);
  r.At(0, 2) = 2 * (x * z + w * y);
  r.At(1, 0) = 2 * (x * y + w * z);
  r.At(1, 1) = 1 - 2 * (x * x + z * z);
  r.At(1, 2) = 2 * (y * z - w * x);
  r.At(2, 0) = 2 * (x * z - w * y);
  r.At(2, 1) = 2 * (y * z + w * x);
  r.At(2, 2) = 1 - 2 * (x * x + y * y);
  return r;
}

Mat4 Mat4::Scaling(Vec3 s) {
  Mat4 r;
  r.At(0, 0) = s.x;
  r.At(1, 1) = s.y;
  r.At(2, 2) = s.z;
  return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r = Rotation(q);
  // Column i is where the node's axis i ends up, so scaling columns equals multiplying by Scaling
  // on the right, without full matrix products. Scaling rows instead would stretch along the
  // parent's axes.
  for (int row = 0; row < 3; ++row) {
    r.At(row, 0) *= s.x;
    r.At(row, 1) *= s.y;
    r.At(row, 2) *= s.z;
  }
  r.At(0, 3) = t.x;
  r.At(1, 3) = t.y;
  r.At(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
  // Cotangent of half the vertical angle: 90 degrees gives 1, so a point with y = z lands on the
  // top edge.
  float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
  Mat4 r;
  r.m.fill(0);
  r.At(0, 0) = f / aspect;
  r.At(1, 1) = f;
  // Left-handed: the view's +z is the depth, so w = z and no axis flips.
  r.At(2, 2) = (farClip + nearClip) / (farClip - nearClip);
  // With near 1 and far 3 the two depth terms are 2 and -3: z = 1 gives -1 / 1 = -1 and z = 3
  // gives 3 / 3 = 1. Equal clip distances would divide by zero.
  r.At(2, 3) = -2 * farClip * nearClip / (farClip - nearClip);
  r.At(3, 2) = 1;
  return r;
}

// The two bounds of each pair must differ, or a division by zero follows. With left 0 and right
// 800, x is scaled by 0.0025 and shifted by -1, so 0 goes to -1 and 800 to 1.
Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearClip,
                        float farClip) {
  Mat4 r;
  r.At(0, 0) = 2 / (right - left);
  r.At(1, 1) = 2 / (top - bottom);
  r.At(2, 2) = 2 / (farClip - nearClip);
  r.At(0, 3) = -(right + left) / (right - left);
  r.At(1, 3) = -(top + bottom) / (top - bottom);
  r.At(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, col);
      r.At(row, col) = sum;
    }
  }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
          At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
          At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  // Affine matrices give w = 1. Under Perspective w is the view depth, so a point in the camera's
  // plane comes back undivided, and one behind it has its signs flipped by the negative w.
  if (r.w == 0) return {r.x, r.y, r.z};
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// With w = 0 the translation column drops out. The length is not restored after scaling, so
// AppendMesh normalises the result itself.
Vec3 Mat4::TransformDirection(Vec3 d) const {
  Vec4 r = *this * Vec4{d.x, d.y, d.z, 0};
  return {r.x, r.y, r.z};
}

// AppendMesh transposes the inverse to carry normals: a stretch of 2 along x halves a normal's x,
// which keeps it perpendicular to the stretched surface.
Mat4 Mat4::Transposed() const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.At(row, col) = At(col, row);
  return r;
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion (the classic 4×4 inverse), on the column-major array.
  const auto& a = m;
  // Holds the cofactors already transposed (the adjugate), so that dividing by the determinant is
  // all that remains.
  std::array<float, 16> inv{};
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // The adjugate's first row times the matrix's first column gives the determinant, reusing four
  // cofactors.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The threshold is absolute, so a tiny but regular matrix counts as singular too: a uniform
  // scale of 1e-7 has determinant 1e-21 and yields the identity.
  if (std::fabs(det) < 1e-20f) return Identity();
  Mat4 r;
  for (std::size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace kv
