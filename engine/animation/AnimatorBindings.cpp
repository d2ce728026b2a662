#include "engine/animation/AnimatorBindings.hpp"

#include <algorithm>
#include <cstring>

#include "engine/animation/Float4.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

// What binding takes from the controller alone: its clips (each once, in the order
// of the states), the distinct (path, property) pairs their tracks name, in the order
// they first appear, and each clip's tracks as indices into those pairs.
struct AnimatorBindingPlan {
  struct Clip {
    // Held, so the pointer compared with the controller's is never another clip's.
    std::shared_ptr<AnimationClip> clip;
    uint32_t revision = 0;
    std::vector<uint32_t> trackKey;
  };
  std::vector<Clip> clips;
  // The first track naming each pair.
  std::vector<const AnimationClip::Track*> keys;
};

static_assert(AnimatedProperties::kMaxWidth == 4, "values are worked on as Float4");

namespace {
// Bit for bit, whole values (the floats past the width are always 0).
bool SameValue(const float* a, const float* b) {
  uint32_t differ = 0;
  for (int32_t i = 0; i < AnimatedProperties::kMaxWidth; ++i)
    differ |= FloatBits(a[i]) ^ FloatBits(b[i]);
  return differ == 0;
}

// Calls `visit` with each clip of the controller's states once, in order.
template <class Visit>
void ForEachClip(const AnimatorController& controller, Visit&& visit) {
  std::vector<const AnimationClip*> seen;
  for (const ControllerLayer& layer : controller.layers())
    for (const ControllerState& state : layer.states) {
      const AnimationClip* clip = state.motion.get();
      if (!clip || std::find(seen.begin(), seen.end(), clip) != seen.end()) continue;
      seen.push_back(clip);
      if (!visit(state.motion)) return;
    }
}

// Whether the plan was made from these clips as they are.
bool PlanFits(const AnimatorBindingPlan& plan, const AnimatorController& controller) {
  std::size_t n = 0;
  bool fits = true;
  ForEachClip(controller, [&](const std::shared_ptr<AnimationClip>& clip) {
    fits = n < plan.clips.size() && plan.clips[n].clip == clip && plan.clips[n].revision == clip->revision();
    ++n;
    return fits;
  });
  return fits && n == plan.clips.size();
}

std::shared_ptr<AnimatorBindingPlan> MakePlan(const AnimatorController& controller) {
  auto plan = std::make_shared<AnimatorBindingPlan>();
  ForEachClip(controller, [&](const std::shared_ptr<AnimationClip>& clip) {
    AnimatorBindingPlan::Clip entry;
    entry.clip = clip;
    entry.revision = clip->revision();
    entry.trackKey.reserve(clip->tracks().size());
    for (const AnimationClip::Track& track : clip->tracks()) {
      std::size_t k = 0;
      for (; k < plan->keys.size(); ++k) {
        const AnimationClip::Track& key = *plan->keys[k];
        if (key.pathHash == track.pathHash && key.propertyHash == track.propertyHash && key.path == track.path &&
            key.property == track.property)
          break;
      }
      if (k == plan->keys.size()) plan->keys.push_back(&track);
      entry.trackKey.push_back(static_cast<uint32_t>(k));
    }
    plan->clips.push_back(std::move(entry));
    return true;
  });
  return plan;
}

const AnimatorBindingPlan& PlanFor(const AnimatorController& controller) {
  std::shared_ptr<AnimatorBindingPlan>& kept = controller.bindingPlan();
  if (!kept || !PlanFits(*kept, controller)) kept = MakePlan(controller);
  return *kept;
}
}  // namespace

void AnimatorBindings::Clear() {
  carriers_.clear();
  rest_.clear();
  value_.clear();
  animated_.clear();
  wasAnimated_.clear();
  conversions_.clear();
  clips_.clear();
  poseTargets_.clear();
  deferrable_ = false;
}

void AnimatorBindings::Bind(SceneObject& root, const AnimatorController& controller) {
  Clear();
  const AnimatorBindingPlan& plan = PlanFor(controller);
  carriers_.reserve(plan.keys.size());
  rest_.reserve(plan.keys.size());
  for (const AnimationClip::Track* key : plan.keys) BindKey(root, *key);
  clips_.reserve(plan.clips.size());
  for (const AnimatorBindingPlan::Clip& clip : plan.clips) AddClip(*clip.clip, clip.trackKey);
  const std::size_t count = carriers_.size();
  value_.assign(count, Value{});
  animated_.assign(count, 0);
  wasAnimated_.assign(count, 0);
  conversions_.assign(count, Conversion{});
  removalsSeen_ = ObjectRegistry::RemovalCount();
  FindPoseTargets();
}

void AnimatorBindings::FindPoseTargets() {
  deferrable_ = true;
  for (std::size_t i = 0; i < carriers_.size() && deferrable_; ++i) {
    const Carrier& c = carriers_[i];
    if (!c.property) continue;
    if (!c.property->transformPose) {
      deferrable_ = false;
      break;
    }
    bool known = false;
    for (uint32_t target : poseTargets_) known = known || carriers_[target].component == c.component;
    if (!known) poseTargets_.push_back(static_cast<uint32_t>(i));
  }
  if (!deferrable_) poseTargets_.clear();
}

void AnimatorBindings::AddClip(const AnimationClip& clip, const std::vector<uint32_t>& trackKey) {
  ClipMap map;
  map.clip = &clip;
  map.trackBinding.reserve(trackKey.size());
  const auto& tracks = clip.tracks();
  // A track binds where its pair is bound, when the property takes its width.
  for (std::size_t t = 0; t < trackKey.size(); ++t) {
    const AnimatedProperty* p = carriers_[trackKey[t]].property;
    map.trackBinding.push_back(p && p->width == tracks[t].width ? static_cast<int32_t>(trackKey[t]) : -1);
  }
  MapTracks(map);
  clips_.push_back(std::move(map));
}

void AnimatorBindings::MapTracks(ClipMap& map) const {
  map.revision = map.clip->revision();
  map.tracks.clear();
  const auto& tracks = map.clip->tracks();
  map.tracks.reserve(std::min(map.trackBinding.size(), tracks.size()));
  // A clip rebuilt since binding keeps its bindings by track index, as far as
  // its tracks still go and their widths still match.
  for (std::size_t t = 0; t < map.trackBinding.size() && t < tracks.size(); ++t) {
    const int32_t index = map.trackBinding[t];
    if (index < 0) continue;
    const AnimatedProperty& p = *carriers_[static_cast<std::size_t>(index)].property;
    const AnimationClip::Track& track = tracks[t];
    if (track.width != p.width) continue;
    ClipTrack entry;
    entry.track = static_cast<uint32_t>(t);
    entry.binding = static_cast<uint32_t>(index);
    entry.width = p.width;
    entry.rotation = p.rotation;
    // Between two equal keys a rotation is normalised, which may move its bits.
    entry.constant = track.times.size() == 1 || (track.sameKeys && !(p.rotation && p.width == 4));
    map.tracks.push_back(entry);
  }
}

void AnimatorBindings::BindKey(SceneObject& root, const AnimationClip::Track& track) {
  Carrier carrier;
  Value rest;
  SceneObject* target = root.Find(track.path);
  Component* component = nullptr;
  if (!target) {
    Log::Warning(root.Path(), "animation track target '{}' not found; its {} track is ignored", track.path,
                 track.property);
  } else if (const AnimatedProperty* p = AnimatedProperties::Resolve(track.property, *target, component)) {
    if (p->width != track.width) {
      Log::Warning(target->Path(), "animation track {} has {} numbers per key, the property takes {}; ignored",
                   track.property, track.width, p->width);
    } else {
      carrier.property = p;
      carrier.component = component;
      carrier.handle = component->Handle();
      carrier.writeDirect = p->writeDirect;
      carrier.convert = p->convert;
      p->read(*component, rest.v);
    }
  } else {
    Log::Warning(target->Path(), "no component here has the animated property '{}'; the track is ignored",
                 track.property);
  }
  carriers_.push_back(carrier);
  rest_.push_back(rest);
}

int32_t AnimatorBindings::ClipSlot(const AnimationClip* clip) const {
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].clip == clip) return static_cast<int32_t>(i);
  return -1;
}

void AnimatorBindings::BeginPose() {
  const std::size_t count = carriers_.size();
  Value* value = value_.data();
  const Value* rest = rest_.data();
  for (std::size_t i = 0; i < count; ++i) value[i] = rest[i];
  std::fill(animated_.begin(), animated_.end(), 0);
}

void AnimatorBindings::ApplyClip(int32_t slot, float localTime, float weight) {
  if (slot < 0 || weight <= 0) return;
  ClipMap& map = clips_[static_cast<std::size_t>(slot)];
  const AnimationClip& clip = *map.clip;
  if (map.revision != clip.revision()) MapTracks(map);
  Value* values = value_.data();
  uint8_t* animated = animated_.data();
  const auto& tracks = clip.tracks();
  for (ClipTrack& entry : map.tracks) {
    float* value = values[entry.binding].v;
    animated[entry.binding] = 1;
    float scratch[kWidth];
    const float* sampled = entry.constant ? tracks[entry.track].wideValues.data()
                                          : clip.SampleWide(entry.track, localTime, entry.rotation, entry.segment, scratch);
    if (weight >= 1) {
      Store4(value, Load4(sampled));
      continue;
    }
    // Quaternions blend along the shorter arc; the write normalises.
    float sign = 1;
    if (entry.rotation) {
      float dot = 0;
      for (int32_t i = 0; i < entry.width; ++i) dot += value[i] * sampled[i];
      if (dot < 0) sign = -1;
    }
    for (int32_t i = 0; i < entry.width; ++i) value[i] += (sign * sampled[i] - value[i]) * weight;
  }
}

void AnimatorBindings::CountAsWritten(int32_t slot) {
  ClipMap& map = clips_[static_cast<std::size_t>(slot)];
  if (map.revision != map.clip->revision()) MapTracks(map);
  for (const ClipTrack& entry : map.tracks) wasAnimated_[entry.binding] = 1;
}

void AnimatorBindings::CheckCarriers() {
  removalsSeen_ = ObjectRegistry::RemovalCount();
  for (Carrier& c : carriers_)
    if (c.component && ObjectRegistry::Resolve(c.handle) != c.component) c.component = nullptr;
}

inline void AnimatorBindings::Write(std::size_t binding, const float* value) {
  const Carrier& carrier = carriers_[binding];
  if (!carrier.writeDirect) return carrier.property->write(*carrier.component, value);
  if (!carrier.convert) return carrier.writeDirect(*carrier.component, value);
  // Bit for bit, so the conversion's result is the one it would give now.
  Conversion& c = conversions_[binding];
  if (!c.valid || !SameValue(c.from.v, value)) {
    Store4(c.from.v, Load4(value));
    carrier.convert(value, c.to.v);
    c.valid = true;
  }
  carrier.writeDirect(*carrier.component, c.to.v);
}

void AnimatorBindings::WritePose() {
  // Locals, not members: the writers are called through pointers, after which the
  // members would be read again on every binding.
  const std::size_t count = carriers_.size();
  const Carrier* carriers = carriers_.data();
  const uint8_t* animatedNow = animated_.data();
  uint8_t* animatedBefore = wasAnimated_.data();
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t animated = animatedNow[i];
    const uint8_t before = animatedBefore[i];
    animatedBefore[i] = animated;
    if ((animated | before) == 0) continue;
    // A property written by other code may take objects with it.
    if (removalsSeen_ != ObjectRegistry::RemovalCount()) CheckCarriers();
    if (carriers[i].component) Write(i, animated ? value_[i].v : rest_[i].v);
  }
}

void AnimatorBindings::OwePose(DeferredPose& source) {
  const Carrier* carriers = carriers_.data();
  for (uint32_t target : poseTargets_) {
    // Another source's pose written on the way may take objects with it.
    if (removalsSeen_ != ObjectRegistry::RemovalCount()) CheckCarriers();
    if (Component* c = carriers[target].component) static_cast<Transform*>(c)->OwePose(source);
  }
}

void AnimatorBindings::LetGo(const DeferredPose& source) {
  if (removalsSeen_ != ObjectRegistry::RemovalCount()) CheckCarriers();
  for (uint32_t target : poseTargets_)
    if (Component* c = carriers_[target].component) static_cast<Transform*>(c)->PoseWritten(source);
}

}  // namespace engine
