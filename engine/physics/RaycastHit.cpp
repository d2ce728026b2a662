/*
 * Follows the collider handle to its transform, or gives null when empty.
 */
#include "engine/physics/RaycastHit.hpp"

namespace engine {

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? c->transform() : nullptr;
}

}  // namespace engine
