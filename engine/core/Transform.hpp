#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// The hierarchy itself (parent, ordered children) belongs to the scene object;
// the transform offers the usual views onto it.
//
// The world position, rotation and lossy scale are kept once computed: a change of
// the local values, or of any parent's, or a move to another parent, marks the
// transform and everything below it stale, and the next query computes them again
// (by the same arithmetic, so a kept value is exactly what a fresh one would be).
// changeCount() grows with every such marking, so others can keep what they derive.
//
// Layout walks (the UI's) skip a subtree in which nothing has changed since they last
// visited its top: every change of a local position (written, or a pose owed), of the parent, of
// the sibling order, of the components or of a rect's own fields notes the time of the
// change on the transform and on each one above it that has none newer than its last
// visit (one that has, has them all above it already). For the components, everything
// below is noted too: whether a canvas lies above decides how a rect is placed.
//
// A local pose may be owed rather than written (see DeferredPose): the transform then
// counts as changed, and every query or change of its pose, or of the pose of one
// below it, has the pose written first, so nobody sees the difference.
#include <bit>
#include <cstdint>
#include <type_traits>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class RectTransform;
class TransformWatch;

// Something that has worked out the local pose of some transforms and writes it only
// when someone needs it: an animator between its step and the first look at what it
// moves (most frames, in a headless run, nobody looks).
class DeferredPose {
 public:
  // Writes the pose now, letting each transform it owes go first (PoseWritten).
  virtual void WriteDeferredPose() = 0;

 protected:
  ~DeferredPose() = default;
};

class Transform : public Component {
  ENGINE_OBJECT(Transform, Component)
 public:
  Transform() = default;
  ~Transform() override;

  Vec3 localPosition() const {
    TakeOwedPose();
    return localPosition_;
  }
  Quat localRotation() const {
    TakeOwedPose();
    return localRotation_;
  }
  Vec3 localScale() const {
    TakeOwedPose();
    return localScale_;
  }
  Vec3 localEulerAngles() const { return localRotation().EulerAngles(); }
  void SetLocalPosition(Vec3 p) { Assign(localPosition_, p); }
  void SetLocalRotation(Quat r) { Assign(localRotation_, r); }
  void SetLocalScale(Vec3 s) { Assign(localScale_, s); }
  void SetLocalEulerAngles(Vec3 e) { Assign(localRotation_, Quat::Euler(e)); }

  Vec3 position() const {
    if (stale_) Refresh();
    return worldPosition_;
  }
  Quat rotation() const {
    if (stale_) Refresh();
    return worldRotation_;
  }
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  // The world position and rotation worked out now, by the arithmetic the kept ones
  // come from (so the same bits), without keeping them: for code that has just moved
  // the transform and turns it next, which a kept value would have marked stale twice.
  Vec3 WorkOutPosition() const;
  Quat WorkOutRotation() const;
  Vec3 lossyScale() const {
    if (stale_) Refresh();
    return worldScale_;
  }
  void SetPosition(Vec3 world) {
    if (parent_)
      SetPositionBelowParent(world);
    else
      Assign(localPosition_, world);
  }
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  void SetForward(Vec3 f) { SetRotation(Quat::LookRotation(f)); }

  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
  void Translate(Vec3 delta, bool relativeToSelf = true);
  void Rotate(Vec3 eulerDegrees, bool relativeToSelf = true);

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
  Vec3 TransformVector(Vec3 local) const;
  Vec3 InverseTransformVector(Vec3 world) const;

  // Hierarchy views (the scene object owns the hierarchy).
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Finds a descendant by a relative path such as "Arm/Hand".
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;

  void Reflect(ReflectVisitor& v) override;

  // This transform as a UI rect, or null: a cheap test for code that walks many.
  virtual const RectTransform* AsRect() const { return nullptr; }

  // Grows each time the world pose may have changed (see the top of this file);
  // read after a query of the world pose, it stays put until the next change.
  uint64_t changeCount() const { return changeCount_; }
  // Marks this transform and everything below it stale: the hierarchy calls it
  // when the transform moves to another parent.
  void HierarchyChanged();
  // The same when this transform has just replaced another on its object: the
  // objects below may hold values kept from before, and their parent is now this.
  void Replaced();
  // Takes over the watch of the transform this one replaces on its object.
  void TakeWatchFrom(Transform& replaced);

  // `source` owes this transform its local pose from now on: the transform and those
  // below it go stale as a write would leave them (a write that changes nothing marks
  // nothing, so this may mark more: stale only means "compute again", which gives the
  // same values), and the next query or change of the pose has `source` write it. A
  // pose still owed by another source is written first, so the later one wins as its
  // write would have.
  void OwePose(DeferredPose& source) {
    if (poseOwed_ != &source) {
      if (poseOwed_) poseOwed_->WriteDeferredPose();
      poseOwed_ = &source;
    }
    if (!stale_) MarkStale();
    NoteLayoutChange();
  }
  // The source is writing its pose (or dropping it): no more is owed.
  void PoseWritten(const DeferredPose& source) {
    if (poseOwed_ == &source) poseOwed_ = nullptr;
  }

  // What layout walks read (see the top of this file). A change made while the walk is
  // below this transform counts as one since the visit: the walk marks its visit of a
  // transform before going below it.
  bool LayoutChangedSinceVisit() const { return layoutChangedAt_ > layoutVisitedAt_; }
  void LayoutVisited() const { layoutVisitedAt_ = ++layoutClock_; }
  // Notes a change here for the walks.
  void NoteLayoutChange() const {
    if (!LayoutChangedSinceVisit()) NoteLayoutChangeNow();
  }
  // The same, unconditionally: for a change that may leave transforms with news below
  // ones without (a move to another parent, a new transform on the object).
  void NoteLayoutChangeNow() const;
  // The same for this transform and everything below it.
  void NoteLayoutChangeBelow() const;

 private:
  friend class TransformWatch;
  template <class V>
  void Assign(V& field, const V& value) {
    // An owed pose comes first, as it would have been written before this.
    TakeOwedPose();
    // Bit for bit: writing the same value (as drivers do every frame) changes nothing.
    if (SameBits(field, value)) return;
    field = value;
    // A stale transform has only stale ones below it: nothing more to mark.
    if (!stale_) MarkStale();
    // Layouts read the local position alone.
    if constexpr (std::is_same_v<V, Vec3>)
      if (&field == &localPosition_) NoteLayoutChange();
  }
  void MarkStale(bool evenIfStale = false);
  // Every read of the local fields goes through here first. An owed transform is
  // always stale (OwePose marks it; Refresh takes the pose first), so the world pose
  // queries need no test of their own.
  void TakeOwedPose() const {
    if (poseOwed_) poseOwed_->WriteDeferredPose();
  }
  void Refresh() const;
  // No parent, and the local pose is the bits of zero, the identity rotation and one.
  bool IsPlainRoot() const {
    return !parent_ && SameBits(localPosition_, Vec3::Zero()) && SameBits(localRotation_, Quat::Identity()) &&
           SameBits(localScale_, Vec3::One());
  }
  void SetPositionBelowParent(Vec3 world);
  // The parent's transform as the hierarchy has it now.
  Transform* ParentInHierarchy() const;

  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  mutable bool stale_ = true;
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_{1, 1, 1};
  uint64_t changeCount_ = 0;
  // The parent object's transform, kept in step by the hierarchy (HierarchyChanged,
  // Replaced), so walks up the chain do not go through the scene objects.
  Transform* parent_ = nullptr;
  // Who is told when this transform goes stale (see TransformWatch), how many of its
  // users watch it, whether it is on the watch's list now, and the watcher's note.
  TransformWatch* watch_ = nullptr;
  uint32_t watchCount_ = 0;
  bool reported_ = false;
  ObjectHandle watchTag_{};
  DeferredPose* poseOwed_ = nullptr;
  // Times on one clock per thread (worlds never share a thread's objects with another
  // thread): the latest change noted here and the latest visit by a layout walk. A new
  // transform counts as changed.
  mutable uint64_t layoutChangedAt_ = 1;
  mutable uint64_t layoutVisitedAt_ = 0;
  static thread_local uint64_t layoutClock_;
};

}  // namespace engine
