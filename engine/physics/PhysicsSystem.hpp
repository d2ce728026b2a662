#pragma once
// The world's physics service. In the physics stage of every frame it finds the trigger
// contacts that began since the last step and tells both objects; between steps it
// answers ray queries.
//
// Contacts: two enabled colliders on active, different objects make a contact while
// they overlap, if at least one of them is a trigger; no rigidbody is needed. 3D
// colliders meet 3D ones, 2D meet 2D. When a contact begins, every enabled behaviour of
// each object gets OnTriggerEnter (OnTriggerEnter2D) with the other object's collider,
// first the object whose collider registered first. It fires once per overlap start: a
// pair that separates and meets again fires again, and so does a collider enabled again
// (or an object activated again) while overlapping. Solid-solid pairs make no events.
//
// The step first collects every contact that began, then calls the hooks, so hooks may
// move, disable or destroy anything; before each call both colliders are checked again
// and a pair whose collider has gone or been disabled is skipped.
//
// Rays look the 3D colliders up in a grid of their bounding spheres (RayGrid). The
// system watches the transforms of its colliders, so a query places again only the
// colliders that moved since the last one (and all of them after a shape edit). The
// step brings the grid up to date the same way and meets the 3D triggers with the
// others by the bounds kept there.
#include <cstdint>
#include <vector>

#include "engine/core/TransformWatch.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/ColliderList.hpp"
#include "engine/physics/ContactSet.hpp"
#include "engine/physics/RayGrid.hpp"
#include "engine/physics/RayIntersect.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {

class PhysicsSystem : public WorldSystem {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Collider2D& collider) { colliders2D_.Add(collider, ++lastSerial_); }
  void Unregister(Collider2D& collider) { colliders2D_.Remove(collider); }

  // One physics stage: contact detection, then the begin hooks.
  void Step();

  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, int32_t layerMask,
               QueryTriggers triggers) const;
  // Appends the hits, nearest first, and returns how many there were.
  int32_t RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                     int32_t layerMask, QueryTriggers triggers) const;

  // Pairs overlapping as of the last step (3D and 2D).
  std::size_t ContactCount() const { return contacts_.size(); }

 private:
  // A 2D collider as the step sees it: its world shape and a bounding circle for quick
  // rejection.
  struct Body2D {
    ObjectHandle collider;
    const SceneObject* owner;
    Shape2D shape;
    Vec2 boundCenter;
    float boundRadius;
    uint64_t serial;
    bool trigger;
  };

  // What rays look at first for each 3D collider: its bounding sphere as last placed
  // in the grid (false `placed`: not in the grid, as it took no part when last looked at).
  struct RayBody {
    bool placed = false;
    // The shape is a sphere, so the bound is the shape itself.
    bool boundIsShape = false;
    SphereShape bound;
  };
  // The best hit of a query so far.
  struct RayBest {
    Collider* collider = nullptr;
    uint32_t order = 0;  // place in registration order
    RayShapeHit hit;
    bool normalOwed = false;  // a sphere's: worked out from its kept bound at the end
  };

  struct Begin {
    ObjectHandle first;
    ObjectHandle second;
    bool planar;  // a 2D pair
    uint32_t firstIndex;  // the pair's places in registration order (slots, or among the 2D bodies)
    uint32_t secondIndex;
  };

  void FindBegins3D();
  // Knows the registered triggers again if one registered, left or changed its flag.
  void KnowTriggers();
  void Gather2D();
  void FindBegins2D();
  // Puts the begins from `first` on in the order a walk over all pairs, earlier first, finds them.
  void SortBegins(std::size_t first);
  void DispatchBegins();
  template <class C>
  void Tell(ObjectHandle receiver, ObjectHandle other);

  // Brings the grid up to date with the colliders that moved, or all after a shape edit.
  void SyncRayGrid() const;
  void PlaceForRays(uint32_t slot) const;
  // The same for the collider in `slot` already looked up: null if it takes no part.
  void PlaceForRays(uint32_t slot, Collider* c) const;
  // Tests the collider in `slot` exactly if its bound may be reached before `best`.
  void TestForRay(uint32_t slot, Vec3 origin, Vec3 dir, int32_t layerMask, QueryTriggers triggers, RayBest& best,
                  float& limit) const;

  mutable ColliderList<Collider, RayBody> colliders_;
  ColliderList<Collider2D> colliders2D_;
  uint64_t lastSerial_ = 0;
  ContactSet contacts_;
  // Reused every step so steady play does not allocate.
  std::vector<Body2D> bodies2D_;
  std::vector<Begin> begins_;
  std::vector<ObjectHandle> receivers_;
  mutable TransformWatch moved_;
  mutable RayGrid rayGrid_;
  // Registered colliders left out of the grid because they took no part when placed:
  // asked again at every query, as they may take part again without moving.
  mutable std::vector<uint32_t> unplaced_;
  mutable uint64_t shapeEditsSeen_ = 0;
  // The slots of the registered 3D triggers, in order, while `triggersKnown_` (until a
  // trigger registers, a flag changes or the slots are compacted; a slot emptied by a
  // removal reads as no collider).
  std::vector<uint32_t> triggers_;
  bool triggersKnown_ = false;
  uint64_t triggerEditsSeen_ = 0;
};

}  // namespace engine
