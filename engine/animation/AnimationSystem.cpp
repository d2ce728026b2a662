#include "engine/animation/AnimationSystem.hpp"

#include "engine/animation/Animator.hpp"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
  world.AddStageWork(FrameStage::Animation, [this] { Step(); });
}

void AnimationSystem::Add(Animator* animator) {
  if (animator->systemIndex_ >= 0) return;
  animator->systemIndex_ = static_cast<int32_t>(animators_.size());
  animators_.push_back(animator);
  ++count_;
}

void AnimationSystem::Remove(Animator* animator) {
  if (animator->systemIndex_ < 0) return;
  animators_[static_cast<std::size_t>(animator->systemIndex_)] = nullptr;
  animator->systemIndex_ = -1;
  --count_;
  // Closed at the next step: compacting on every removal made tearing down quadratic.
  needsCompact_ = true;
}

void AnimationSystem::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  std::size_t out = 0;
  for (Animator* a : animators_) {
    if (!a) continue;
    a->systemIndex_ = static_cast<int32_t>(out);
    animators_[out++] = a;
  }
  animators_.resize(out);
}

void AnimationSystem::Step() {
  const float dt = world_.clock().deltaTime;
  Compact();
  stepping_ = true;
  // Animators enabled by an event of this step start with the next frame.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Animator* a = animators_[i]) {
      // Most animators are quiet: their step is a few additions, made here.
      if (a->CanStepQuiet()) {
        a->StepQuiet(dt);
      } else {
        a->Advance(dt);
      }
    }
  stepping_ = false;
  Compact();
}

}  // namespace engine
