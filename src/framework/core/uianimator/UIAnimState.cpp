#include "src/framework/core/uianimator/UIAnimState.hpp"

#include "engine/animation/Animator.hpp"

namespace PLCore::UI {

int32_t UIAnimState::GetAnimNameHash() {
  if (animationNameHash == kNoHash) animationNameHash = engine::Animator::StringToHash(animationName);
  return animationNameHash;
}

}  // namespace PLCore::UI
