#pragma once
// Whether a transform and every one above it sit at the origin unturned and unscaled
// (the bits of zero, the identity rotation and one). Through such a level a finite
// point comes out as itself plus zero (a zero of either sign leaves as +0, every other
// value unchanged), so through the whole chain TransformPoint gives exactly point + 0
// without walking it. The answer is kept for the transform and change count it was
// worked out at, read after a fresh world-pose query: from then on any change to the
// transform or one above it grows the count.
#include <cmath>
#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace PLGameplay {

class OriginChain {
 public:
  bool Holds(const engine::Transform& transform) const {
    // A fresh world pose first: from then on every change to this transform or one
    // above it grows the change count.
    (void)transform.position();
    if (of_ == transform.Handle() && count_ == transform.changeCount()) return holds_;
    return WorkOut(transform);
  }
  // transform.TransformPoint(local), taking the shortcut while the chain holds.
  // Non-finite points (0 * inf) take the walk.
  engine::Vec3 TransformPoint(const engine::Transform& transform, engine::Vec3 local) const {
    if (Holds(transform) && std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z))
      return local + engine::Vec3::Zero();
    return transform.TransformPoint(local);
  }

 private:
  bool WorkOut(const engine::Transform& transform) const;

  mutable engine::ObjectHandle of_{};
  mutable uint64_t count_ = 0;
  mutable bool holds_ = false;
};

}  // namespace PLGameplay
