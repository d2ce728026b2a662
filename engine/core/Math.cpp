/*
 * Converts rotations between quaternions, Euler angles and look directions, blends and compares
 * them, and builds, multiplies, applies and inverts 4x4 matrices. Matrices act on column vectors,
 * so in a * b the right factor applies first. The quaternion formulas expect unit length. No state
 * is kept between calls.
 */
#include "engine/core/Math.hpp"

namespace engine {

namespace {
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // Needed for tiny negatives: -1e-6 + 360 rounds to exactly 360 in float and must become 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
  // Inverse of Y * X * Z composition.
  float sinX = 2.0f * (w * x - y * z);
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinX) > 0.9999f) {
    // Gimbal lock: fold the Z rotation into Y.
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
    ey = -ey;
    ez = 0;
    if (sinX < 0) ey = -ey;
  } else {
    ex = std::asin(sinX) * kRad2Deg;
    // Both arguments carry the factor cos(ex), which cancels in atan2; near 90 degrees of pitch it
    // vanishes, hence the branch above.
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
  }
  return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0) return Identity();
  Vec3 r = Vec3::Cross(up, f);
  if (r.SqrMagnitude() < 1e-12f) {
    // Forward parallel to up: pick any perpendicular right vector.
    r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
    r = Vec3::Cross(f, r);
  }
  r = r.Normalized();
  Vec3 u = Vec3::Cross(f, r);
  // Rotation matrix with columns r, u, f -> quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times the component it takes from the diagonal, chosen to stay
  // away from zero. A half turn about Y has trace -1 and m11 = 1, so s = 4 and y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping b takes the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Here sin(theta) is too small to divide by, so blend linearly and renormalise. This also keeps
  // acos in range.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::Angle(Quat a, Quat b) {
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // Angles under about 0.16 degrees read as exactly 0.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  Vec3 cx = q * Vec3{s.x, 0, 0};
  Vec3 cy = q * Vec3{0, s.y, 0};
  Vec3 cz = q * Vec3{0, 0, s.z};
  r.m[0][0] = cx.x; r.m[0][1] = cx.y; r.m[0][2] = cx.z; r.m[0][3] = 0;
  r.m[1][0] = cy.x; r.m[1][1] = cy.y; r.m[1][2] = cy.z; r.m[1][3] = 0;
  r.m[2][0] = cz.x; r.m[2][1] = cz.y; r.m[2][2] = cz.z; r.m[2][3] = 0;
  r.m[3][0] = t.x;  r.m[3][1] = t.y;  r.m[3][2] = t.z;  r.m[3][3] = 1;
  return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  // Left-handed view space (+Z forward) to OpenGL clip space.
  Mat4 r;
  float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  // A new Mat4 is the identity, but m[3][3] must be 0 for clip w to equal view z.
  for (auto& c : r.m) for (float& v : c) v = 0;
  r.m[0][0] = f / aspect;
  r.m[1][1] = f;
  // Depth after the divide runs from -1 at zNear to 1 at zFar: for planes 1 and 3 the terms are 2
  // and -3, giving -1/1 and 3/3.
  r.m[2][2] = (zFar + zNear) / (zFar - zNear);
  r.m[2][3] = 1.0f;
  r.m[3][2] = -2.0f * zFar * zNear / (zFar - zNear);
  return r;
}

Mat4 Mat4::Orthographic(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.m[0][0] = 2.0f / (rt - l);
  r.m[1][1] = 2.0f / (t - b);
  r.m[2][2] = 2.0f / (f - n);
  r.m[3][0] = -(rt + l) / (rt - l);
  r.m[3][1] = -(t + b) / (t - b);
  r.m[3][2] = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
      r.m[c][row] = s;
    }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
          m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
  // With w = 0 the point is returned undivided.
  float w = r.w != 0 ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  Vec4 r = *this * Vec4{v.x, v.y, v.z, 0.0f};
  return {r.x, r.y, r.z};
}

Mat4 Mat4::Inverse() const {
  // Gauss-Jordan elimination on a row-major copy.
  float a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m[c][r];
      a[r][c + 4] = (r == c) ? 1.0f : 0.0f;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // A singular matrix yields the identity, with no other sign of failure to the caller.
    if (std::fabs(a[pivot][col]) < 1e-12f) return Identity();
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[col][c], a[pivot][c]);
    float inv = 1.0f / a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // Saved first, because the loop overwrites a[r][col].
      float f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[c][r] = a[r][c + 4];
  return out;
}

}  // namespace engine
