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

void Deliver(Behaviour& receiver, Collider& other) { receiver.OnTriggerEnter(other); }
void Deliver(Behaviour& receiver, Collider2D& other) { receiver.OnTriggerEnter2D(other); }

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) {
  world.AddStageWork(FrameStage::Physics, [this] { Step(); });
}

void PhysicsSystem::Step() {
  colliders_.Compact();
  colliders2D_.Compact();
  contacts_.BeginStep();
  begins_.clear();
  Gather3D();
  FindBegins(bodies_, false);
  Gather2D();
  FindBegins(bodies2D_, true);
  contacts_.EndStep();
  DispatchBegins();
}

void PhysicsSystem::Gather3D() {
  bodies_.clear();
  for (const Ref<Collider>& entry : colliders_.entries()) {
    Collider* c = Participant<Collider>(entry.Handle());
    if (!c) continue;
    const Collider::PlacedShape& placed = c->placedShape();
    bodies_.push_back({c->Handle(), c->sceneObject(), placed.shape, placed.bound.center, placed.bound.radius,
                       c->contactSerial_, c->isTrigger()});
  }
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
template <class B>
void PhysicsSystem::FindBegins(const std::vector<B>& bodies, bool planar) {
  const std::size_t firstBegin = begins_.size();
  const std::size_t n = bodies.size();
  for (std::size_t t = 0; t < n; ++t) {
    if (!bodies[t].trigger) continue;
    for (std::size_t j = 0; j < n; ++j) {
      if (j == t || (j < t && bodies[j].trigger)) continue;
      const std::size_t i = std::min(t, j), k = std::max(t, j);
      const B& a = bodies[i];
      const B& b = bodies[k];
      // Parts of one object do not touch themselves.
      if (a.owner == b.owner) continue;
      if (BoundsApart(a.boundCenter, a.boundRadius, b.boundCenter, b.boundRadius)) continue;
      if (!Overlaps(a.shape, b.shape)) continue;
      if (contacts_.Touch(a.serial, b.serial))
        begins_.push_back({a.collider, b.collider, planar, static_cast<uint32_t>(i), static_cast<uint32_t>(k)});
    }
  }
  auto inPairOrder = [](const Begin& x, const Begin& y) {
    return x.firstIndex != y.firstIndex ? x.firstIndex < y.firstIndex : x.secondIndex < y.secondIndex;
  };
  std::sort(begins_.begin() + static_cast<std::ptrdiff_t>(firstBegin), begins_.end(), inPairOrder);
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

const SphereShape* PhysicsSystem::CurrentBound(std::size_t slot, bool edited) const {
  RayBody& body = colliders_.extras()[slot];
  if (!body.transform) return nullptr;  // left since the last step
  if (body.known && !edited && body.atChange == body.transform->changeCount()) return &body.bound;
  Collider* c = Participant<Collider>(colliders_.entries()[slot].Handle());
  body.known = c != nullptr;
  if (!c) return nullptr;
  body.bound = c->placedShape().bound;
  body.transform = c->transform();
  body.atChange = body.transform->changeCount();
  return &body.bound;
}

// The nearest hit, ties going to the earlier-registered collider. Colliders whose
// bounding sphere the ray may reach are gathered with the distance at which it could
// first touch that sphere, then tested exactly nearest bound first; once the next
// bound starts beyond the best hit so far, nothing left can beat it. The answer is the
// one testing every collider in registration order would give.
bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, int32_t layerMask,
                            QueryTriggers triggers) const {
  float length = direction.Magnitude();
  if (!(length > 0) || !std::isfinite(length)) return false;
  Vec3 dir = direction / length;
  // A shape edit anywhere sends every collider through its own check once.
  const bool edited = shapeEditsSeen_ != Collider::shapeEdits();
  shapeEditsSeen_ = Collider::shapeEdits();
  std::vector<RayCandidate>& candidates = rayCandidates_;
  candidates.clear();
  const std::size_t count = colliders_.entries().size();
  for (std::size_t order = 0; order < count; ++order) {
    const SphereShape* bound = CurrentBound(order, edited);
    float reach;
    if (!bound || !RayMayReach(*bound, origin, dir, maxDistance, &reach)) continue;
    // A bound that cannot be placed along the ray (not a number) is tested first, never skipped.
    if (std::isnan(reach)) reach = -std::numeric_limits<float>::infinity();
    candidates.push_back({reach, static_cast<uint32_t>(order)});
  }

  Collider* nearest = nullptr;
  uint32_t nearestOrder = 0;
  RayShapeHit best;
  float limit = maxDistance;
  for (std::size_t next = 0; next < candidates.size(); ++next) {
    // The nearest bound of those left comes next (few are ever looked at).
    std::size_t pick = next;
    float nearestReach = candidates[next].reach;
    for (std::size_t i = next + 1; i < candidates.size(); ++i)
      if (candidates[i].reach < nearestReach) {
        nearestReach = candidates[i].reach;
        pick = i;
      }
    std::swap(candidates[next], candidates[pick]);
    const RayCandidate candidate = candidates[next];
    if (candidate.reach > limit) break;
    // Whether the collider is wanted at all is asked only of those that come up.
    Collider* c = Participant<Collider>(colliders_.entries()[candidate.order].Handle());
    if (!c || (triggers == QueryTriggers::Ignore && c->isTrigger()) || !InLayerMask(*c->sceneObject(), layerMask))
      continue;
    RayShapeHit h;
    if (!IntersectRay(c->placedShape().shape, origin, dir, limit, &h)) continue;
    if (nearest && !(h.distance < best.distance || (h.distance == best.distance && candidate.order < nearestOrder)))
      continue;
    nearest = c;
    nearestOrder = candidate.order;
    best = h;
    limit = h.distance;
  }
  if (!nearest) return false;
  if (hit) {
    hit->collider = Ref<Collider>(nearest);
    hit->distance = best.distance;
    hit->point = origin + dir * best.distance;
    hit->normal = best.normal;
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
