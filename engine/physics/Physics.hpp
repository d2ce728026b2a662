#pragma once
// Scene queries against the current world's 3D colliders. A collider is seen while it
// is enabled and its object is active; 2D colliders are never seen. A ray that starts
// inside (or on the surface of) a collider does not hit that collider, so a body can
// look out from within its own volume. Triggers are hit like solids unless the query
// passes QueryTriggers::Ignore: bodies that carry only a trigger volume stay visible.
// The direction need not be normalised; distances are in world units.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/RaycastHit.hpp"

namespace engine {

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Layer masks select objects by `SceneObject::layer()` (bit 1 << layer).
  static constexpr int32_t kAllLayers = -1;

  // The nearest hit within maxDistance (which may be kInfinity); `hit` may be null.
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr,
                      int32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // Every hit within maxDistance, nearest first, into `hits` (cleared first); returns the count.
  static int32_t RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                            int32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
};

}  // namespace engine
