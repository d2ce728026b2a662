#include "engine/draw/ViewFrustum.hpp"

#include <cmath>

namespace engine {

ViewFrustum::ViewFrustum(const Mat4& m) {
  // Row i of the matrix (m is stored by columns).
  const auto row = [&m](int i) { return Vec4{m.m[0][i], m.m[1][i], m.m[2][i], m.m[3][i]}; };
  const auto plus = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
  const Vec4 w = row(3);
  // -w <= x, y, z <= w: for each of x, y, z the planes w + it >= 0 and w - it >= 0.
  for (int i = 0; i < 3; ++i) {
    planes_[2 * i] = plus(w, row(i), 1);
    planes_[2 * i + 1] = plus(w, row(i), -1);
  }
}

bool ViewFrustum::Overlaps(const Bounds& box) const {
  const Vec3 c = box.center, e = box.extents;
  for (const Vec4& p : planes_) {
    // The box's corner furthest along the plane's normal.
    const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w + reach < 0) return false;
  }
  return true;
}

}  // namespace engine
