/*
 * Walks from a transform up through its parents, stops at the first level off the origin, and
 * stores the verdict with the handle and change count that Holds compares later.
 */
#include "src/kit/motion/OriginChain.hpp"

namespace PLGameplay {

bool OriginChain::WorkOut(const engine::Transform& transform) const {
  const uint64_t count = transform.changeCount();
  bool atOrigin = true;
  for (const engine::Transform* level = &transform; level && atOrigin; level = level->parent())
    atOrigin = engine::SameBits(level->localPosition(), engine::Vec3::Zero()) &&
               engine::SameBits(level->localRotation(), engine::Quat::Identity()) &&
               engine::SameBits(level->localScale(), engine::Vec3::One());
  of_ = transform.Handle();
  count_ = count;
  holds_ = atOrigin;
  return atOrigin;
}

}  // namespace PLGameplay
