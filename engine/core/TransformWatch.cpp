/*
 * Lists watched transforms that went stale, while the watch pointer, user count, tag and reported
 * flag live on each transform. Watch and MarkStale add entries, Forget takes single ones out, and
 * Clear empties the list and lets transforms report again.
 */
#include "engine/core/TransformWatch.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"

namespace engine {

uint32_t TransformWatch::Watch(Transform& transform) {
  if (transform.watch_ && transform.watch_ != this) {
    transform.watch_->Forget(transform);
    transform.watch_ = nullptr;
  }
  // A new watch starts from zero, so users counted by a previous watch do not carry over.
  if (transform.watch_ != this) {
    transform.watch_ = this;
    transform.watchCount_ = 0;
    transform.watchTag_ = {};
  }
  ++transform.watchCount_;
  Report(transform);
  return transform.watchCount_;
}

uint32_t TransformWatch::Unwatch(Transform& transform) {
  if (transform.watch_ != this) return 0;
  if (--transform.watchCount_ > 0) return transform.watchCount_;
  Forget(transform);
  transform.watch_ = nullptr;
  transform.watchTag_ = {};
  return 0;
}

void TransformWatch::SetTag(Transform& transform, ObjectHandle tag) {
  if (transform.watch_ == this) transform.watchTag_ = tag;
}

ObjectHandle TransformWatch::Tag(const Transform& transform) { return transform.watchTag_; }

void TransformWatch::Clear() {
  for (Transform* transform : moved_) {
    transform->reported_ = false;
    (void)transform->position();
  }
  moved_.clear();
}

void TransformWatch::Report(Transform& transform) {
  if (transform.reported_) return;
  transform.reported_ = true;
  moved_.push_back(&transform);
}

void TransformWatch::Forget(Transform& transform) {
  if (!transform.reported_) return;
  transform.reported_ = false;
  // The reported flag is set exactly while the transform is listed, so the search finds it;
  // erasing keeps the others in report order.
  moved_.erase(std::find(moved_.begin(), moved_.end(), &transform));
}

}  // namespace engine
