/*
 * Hashes the state's name with the engine's own hash function and stores the answer in the state.
 */
#include "src/framework/core/uianimator/UIAnimState.hpp"

#include "engine/animation/Animator.hpp"

namespace PLCore::UI {

int32_t UIAnimState::ComputeAnimNameHash() {
  animationNameHash = engine::Animator::StringToHash(animationName);
  return animationNameHash;
}

}  // namespace PLCore::UI
