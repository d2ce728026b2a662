#pragma once
// What a ray query found. The collider is a handle: it reads empty once the collider is
// destroyed, so a kept hit never dangles.
#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Collider.hpp"

namespace engine {

class Transform;

// Triggers are solid to queries unless a query asks otherwise.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
  Ref<Collider> collider;
  float distance = 0;  // world units from the ray origin
  Vec3 point;          // world position where the ray enters the collider
  Vec3 normal;         // outward surface normal there

  // The hit collider's transform, or null once it is gone.
  Transform* transform() const;
};

}  // namespace engine
