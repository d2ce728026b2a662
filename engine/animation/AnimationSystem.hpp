#pragma once
// Steps the world's animators once per frame, in the Animation stage (after the
// routines, before LateUpdate), by the frame's scaled delta time, in the order they
// were enabled. Animators join in OnEnable and leave in OnDisable, so only enabled
// animators on active objects are stepped.
#include <cstdint>
#include <vector>

#include "engine/core/World.hpp"

namespace engine {

class Animator;

class AnimationSystem final : public WorldSystem {
 public:
  explicit AnimationSystem(World& world);

  void Add(Animator* animator);
  void Remove(Animator* animator);
  std::size_t animatorCount() const { return count_; }

 private:
  void Step();
  void Compact();

  World& world_;
  // Null where an animator left during a step; compacted afterwards.
  std::vector<Animator*> animators_;
  std::size_t count_ = 0;
  bool stepping_ = false;
  bool needsCompact_ = false;
};

}  // namespace engine
