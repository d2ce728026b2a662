#include "engine/core/TransformWatch.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"

namespace engine {

void TransformWatch::Watch(Transform& transform) {
  if (transform.watch_ && transform.watch_ != this) transform.watch_->Unwatch(transform);
  if (transform.watch_ != this) {
    transform.watch_ = this;
    transform.watchCount_ = 0;
  }
  ++transform.watchCount_;
  Report(transform);
}

void TransformWatch::Unwatch(Transform& transform) {
  if (transform.watch_ != this || --transform.watchCount_ > 0) return;
  Forget(transform);
  transform.watch_ = nullptr;
}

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
  moved_.erase(std::find(moved_.begin(), moved_.end(), &transform));
}

}  // namespace engine
