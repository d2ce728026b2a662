#pragma once
// Whether a transform and every one above it sit at the origin unturned and unscaled
// (the bits of zero, the identity rotation and one). Through such a level a finite
// point comes out as itself plus zero (a zero of either sign leaves as +0, every other
// value unchanged), so through the whole chain TransformPoint gives exactly point + 0
// without walking it. The way back (InverseTransformPoint) is one level's own
// arithmetic on those constants: every level of such a chain is the same map, and that
// map applied again gives what it gave once (what it does to a component depends only
// on which components are zero and on their signs, and the test goes through every such
// case at several depths). The answer is kept for the transform and change count it
// was worked out at, read after a fresh world-pose query: from then on any change to
// the transform or one above it grows the count, and no level owes a pose.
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
  // transform.InverseTransformPoint(world), the same way (finite points only).
  engine::Vec3 InverseTransformPoint(const engine::Transform& transform, engine::Vec3 world) const {
    if (!Holds(transform) || !std::isfinite(world.x) || !std::isfinite(world.y) || !std::isfinite(world.z))
      return transform.InverseTransformPoint(world);
    return BackThroughLevelAtOrigin(world);
  }

 private:
  bool WorkOut(const engine::Transform& transform) const;
  // Transform::InverseTransformPoint's step at one level, with that level's position
  // zero, rotation the identity and scale one (a division by a scale of 1 is x / 1).
  static engine::Vec3 BackThroughLevelAtOrigin(engine::Vec3 point) {
    const engine::Vec3 rotated = engine::Quat::Identity().Inverse() * (point - engine::Vec3::Zero());
    return {rotated.x / 1.0f, rotated.y / 1.0f, rotated.z / 1.0f};
  }

  mutable engine::ObjectHandle of_{};
  mutable uint64_t count_ = 0;
  mutable bool holds_ = false;
};

}  // namespace PLGameplay
