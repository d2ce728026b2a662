/*
 * Forwards static ray queries to the current world's physics system, looked up afresh on each
 * call, and reports no hit when there is none.
 */
#include "engine/physics/Physics.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsSystem.hpp"

namespace engine {
namespace {
// No world or no collider ever enabled in it: nothing to hit.
const PhysicsSystem* CurrentPhysics() {
  World* world = World::Current();
  return world ? world->FindSystem<PhysicsSystem>() : nullptr;
}
}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, int32_t layerMask,
                      QueryTriggers triggers) {
  const PhysicsSystem* physics = CurrentPhysics();
  // On a miss `hit` keeps its old contents, as the system writes it only on success.
  return physics && physics->Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

int32_t Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                            int32_t layerMask, QueryTriggers triggers) {
  // Cleared before the lookup, because the system only appends and may not be there at all.
  hits.clear();
  const PhysicsSystem* physics = CurrentPhysics();
  return physics ? physics->RaycastAll(origin, direction, maxDistance, hits, layerMask, triggers) : 0;
}

}  // namespace engine
