#include "engine/physics/PhysicsSystem.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Overlap.hpp"
#include "engine/physics/RayIntersect.hpp"

namespace engine {
namespace {

// The collider behind a handle if it still takes part: alive, enabled, on an active object.
template <class C>
C* Participant(ObjectHandle handle) {
  auto* collider = static_cast<C*>(ObjectRegistry::Resolve(handle));
  return collider && !collider->IsDestroyed() && collider->isActiveAndEnabled() ? collider : nullptr;
}

bool InLayerMask(const SceneObject& object, int32_t layerMask) {
  if (layerMask == -1) return true;
  int32_t layer = object.layer();
  return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

bool BoundsApart(Vec3 ca, float ra, Vec3 cb, float rb) { return (ca - cb).SqrMagnitude() > (ra + rb) * (ra + rb); }
bool BoundsApart(Vec2 ca, float ra, Vec2 cb, float rb) {
  Vec2 d = ca - cb;
  return Vec2::Dot(d, d) > (ra + rb) * (ra + rb);
}

// Whether the ray (unit direction) may reach the bounding sphere within `limit`, and
// the distance along the ray before which it cannot (`reach`). The bound is widened a
// little, so rounding here never drops a shape the exact test hits.
inline bool RayMayReach(const SphereShape& bound, Vec3 origin, Vec3 dir, float limit, float* reach) {
  const float radius = bound.radius * 1.001f + 1e-3f;
  const Vec3 toCenter = bound.center - origin;
  const float along = Vec3::Dot(toCenter, dir);
  *reach = along - radius;
  if (along < -radius || *reach > limit) return false;
  // Measured on the offset itself: a difference of squares loses the small gap far out.
  const Vec3 across = toCenter - dir * along;
  return !(across.SqrMagnitude() > radius * radius);
}

bool SameBits(const SphereShape& a, const SphereShape& b) {
  return engine::SameBits(a.center, b.center) && engine::SameBits(a.radius, b.radius);
}

void Deliver(Behaviour& receiver, Collider& other) { receiver.OnTriggerEnter(other); }
void Deliver(Behaviour& receiver, Collider2D& other) { receiver.OnTriggerEnter2D(other); }

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) {
  world.AddStageWork(FrameStage::Physics, [this] { Step(); });
}

void PhysicsSystem::Step() {
  if (colliders_.Compact()) {
    // Places in the list moved: the grid and the left-out list are made again from
    // the kept bounds.
    triggersKnown_ = false;
    rayGrid_.Clear();
    unplaced_.clear();
    for (uint32_t slot = 0; slot < colliders_.entries().size(); ++slot) {
      const RayBody& body = colliders_.extras()[slot];
      if (body.placed)
        rayGrid_.Place(slot, body.bound);
      else
        unplaced_.push_back(slot);
    }
  }
  colliders2D_.Compact();
  contacts_.BeginStep();
  begins_.clear();
  FindBegins3D();
  Gather2D();
  FindBegins2D();
  contacts_.EndStep();
  DispatchBegins();
}

// Every pair once in which at least one is a trigger, as the 2D step finds them, from
// the bounds the ray grid keeps: once it is up to date every collider that takes part
// is placed with the bound of its current shape, and the rest are not placed. So the
// bounds are tested before anything is asked of the colliders, and no collider is
// looked at that cannot meet a trigger.
void PhysicsSystem::FindBegins3D() {
  SyncRayGrid();
  KnowTriggers();
  const std::vector<Ref<Collider>>& entries = colliders_.entries();
  const std::vector<RayBody>& bodies = colliders_.extras();
  const auto count = static_cast<uint32_t>(entries.size());
  for (const uint32_t t : triggers_) {
    Collider* trigger = Participant<Collider>(entries[t].Handle());
    if (!trigger || !trigger->isTrigger() || !bodies[t].placed) continue;
    const SphereShape& near = bodies[t].bound;
    for (uint32_t j = 0; j < count; ++j) {
      if (j == t || !bodies[j].placed) continue;
      const bool triggerFirst = t < j;
      const uint32_t i = triggerFirst ? t : j, k = triggerFirst ? j : t;
      const SphereShape& far = bodies[j].bound;
      if (triggerFirst ? BoundsApart(near.center, near.radius, far.center, far.radius)
                       : BoundsApart(far.center, far.radius, near.center, near.radius))
        continue;
      Collider* other = Participant<Collider>(entries[j].Handle());
      // Two triggers meet from the earlier one.
      if (!other || (j < t && other->isTrigger())) continue;
      Collider& a = triggerFirst ? *trigger : *other;
      Collider& b = triggerFirst ? *other : *trigger;
      // Parts of one object do not touch themselves.
      if (a.sceneObject() == b.sceneObject()) continue;
      if (!Overlaps(a.placedShape().shape, b.placedShape().shape)) continue;
      if (contacts_.Touch(a.contactSerial_, b.contactSerial_)) begins_.push_back({a.Handle(), b.Handle(), false, i, k});
    }
  }
  SortBegins(0);
}

void PhysicsSystem::KnowTriggers() {
  if (triggersKnown_ && triggerEditsSeen_ == Collider::triggerEdits()) return;
  triggersKnown_ = true;
  triggerEditsSeen_ = Collider::triggerEdits();
  triggers_.clear();
  const std::vector<Ref<Collider>>& entries = colliders_.entries();
  for (uint32_t slot = 0; slot < entries.size(); ++slot)
    if (Collider* c = entries[slot].get(); c && c->isTrigger()) triggers_.push_back(slot);
}

void PhysicsSystem::Gather2D() {
  bodies2D_.clear();
  for (const Ref<Collider2D>& entry : colliders2D_.entries()) {
    Collider2D* c = Participant<Collider2D>(entry.Handle());
    if (!c) continue;
    Shape2D shape = c->WorldShape();
    CircleShape2D bound = BoundingCircle(shape);
    bodies2D_.push_back({c->Handle(), c->sceneObject(), shape, bound.center, bound.radius, c->contactSerial_,
                         c->isTrigger()});
  }
}

// Every pair once in which at least one is a trigger: each trigger against every
// other body (two triggers meet from the one gathered first). The begins come out in
// the order a walk over all pairs, earlier body first, would find them.
void PhysicsSystem::FindBegins2D() {
  const std::vector<Body2D>& bodies = bodies2D_;
  const std::size_t firstBegin = begins_.size();
  const std::size_t n = bodies.size();
  for (std::size_t t = 0; t < n; ++t) {
    if (!bodies[t].trigger) continue;
    for (std::size_t j = 0; j < n; ++j) {
      if (j == t || (j < t && bodies[j].trigger)) continue;
      const std::size_t i = std::min(t, j), k = std::max(t, j);
      const Body2D& a = bodies[i];
      const Body2D& b = bodies[k];
      // Parts of one object do not touch themselves.
      if (a.owner == b.owner) continue;
      if (BoundsApart(a.boundCenter, a.boundRadius, b.boundCenter, b.boundRadius)) continue;
      if (!Overlaps(a.shape, b.shape)) continue;
      if (contacts_.Touch(a.serial, b.serial))
        begins_.push_back({a.collider, b.collider, true, static_cast<uint32_t>(i), static_cast<uint32_t>(k)});
    }
  }
  SortBegins(firstBegin);
}

void PhysicsSystem::SortBegins(std::size_t first) {
  auto inPairOrder = [](const Begin& x, const Begin& y) {
    return x.firstIndex != y.firstIndex ? x.firstIndex < y.firstIndex : x.secondIndex < y.secondIndex;
  };
  std::sort(begins_.begin() + static_cast<std::ptrdiff_t>(first), begins_.end(), inPairOrder);
}

void PhysicsSystem::DispatchBegins() {
  // Hooks may enable colliders (growing nothing here) or run queries; begins_ itself
  // is only rebuilt by the next step.
  for (std::size_t i = 0; i < begins_.size(); ++i) {
    Begin begin = begins_[i];
    if (begin.planar) {
      Tell<Collider2D>(begin.first, begin.second);
      Tell<Collider2D>(begin.second, begin.first);
    } else {
      Tell<Collider>(begin.first, begin.second);
      Tell<Collider>(begin.second, begin.first);
    }
  }
}

template <class C>
void PhysicsSystem::Tell(ObjectHandle receiver, ObjectHandle other) {
  C* self = Participant<C>(receiver);
  if (!self || !Participant<C>(other)) return;
  // Snapshot the behaviours: a hook may add or remove components on this object.
  const std::size_t start = receivers_.size();
  for (const auto& component : self->sceneObject()->components())
    if (auto* b = dynamic_cast<Behaviour*>(component.get())) receivers_.push_back(b->Handle());
  for (std::size_t i = start; i < receivers_.size(); ++i) {
    C* otherCollider = Participant<C>(other);
    if (!otherCollider || !Participant<C>(receiver)) break;
    auto* b = static_cast<Behaviour*>(ObjectRegistry::Resolve(receivers_[i]));
    if (b && !b->IsDestroyed() && b->isActiveAndEnabled()) Deliver(*b, *otherCollider);
  }
  receivers_.resize(start);
}

// ---- queries -------------------------------------------------------------------

PhysicsSystem::~PhysicsSystem() {
  // Colliders still registered (a world torn down without their hooks) stop being
  // watched, so their transforms do not report to a system that is gone.
  for (const Ref<Collider>& entry : colliders_.entries())
    if (Collider* c = entry.get()) {
      moved_.Unwatch(*c->transform());
      c->systemSlot_ = -1;
    }
}

void PhysicsSystem::Register(Collider& collider) {
  if (collider.systemSlot_ >= 0) return;
  colliders_.Add(collider, ++lastSerial_);
  if (collider.isTrigger()) triggersKnown_ = false;
  // Watching reports the transform, so the next query places the collider. The only
  // collider on its transform is noted there, so a move leads straight to it.
  Transform& transform = *collider.transform();
  moved_.SetTag(transform, moved_.Watch(transform) == 1 ? collider.Handle() : ObjectHandle{});
}

void PhysicsSystem::Unregister(Collider& collider) {
  const auto slot = static_cast<uint32_t>(collider.systemSlot_);
  if (!colliders_.Remove(collider)) return;
  rayGrid_.Remove(slot);
  // Which of those left is not known: moves of the transform look at its components.
  Transform& transform = *collider.transform();
  if (moved_.Unwatch(transform) > 0) moved_.SetTag(transform, ObjectHandle{});
}

void PhysicsSystem::PlaceForRays(uint32_t slot) const {
  PlaceForRays(slot, Participant<Collider>(colliders_.entries()[slot].Handle()));
}

void PhysicsSystem::PlaceForRays(uint32_t slot, Collider* c) const {
  RayBody& body = colliders_.extras()[slot];
  if (!c) {
    if (body.placed) rayGrid_.Remove(slot);
    if (body.placed || std::find(unplaced_.begin(), unplaced_.end(), slot) == unplaced_.end())
      unplaced_.push_back(slot);
    body.placed = false;
    return;
  }
  const Collider::PlacedShape& placed = c->placedShape();
  const SphereShape& bound = placed.bound;
  body.boundIsShape = std::holds_alternative<SphereShape>(placed.shape);
  // Turning in place leaves a sphere's bound as it was: nothing to move.
  if (body.placed && SameBits(bound, body.bound)) return;
  body.bound = bound;
  body.placed = true;
  rayGrid_.Place(slot, body.bound);
}

void PhysicsSystem::SyncRayGrid() const {
  const std::vector<Ref<Collider>>& entries = colliders_.entries();
  // Those that took no part last time are asked again (and dropped once they left).
  for (std::size_t i = 0; i < unplaced_.size();) {
    const uint32_t slot = unplaced_[i];
    if (slot < entries.size() && entries[slot] && Participant<Collider>(entries[slot].Handle())) {
      unplaced_[i] = unplaced_.back();
      unplaced_.pop_back();
      PlaceForRays(slot);
    } else if (slot >= entries.size() || !entries[slot]) {
      unplaced_[i] = unplaced_.back();
      unplaced_.pop_back();
    } else {
      ++i;
    }
  }
  if (shapeEditsSeen_ != Collider::shapeEdits()) {
    // A shape edit anywhere: every collider is placed again.
    shapeEditsSeen_ = Collider::shapeEdits();
    for (uint32_t slot = 0; slot < entries.size(); ++slot)
      if (entries[slot]) PlaceForRays(slot);
  } else {
    for (Transform* transform : moved_.moved()) {
      auto* only = static_cast<Collider*>(ObjectRegistry::Resolve(TransformWatch::Tag(*transform)));
      if (only && colliders_.Holds(*only) && only->transform() == transform) {
        const bool takesPart = !only->IsDestroyed() && only->isActiveAndEnabled();
        PlaceForRays(static_cast<uint32_t>(only->systemSlot_), takesPart ? only : nullptr);
        continue;
      }
      const SceneObject* owner = transform->sceneObject();
      if (!owner) continue;
      for (const auto& component : owner->components()) {
        auto* c = ComponentAs<Collider>(component.get());
        if (c && colliders_.Holds(*c)) PlaceForRays(static_cast<uint32_t>(c->systemSlot_));
      }
    }
  }
  moved_.Clear();
}

void PhysicsSystem::TestForRay(uint32_t slot, Vec3 origin, Vec3 dir, int32_t layerMask, QueryTriggers triggers,
                               RayBest& best, float& limit) const {
  const RayBody& body = colliders_.extras()[slot];
  float reach;
  if (!body.placed || !RayMayReach(body.bound, origin, dir, limit, &reach)) return;
  // A ray from inside a shape never hits it; for a sphere that is told from the bound
  // (kept as the shape was when placed, which it still is at a query).
  if (body.boundIsShape && SphereContains(body.bound, origin)) return;
  // Whether the collider is wanted at all is asked only of those the ray may reach.
  Collider* c = Participant<Collider>(colliders_.entries()[slot].Handle());
  if (!c || (triggers == QueryTriggers::Ignore && c->isTrigger()) || !InLayerMask(*c->sceneObject(), layerMask))
    return;
  RayShapeHit h;
  // A sphere is cast from its kept bound, the origin being outside it already; the
  // normal is worked out only for the hit that is kept in the end.
  const bool found = body.boundIsShape ? EnterSphereFromOutside(body.bound, origin, dir, limit, &h.distance)
                                       : IntersectRay(c->placedShape().shape, origin, dir, limit, &h);
  if (!found) return;
  if (best.collider && !(h.distance < best.hit.distance || (h.distance == best.hit.distance && slot < best.order)))
    return;
  best = {c, slot, h, body.boundIsShape};
  limit = h.distance;
}

// The nearest hit, ties going to the earlier-registered collider: what testing every
// collider in registration order would give. Only colliders whose bound the ray may
// reach before the best hit so far are tested, found cell by cell along the ray; a ray
// the grid cannot walk (an origin or length that is not a finite number) looks at every
// kept bound instead.
bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, int32_t layerMask,
                            QueryTriggers triggers) const {
  float length = direction.Magnitude();
  if (!(length > 0) || !std::isfinite(length)) return false;
  Vec3 dir = direction / length;
  SyncRayGrid();
  RayBest best;
  float limit = maxDistance;
  auto test = [&](uint32_t slot) { TestForRay(slot, origin, dir, layerMask, triggers, best, limit); };
  const bool walkable = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
                        !std::isnan(maxDistance);
  if (walkable) {
    rayGrid_.Walk(origin, dir, limit, test);
  } else {
    const auto count = static_cast<uint32_t>(colliders_.entries().size());
    for (uint32_t slot = 0; slot < count; ++slot) test(slot);
  }
  if (!best.collider) return false;
  if (hit) {
    hit->collider = Ref<Collider>(best.collider);
    hit->distance = best.hit.distance;
    hit->point = origin + dir * best.hit.distance;
    hit->normal = best.normalOwed ? SphereHitNormal(colliders_.extras()[best.order].bound, origin, dir, best.hit.distance)
                                  : best.hit.normal;
  }
  return true;
}

int32_t PhysicsSystem::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                                  int32_t layerMask, QueryTriggers triggers) const {
  float length = direction.Magnitude();
  if (!(length > 0) || !std::isfinite(length)) return 0;
  Vec3 dir = direction / length;
  const std::size_t start = hits.size();
  for (const Ref<Collider>& entry : colliders_.entries()) {
    Collider* c = Participant<Collider>(entry.Handle());
    if (!c || (triggers == QueryTriggers::Ignore && c->isTrigger()) || !InLayerMask(*c->sceneObject(), layerMask))
      continue;
    const Collider::PlacedShape& placed = c->placedShape();
    float reach;
    if (!RayMayReach(placed.bound, origin, dir, maxDistance, &reach)) continue;
    RayShapeHit h;
    if (!IntersectRay(placed.shape, origin, dir, maxDistance, &h)) continue;
    hits.push_back({Ref<Collider>(c), h.distance, origin + dir * h.distance, h.normal});
  }
  std::sort(hits.begin() + static_cast<std::ptrdiff_t>(start), hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int32_t>(hits.size() - start);
}

}  // namespace engine
