#pragma once
// One state a UIAnimator may play: the name of a state on layer 0 of the engine's
// state machine and the position mode the animation is meant for.
#include <cstdint>
#include <string>

#include "engine/core/Reflect.hpp"

namespace PLCore::UI {

struct UIAnimState {
  static constexpr int32_t kNoHash = -1;

  std::string animationName;
  // The animation's positions are offsets from where the object stood when played.
  bool isPositionRelative = false;
  // The animation starts at the object's position and blends into its own path.
  bool overrideFirstPosition = false;
  // Not stored with the content; computed on first use.
  int32_t animationNameHash = kNoHash;

  // The engine's short-name hash of animationName, cached after the first call
  // (asked every frame, so the kept answer is given inline).
  int32_t GetAnimNameHash() { return animationNameHash != kNoHash ? animationNameHash : ComputeAnimNameHash(); }
  // Forgets the cached hash (after a rename).
  void ResetHash() { animationNameHash = kNoHash; }
  int32_t ComputeAnimNameHash();

  void Reflect(engine::ReflectVisitor& v) {
    v.Field("animationName", animationName);
    v.Field("isPositionRelative", isPositionRelative);
    v.Field("overrideFirstPosition", overrideFirstPosition);
  }
};

}  // namespace PLCore::UI
