#pragma once
// The animated properties of one animator, resolved once: every (path, property)
// pair that any clip of its controller animates, bound to the component that carries
// it, with the value it had when bound (its rest value). A pose is built each step
// from the rest values and the clips of the layers' current states, then written.
// A property that stops being animated (its state left) is set back to its rest value
// once, so code may move it again afterwards.
#include <cstdint>
#include <vector>

#include "engine/animation/AnimatedProperty.hpp"
#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class AnimatorBindings {
 public:
  // Resolves the tracks of every clip the controller uses, below `root`.
  void Bind(SceneObject& root, const AnimatorController& controller);
  void Clear();
  // Slot of a clip's track map, for ApplyClip; -1 when the clip was not bound.
  int32_t ClipSlot(const AnimationClip* clip) const;

  void BeginPose();
  // Blends the clip's values at `localTime` over what the earlier layers gave.
  void ApplyClip(int32_t slot, float localTime, float weight);
  void WritePose();

  std::size_t bindingCount() const { return bindings_.size(); }

 private:
  struct Binding {
    const AnimatedProperty* property = nullptr;
    Ref<Component> carrier;
    float rest[AnimatedProperties::kMaxWidth] = {};
    float value[AnimatedProperties::kMaxWidth] = {};
    bool animated = false;
    bool wasAnimated = false;
    // The last value converted for the property's writeDirect, and what it gave.
    bool converted = false;
    float convertedFrom[AnimatedProperties::kMaxWidth] = {};
    float convertedTo[AnimatedProperties::kMaxWidth] = {};
  };
  struct ClipMap {
    const AnimationClip* clip = nullptr;
    std::vector<int32_t> trackBinding;  // binding per track, -1 when its target is missing
  };

  static void Write(Binding& b, Component& carrier, const float* value);
  int32_t BindTrack(SceneObject& root, const AnimationClip::Track& track);
  void AddClip(SceneObject& root, const AnimationClip& clip);

  struct Key {
    std::string path;
    std::string property;
  };
  std::vector<Key> keys_;  // one per binding, only used while binding
  std::vector<Binding> bindings_;
  std::vector<ClipMap> clips_;
};

}  // namespace engine
