#pragma once
// The space a view sees, as the six planes of its view-projection matrix (OpenGL
// clip space), for skipping what lies wholly outside it.
#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class ViewFrustum {
 public:
  explicit ViewFrustum(const Mat4& viewProjection);

  // False only when the box lies wholly outside one of the planes (a box near a
  // corner may be kept though it is not seen: that costs a draw, never a hole).
  bool Overlaps(const Bounds& box) const;

 private:
  // a x + b y + c z + d >= 0 inside.
  Vec4 planes_[6];
};

}  // namespace engine
