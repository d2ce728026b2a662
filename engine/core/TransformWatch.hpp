#pragma once
// A list of watched transforms whose world pose may have changed, for a system that
// keeps something derived from a few transforms (the physics system's ray grid) and
// must not ask every one of them each time.
//
// A transform reports itself when it is marked stale (its own change, a parent's, a
// move to another parent, a replaced transform on its object), once until the list is
// cleared. Watching is counted: each Watch needs an Unwatch. A transform that starts
// being watched is reported at once, since it may already be stale. Clearing brings
// every reported transform up to date, so that its next change reports again (a stale
// transform is never marked a second time).
//
// One watch per transform: a transform belongs to one world and one system watches it.
// Transforms nobody watches pay one pointer test when they go stale.
//
// The watcher may note one object per watched transform (its tag; say the single user
// it watches for), so that a report leads straight to it. The tag goes when the watch
// does, and follows a replaced transform.
#include <cstdint>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

class Transform;

class TransformWatch {
 public:
  TransformWatch() = default;
  TransformWatch(const TransformWatch&) = delete;
  TransformWatch& operator=(const TransformWatch&) = delete;

  // Both return how many times the transform is watched afterwards.
  uint32_t Watch(Transform& transform);
  uint32_t Unwatch(Transform& transform);
  void SetTag(Transform& transform, ObjectHandle tag);
  static ObjectHandle Tag(const Transform& transform);

  // The watched transforms reported since the last Clear, each once, in report order.
  const std::vector<Transform*>& moved() const { return moved_; }
  void Clear();

 private:
  friend class Transform;
  void Report(Transform& transform);
  void Forget(Transform& transform);

  std::vector<Transform*> moved_;
};

}  // namespace engine
