/*
 * Turns local poses into world poses and back along the parent chain, and keeps the world result
 * until it goes stale. A change runs MarkStale down the tree and reports to the watch; the next
 * world query runs Refresh, which brings the parents up to date too. Layout changes travel the
 * other way, stamped upward with times from one clock per thread. Pose methods call TakeOwedPose
 * before they read local fields, and hierarchy calls go to the scene object.
 */
#include "engine/core/Transform.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/TransformWatch.hpp"

namespace engine {

ENGINE_REGISTER(Transform, "Transform")

thread_local uint64_t Transform::layoutClock_ = 1;

namespace {
// An axis with zero scale cannot be undone and gives 0 instead of infinity: (4, 6, 2) over (2, 0,
// 1) is (2, 0, 2).
Vec3 SafeDivide(Vec3 a, Vec3 b) {
  auto d = [](float x, float y) { return y != 0 ? x / y : 0.0f; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

// The watch's list holds raw pointers, so a pending report must leave it before this transform is
// gone.
Transform::~Transform() {
  if (watch_) watch_->Forget(*this);
}

void Transform::TakeWatchFrom(Transform& replaced) {
  TransformWatch* watch = replaced.watch_;
  if (!watch) return;
  const uint32_t count = replaced.watchCount_;
  const ObjectHandle tag = replaced.watchTag_;
  watch->Forget(replaced);
  replaced.watch_ = nullptr;
  replaced.watchCount_ = 0;
  replaced.watchTag_ = {};
  // One Watch for each user of the old transform, so their later Unwatch calls still balance. The
  // tag is set afterwards because the first Watch clears it.
  for (uint32_t i = 0; i < count; ++i) watch->Watch(*this);
  watch->SetTag(*this, tag);
}

Transform* Transform::ParentInHierarchy() const {
  SceneObject* o = sceneObject();
  return o && o->parent() ? o->parent()->transform() : nullptr;
}

// The parent pointer is updated first, since the layout note climbs the new chain. The note is
// unconditional: this transform may already have news that its new parents lack.
void Transform::HierarchyChanged() {
  parent_ = ParentInHierarchy();
  MarkStale(false);
  NoteLayoutChangeNow();
}

void Transform::Replaced() {
  parent_ = ParentInHierarchy();
  if (SceneObject* o = sceneObject())
    for (const auto& child : o->children()) child->transform()->parent_ = this;
  // Forced, because a new transform starts out stale and the walk would otherwise stop here,
  // leaving old world poses kept below.
  MarkStale(true);
  NoteLayoutChangeNow();
}

void Transform::NoteLayoutChangeNow() const {
  const uint64_t now = ++layoutClock_;
  layoutChangedAt_ = now;
  // Stops at the first parent that already has news. At time 8, a parent changed at 3 and visited
  // at 5 is stamped 8; a grandparent changed at 6 and visited at 5 ends the climb.
  for (const Transform* t = parent_; t && !t->LayoutChangedSinceVisit(); t = t->parent_) t->layoutChangedAt_ = now;
}

void Transform::NoteLayoutChangeBelow() const {
  NoteLayoutChangeNow();
  const uint64_t now = layoutChangedAt_;
  auto below = [now](auto& self, const SceneObject& o) -> void {
    for (const auto& child : o.children()) {
      child->transform()->layoutChangedAt_ = now;
      self(self, *child);
    }
  };
  if (const SceneObject* o = sceneObject()) below(below, *o);
}

Vec3 Transform::WorkOutPosition() const {
  TakeOwedPose();
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::WorkOutRotation() const {
  TakeOwedPose();
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::Refresh() const {
  const Transform* p = parent();
  if (p && !p->parent_) {
    // Below a root at the origin, unturned and unscaled (a holder such as a queue),
    // the walk is written out with the parent's values as the constants they are
    // bit for bit: the same operations on the same values, without the calls. The
    // parent is brought up to date as the walk would (a fresh transform has only
    // fresh ones above it), after this one's owed pose as the walk takes them.
    TakeOwedPose();
    // Needed although the parent's world values are not read below: were it left stale above a
    // fresh child, its next change would stop in MarkStale and never reach the child. It also
    // writes the parent's owed pose before IsPlainRoot looks at the fields.
    if (p->stale_) p->Refresh();
    if (p->IsPlainRoot()) {
      // The identity's turn of a finite point adds only zeros to it, so what comes out
      // is the point plus zero (+0 for a zero of either sign); 0 * inf is NaN, so other
      // points take the turn.
      const Vec3 l = localPosition_;
      worldPosition_ = std::isfinite(l.x) && std::isfinite(l.y) && std::isfinite(l.z)
                           ? l + Vec3::Zero()
                           : Quat::Identity() * Vec3::Scale(Vec3::One(), l) + Vec3::Zero();
      worldRotation_ = Quat::Identity() * localRotation_;
      worldScale_ = Vec3::Scale(Vec3::One(), localScale_);
      stale_ = false;
      return;
    }
  }
  // The position walks the chain without storing anything on the parents; it is the rotation and
  // scale queries that refresh them, so no stale transform stays above this one.
  worldPosition_ = WorkOutPosition();
  worldRotation_ = WorkOutRotation();
  worldScale_ = p ? Vec3::Scale(p->lossyScale(), localScale_) : localScale_;
  stale_ = false;
}

// Counts and reports on going from fresh to stale, not on each later write before the next world
// query. The force applies to this transform alone; children that are already stale end the walk.
void Transform::MarkStale(bool evenIfStale) {
  // A stale transform has only stale ones below it, so the walk stops there.
  if (stale_ && !evenIfStale) return;
  stale_ = true;
  ++changeCount_;
  if (watch_ && !reported_) watch_->Report(*this);
  if (SceneObject* o = sceneObject())
    for (const auto& child : o->children()) child->transform()->MarkStale(false);
}

// Needs a parent; SetPosition handles the root case itself.
void Transform::SetPositionBelowParent(Vec3 world) { Assign(localPosition_, parent_->InverseTransformPoint(world)); }

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  // World is parent times local, so the parent's turn is taken off on the left: under a parent
  // turned 90 degrees about an axis, a wanted 120 about it is stored as 30. Normalizing keeps
  // rounding errors from building up.
  Assign(localRotation_, p ? (p->rotation().Inverse() * world).Normalized() : world);
}

// Scales, turns, then moves at each level up to the root. With scale 2, no turn and position (1,
// 0, 0), the point (3, 0, 0) becomes (7, 0, 0) in the parent's space.
Vec3 Transform::TransformPoint(Vec3 local) const {
  TakeOwedPose();
  Vec3 here = localRotation_ * Vec3::Scale(localScale_, local) + localPosition_;
  const Transform* p = parent();
  return p ? p->TransformPoint(here) : here;
}

// Recurses to the root first, then undoes each level in reverse order: move, turn, scale. An axis
// scaled by zero comes back as 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  TakeOwedPose();
  const Transform* p = parent();
  Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  return SafeDivide(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

// Leaves out positions but applies every scale on the chain, unlike TransformDirection, which only
// turns.
Vec3 Transform::TransformVector(Vec3 local) const {
  TakeOwedPose();
  Vec3 here = localRotation_ * Vec3::Scale(localScale_, local);
  const Transform* p = parent();
  return p ? p->TransformVector(here) : here;
}

Vec3 Transform::InverseTransformVector(Vec3 world) const {
  TakeOwedPose();
  const Transform* p = parent();
  Vec3 inParent = p ? p->InverseTransformVector(world) : world;
  return SafeDivide(localRotation_.Inverse() * inParent, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
  TakeOwedPose();
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - position();
  // A target closer than about a millionth of a unit gives no usable direction, so the rotation
  // stays as it is.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::Translate(Vec3 delta, bool relativeToSelf) {
  SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, bool relativeToSelf) {
  Quat r = Quat::Euler(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (relativeToSelf)
    Assign(localRotation_, (localRotation() * r).Normalized());
  else
    SetRotation((r * rotation()).Normalized());
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (SceneObject* o = sceneObject()) o->SetParent(p ? p->sceneObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
  SceneObject* o = sceneObject();
  return o ? static_cast<int>(o->childCount()) : 0;
}

Transform* Transform::GetChild(int index) const {
  SceneObject* o = sceneObject();
  if (!o || index < 0 || index >= static_cast<int>(o->childCount())) return nullptr;
  return o->child(static_cast<std::size_t>(index))->transform();
}

int Transform::GetSiblingIndex() const {
  SceneObject* o = sceneObject();
  return o ? o->siblingIndex() : 0;
}

void Transform::SetSiblingIndex(int index) {
  if (SceneObject* o = sceneObject()) o->SetSiblingIndex(index);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
  SceneObject* o = sceneObject();
  SceneObject* found = o ? o->Find(path) : nullptr;
  return found ? found->transform() : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

void Transform::Reflect(ReflectVisitor& v) {
  // Loading and cloning write the fields directly (saving and cloning read them).
  TakeOwedPose();
  // Marked even when the visitor only reads, since it may write the fields without going through
  // Assign. Marking before the writes is enough, as nothing is computed until the next world
  // query.
  MarkStale();
  NoteLayoutChangeNow();
  v.Field("position", localPosition_);
  v.Field("rotation", localRotation_);
  v.Field("scale", localScale_);
}

}  // namespace engine
