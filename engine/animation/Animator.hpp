#pragma once
// Plays an AnimatorController on the object it sits on: one current state per layer,
// clip poses written to the objects the tracks name, events called on the behaviours
// of this object.
//
// Steps: the animation system steps every enabled animator on an active object once
// per frame, after the routines and before LateUpdate, by the frame's scaled delta
// time; Advance(dt) steps by hand. Both multiply by speed() and by the state's speed.
// One step of a layer does exactly one of:
//   - a Play requested since the last step takes effect: the state starts at the
//     requested normalized time, its pose is shown and events at that time fire;
//   - a state that has just become current (the default state at the first step)
//     shows its first pose and fires the events at its start;
//   - otherwise time advances, events passed fire, and the first transition whose
//     exit time was reached moves the layer to its target (which starts at 0).
//     Played backwards (a negative speed) time runs back, firing no events and
//     taking no transitions.
// Until a Play takes effect the layer reports the state it had before. Events fire
// after the step's pose is written, so handlers see the new pose; a handler's Play
// waits for the next step.
//
// Normalized time is time / length and keeps growing past 1, for looping and
// non-looping states alike (the pose of a non-looping clip holds at its end). A state
// of length 0, or without a clip, reports normalized time 1 from the moment it starts.
//
// An animator that moves nothing but transforms' local poses does not write them at
// the step: it owes them (see DeferredPose in Transform.hpp) until someone looks at or
// changes one of those transforms, its bindings or controller change, a clip or
// controller is edited, or it is destroyed. What is written then is exactly what the
// step would have written; steps that nobody looked at in between cost no pose.
//
// Deactivating the object resets every layer to its default state at the next step
// (as a Play would), unless m_keepStateOnDisable is set; disabling only the component
// pauses it where it is.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorBindings.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/animation/AnimatorHash.hpp"
#include "engine/core/Asset.hpp"
#include "engine/core/Behaviour.hpp"

namespace engine {

struct AnimatorStateInfo {
  int32_t shortNameHash = 0;
  int32_t fullPathHash = 0;  // hash of "<layer name>.<state name>"
  float normalizedTime = 0;
  float length = 0;  // seconds of the state's clip; 0 without a clip
  float speed = 1;   // the state's own speed
  bool loop = false;
  bool IsName(std::string_view name) const {
    int32_t h = AnimatorStringToHash(name);
    return h == shortNameHash || h == fullPathHash;
  }
};

// The short-name hash and normalized time of a layer's current state, as
// AnimatorStateInfo has them: for callers that look every frame.
struct AnimatorStateTime {
  int32_t shortNameHash = 0;
  float normalizedTime = 0;
};

class Animator : public Behaviour, public DeferredPose {
  ENGINE_OBJECT(Animator, Behaviour)
 public:
  // As the normalized time of Play: keep a state that is already current running
  // where it is; any other state starts at 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  // Layer argument of Play: the first layer that has the state.
  static constexpr int32_t kAnyLayer = -1;

  Animator() = default;
  ~Animator() override;

  static int32_t StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  const AssetRef<AnimatorController>& controller() const { return m_controller; }
  // Another controller restarts every layer in its default state and drops pending plays.
  void SetController(AssetRef<AnimatorController> controller);

  // Asks for a state (by name, or by short-name or full-path hash) on a layer, from a
  // normalized time; takes effect at the next step. A later Play on the same layer
  // before that step replaces it. A state the layer does not have is reported in
  // the log (once per state and layer) and ignored: the layer keeps its state and any
  // play already pending.
  void Play(std::string_view stateName, int32_t layer = kAnyLayer, float normalizedTime = kKeepTime);
  void Play(int32_t stateHash, int32_t layer = kAnyLayer, float normalizedTime = kKeepTime);
  // As Play by name, for callers that ask for the same state every frame: the name's
  // hash (StringToHash(stateName), e.g. worked out at compile time) comes with it, so
  // the name is only read for the log.
  void PlayHashed(int32_t stateHash, std::string_view stateName, int32_t layer, float normalizedTime = kKeepTime) {
    RequestPlay(stateHash, layer, normalizedTime, stateName);
  }

  // All zero for a layer that does not exist.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
  // The same state's hash and normalized time, without the rest.
  AnimatorStateTime GetCurrentStateTime(int32_t layer) const {
    // Ready: the controller is built and current, and the layers are its own.
    if (!IsReady() || layer < 0 || layer >= static_cast<int32_t>(layers_.size())) return StateTimeFromInfo(layer);
    const LayerPlayback& p = layers_[static_cast<std::size_t>(layer)];
    if (p.state < 0) return {};
    const float length = p.clip ? p.clip->length() : 0;
    return {p.nameHash, length > 0 ? static_cast<float>(p.time / length) : 1.0f};
  }
  // The clip of the layer's current state; null for an empty state.
  const AnimationClip* GetCurrentAnimatorClip(int32_t layer) const;
  bool HasState(int32_t layer, int32_t stateHash) const;

  int32_t layerCount() const;
  std::string_view GetLayerName(int32_t layer) const;
  int32_t GetLayerIndex(std::string_view name) const;
  float GetLayerWeight(int32_t layer) const;
  void SetLayerWeight(int32_t layer, float weight);

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  bool keepStateOnDisable() const { return m_keepStateOnDisable; }
  void SetKeepStateOnDisable(bool keep) { m_keepStateOnDisable = keep; }

  // One step by hand, of `deltaTime` × speed() seconds, whether or not the animator
  // is enabled. Ignored (with a warning) when called from one of its own events.
  void Advance(float deltaTime);
  // Resolves the track targets again (after the hierarchy changed), taking the
  // properties' current values as their rest values.
  void Rebind();

  // Whether the last step's pose is owed (not yet written).
  bool owesPose() const { return owingIndex_ >= 0; }
  // Writes the pose the last step owes, if any.
  void WriteDeferredPose() override;
  // Every animator that owes a pose writes it: clips and controllers call it before
  // they change, as the owed poses were worked out from them as they are.
  static void WriteAllDeferredPoses();

  void Reflect(ReflectVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct EventWindow {
    const AnimationClip* clip = nullptr;
    double from = 0;
    double to = 0;
    bool includeFrom = false;
  };
  struct LayerPlayback {
    int32_t state = -1;
    double time = 0;  // seconds into the state, from its start (may pass the length)
    double loops = 0;  // whole loops of its clip at the last pose, to wrap the time quickly
    bool startDue = false;
    // The state has no clip and no transitions (or there is none): a step without a
    // play pending changes nothing.
    bool still = false;
    // Of the current state, taken when it becomes current (only a controller build
    // changes them, and that rebuilds the layers): its clip, speed, and whether it
    // has transitions.
    const AnimationClip* clip = nullptr;
    float speed = 1;
    bool hasTransitions = false;
    int32_t nameHash = 0;
    // The last two states a Play by hash found on this layer (a character going
    // back and forth between two), -1 for none yet.
    int32_t foundHash[2] = {0, 0};
    int32_t foundState[2] = {-1, -1};
    int32_t foundNext = 0;
    int32_t clipSlot = -1;
    float weight = 1;
    bool pending = false;
    int32_t pendingState = -1;
    float pendingTime = 0;
    EventWindow windows[2];
    int32_t windowCount = 0;
    // What the last step's pose takes from this layer: the clip slot (-1 for none),
    // the clip and the layer's weight. Its state time is `time`: nothing moves that
    // between the steps.
    int32_t poseSlot = -1;
    const AnimationClip* poseClip = nullptr;
    float poseWeight = 0;
  };

  bool IsReady() const {
    return m_controller && m_controller->IsBuilt() && initializedFor_ == m_controller.shared() &&
           initializedVersion_ == m_controller->version();
  }
  AnimatorStateTime StateTimeFromInfo(int32_t layer) const;
  void EnsureInitialized();
  void Initialize();
  void EnsureBound();
  void RequestPlay(int32_t stateHash, int32_t layer, float normalizedTime, std::string_view name);
  void ReportUnknownState(int32_t stateHash, int32_t layer, std::string_view name);
  void ResetLayers();
  void StepLayer(LayerPlayback& playback, const ControllerLayer& layer, double deltaTime);
  void EnterState(LayerPlayback& playback, const ControllerLayer& layer, int32_t state, double time);
  static void TakeState(LayerPlayback& playback, const ControllerState* state);
  // The step passes [from, to] of the clip (from itself only with includeFrom).
  void OpenWindow(LayerPlayback& playback, const AnimationClip& clip, double from, double to, bool includeFrom);
  bool ExitTimeReached(const ControllerTransition& t, const ControllerState& state, double before,
                       double after) const;
  // Nothing pending or due, and a step leaves the layer as it is but for its time.
  static bool LayerQuiet(const LayerPlayback& p);
  // An edit of the controller only marks it unbuilt: the next full step builds it.
  bool CanStepQuiet() const { return quiet_ && initializedFor_->IsBuilt() && sceneObject() && !IsDestroyed(); }
  // A step of a quiet animator: only the clips' times move. What the full step does
  // for it, without the checks: its windows are never read, as no clip has events.
  void StepQuiet(float deltaTime) {
    double dt = static_cast<double>(deltaTime) * speed_;
    if (!std::isfinite(dt)) dt = 0;
    for (LayerPlayback& p : layers_)
      if (p.clip && p.clip->length() > 0) p.time += dt * static_cast<double>(p.speed);
  }
  void ShowPose();
  void BuildPose();
  void FireEvents();
  bool Deliver(const AnimationClip& clip, const AnimationClip::Event& event);
  bool StepAborted() const;
  static float NormalizedTime(const ControllerState& state, double time);

  AssetRef<AnimatorController> m_controller;
  bool m_keepStateOnDisable = false;

  float speed_ = 1;
  std::shared_ptr<AnimatorController> initializedFor_;
  uint32_t initializedVersion_ = 0;
  std::vector<LayerPlayback> layers_;
  AnimatorBindings bindings_;
  bool bound_ = false;
  bool resetDue_ = false;
  bool stepping_ = false;
  // Whether a window of this step's layers is on a clip with events.
  bool eventsDue_ = false;
  // Whether a layer's state, clip slot or weight changed since the pose was last
  // recorded. While a pose is owed, a step that only moved the times records nothing.
  bool poseRecordDue_ = true;
  // The last step left a pose owed with nothing to record, no play pending, no start
  // or reset due, and every layer still or on a clip with no events and no
  // transitions: the next step only moves the clips' times (StepQuiet). Whatever
  // could change that (a play, a layer weight, a rebind, a reset, a new controller,
  // writing the owed pose, which every clip edit and controller build does first) clears it.
  bool quiet_ = false;
  // Raised whenever the layers are rebuilt, so a step notices when one of its own
  // events replaced the controller under it.
  uint32_t generation_ = 0;
  uint32_t stepGeneration_ = 0;
  bool activeAtStepStart_ = false;
  std::vector<std::pair<int32_t, int32_t>> reportedUnknownStates_;
  std::vector<std::pair<const AnimationClip*, const AnimationClip::Event*>> reportedUnheardEvents_;

  friend class AnimationSystem;
  int32_t systemIndex_ = -1;
  // Place among the animators that owe a pose; -1 when none is owed.
  int32_t owingIndex_ = -1;
  // Clip slots that steps owing a pose applied, before a newer one applied others.
  std::vector<int32_t> passedSlots_;
};

}  // namespace engine
