#pragma once
// The animated properties of one animator, resolved once: every (path, property)
// pair that any clip of its controller animates, bound to the component that carries
// it, with the value it had when bound (its rest value). Which pairs there are and
// which track names which is the same for every animator on a controller, so that is
// worked out once per controller (and again when its clips change) and shared. A pose is built each step
// from the rest values and the clips of the layers' current states, then written.
// A property that stops being animated (its state left) is set back to its rest value
// once, so code may move it again afterwards.
//
// Hundreds of properties change every frame, so the per-frame data lies in flat
// arrays indexed by binding, and each clip keeps the list of its usable tracks with
// what sampling them needs. Carriers are kept as plain pointers next to their
// handles; the handles are looked at again only when some object has gone since the
// last look (the object registry counts removals).
//
// When every bound property is a transform's local pose, the animator may owe the
// write instead (OwePose): nothing is built until someone looks at one of the
// transforms, and then the newest pose is built and written as it would have been.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimatedProperty.hpp"
#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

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
  // Before WritePose: the clip's properties count as animated at the last write, so
  // those it animated and the pose does not go back to rest (for a clip that an owed
  // pose applied and a newer one replaced, as its write would have left them).
  void CountAsWritten(int32_t slot);

  // Every bound property is a transform's local pose, so the pose may be owed.
  bool deferrable() const { return deferrable_; }
  // Each transform written to is owed a pose by `source` (see Transform::OwePose).
  void OwePose(DeferredPose& source);
  // Each transform owed a pose by `source` is let go, before the pose is written.
  void LetGo(const DeferredPose& source);

  std::size_t bindingCount() const { return carriers_.size(); }
  std::size_t clipCount() const { return clips_.size(); }

 private:
  static constexpr int32_t kWidth = AnimatedProperties::kMaxWidth;
  // Values are kMaxWidth floats wide, the floats past a property's width at 0, so
  // whole copies and compares are a couple of moves instead of library calls.
  struct Value {
    float v[kWidth] = {};
  };
  struct Carrier {
    Component* component = nullptr;  // null once it has gone, or when never found
    ObjectHandle handle;
    const AnimatedProperty* property = nullptr;
    // The property's plain writer and conversion, kept here for the per-frame loop.
    void (*writeDirect)(Component& carrier, const float* in) = nullptr;
    void (*convert)(const float* in, float* out) = nullptr;
  };
  // The last value converted for a property's writeDirect, and what it gave.
  struct Conversion {
    Value from;
    Value to;
    bool valid = false;
  };
  // One usable track of a clip.
  struct ClipTrack {
    uint32_t track = 0;
    uint32_t binding = 0;
    // The key after the time at the last sample, where the next search starts.
    uint32_t segment = 0;
    int32_t width = 0;
    bool rotation = false;
    // The track gives the same value at every time: no sampling needed.
    bool constant = false;
  };
  struct ClipMap {
    const AnimationClip* clip = nullptr;
    uint32_t revision = 0;
    // Every track's binding as bound, -1 when its target is missing; kept so a
    // clip whose tracks are rebuilt can be mapped again.
    std::vector<int32_t> trackBinding;
    std::vector<ClipTrack> tracks;
  };

  // Resolves a (path, property) pair named by `track`, the first track naming it.
  void BindKey(SceneObject& root, const AnimationClip::Track& track);
  // `trackKey`: each track's pair, by index.
  void AddClip(const AnimationClip& clip, const std::vector<uint32_t>& trackKey);
  void MapTracks(ClipMap& map) const;
  void CheckCarriers();
  void FindPoseTargets();
  void Write(std::size_t binding, const float* value);

  // Per binding, by index.
  std::vector<Carrier> carriers_;
  std::vector<Value> rest_;
  std::vector<Value> value_;
  std::vector<uint8_t> animated_;
  std::vector<uint8_t> wasAnimated_;
  std::vector<Conversion> conversions_;
  std::vector<ClipMap> clips_;
  // One binding per transform written to, when deferrable.
  std::vector<uint32_t> poseTargets_;
  bool deferrable_ = false;
  uint64_t removalsSeen_ = 0;
};

}  // namespace engine
