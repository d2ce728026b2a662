#include "engine/animation/AnimatorBindings.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

namespace {
constexpr int32_t kWidth = AnimatedProperties::kMaxWidth;
// Values are kept kMaxWidth wide, the floats past a property's width at 0, so
// whole copies and compares are a couple of moves instead of library calls.
void CopyValue(const float* from, float* to) {
  for (int32_t i = 0; i < kWidth; ++i) to[i] = from[i];
}
}  // namespace

void AnimatorBindings::Clear() {
  keys_.clear();
  bindings_.clear();
  clips_.clear();
}

void AnimatorBindings::Bind(SceneObject& root, const AnimatorController& controller) {
  Clear();
  for (const ControllerLayer& layer : controller.layers())
    for (const ControllerState& state : layer.states)
      if (state.motion && ClipSlot(state.motion.get()) < 0) AddClip(root, *state.motion);
  keys_.clear();
  keys_.shrink_to_fit();
}

void AnimatorBindings::AddClip(SceneObject& root, const AnimationClip& clip) {
  ClipMap map;
  map.clip = &clip;
  for (const AnimationClip::Track& track : clip.tracks()) map.trackBinding.push_back(BindTrack(root, track));
  clips_.push_back(std::move(map));
}

int32_t AnimatorBindings::BindTrack(SceneObject& root, const AnimationClip::Track& track) {
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].path == track.path && keys_[i].property == track.property) {
      const Binding& b = bindings_[i];
      return b.property && b.property->width == track.width ? static_cast<int32_t>(i) : -1;
    }
  Binding binding;
  SceneObject* target = root.Find(track.path);
  Component* carrier = nullptr;
  if (!target) {
    Log::Warning(root.Path(), "animation track target '{}' not found; its {} track is ignored", track.path,
                 track.property);
  } else if (const AnimatedProperty* p = AnimatedProperties::Resolve(track.property, *target, carrier)) {
    if (p->width != track.width) {
      Log::Warning(target->Path(), "animation track {} has {} numbers per key, the property takes {}; ignored",
                   track.property, track.width, p->width);
    } else {
      binding.property = p;
      binding.carrier = Ref<Component>(carrier);
      p->read(*carrier, binding.rest);
    }
  } else {
    Log::Warning(target->Path(), "no component here has the animated property '{}'; the track is ignored",
                 track.property);
  }
  const bool usable = binding.property != nullptr;
  keys_.push_back({track.path, track.property});
  bindings_.push_back(binding);
  return usable ? static_cast<int32_t>(bindings_.size()) - 1 : -1;
}

int32_t AnimatorBindings::ClipSlot(const AnimationClip* clip) const {
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].clip == clip) return static_cast<int32_t>(i);
  return -1;
}

void AnimatorBindings::BeginPose() {
  for (Binding& b : bindings_) {
    CopyValue(b.rest, b.value);
    b.animated = false;
  }
}

void AnimatorBindings::ApplyClip(int32_t slot, float localTime, float weight) {
  if (slot < 0 || weight <= 0) return;
  const ClipMap& map = clips_[static_cast<std::size_t>(slot)];
  for (std::size_t t = 0; t < map.trackBinding.size(); ++t) {
    const int32_t index = map.trackBinding[t];
    if (index < 0) continue;
    Binding& b = bindings_[static_cast<std::size_t>(index)];
    const int32_t width = b.property->width;
    float sampled[kWidth] = {};
    map.clip->Sample(t, localTime, b.property->rotation, sampled);
    if (weight >= 1) {
      CopyValue(sampled, b.value);
    } else {
      // Quaternions blend along the shorter arc; the write normalises.
      float sign = 1;
      if (b.property->rotation) {
        float dot = 0;
        for (int32_t i = 0; i < width; ++i) dot += b.value[i] * sampled[i];
        if (dot < 0) sign = -1;
      }
      for (int32_t i = 0; i < width; ++i) b.value[i] += (sign * sampled[i] - b.value[i]) * weight;
    }
    b.animated = true;
  }
}

void AnimatorBindings::WritePose() {
  for (Binding& b : bindings_) {
    if (!b.property) continue;
    if (b.animated || b.wasAnimated) {
      if (Component* carrier = b.carrier.get()) Write(b, *carrier, b.animated ? b.value : b.rest);
    }
    b.wasAnimated = b.animated;
  }
}

void AnimatorBindings::Write(Binding& b, Component& carrier, const float* value) {
  const AnimatedProperty& p = *b.property;
  if (!p.writeDirect) return p.write(carrier, value);
  if (!p.convert) return p.writeDirect(carrier, value);
  // Bit for bit (whole values: the floats past the width are always 0), so the
  // conversion's result is the one it would give now.
  if (!b.converted || std::memcmp(b.convertedFrom, value, sizeof b.convertedFrom) != 0) {
    CopyValue(value, b.convertedFrom);
    p.convert(value, b.convertedTo);
    b.converted = true;
  }
  p.writeDirect(carrier, b.convertedTo);
}

}  // namespace engine
