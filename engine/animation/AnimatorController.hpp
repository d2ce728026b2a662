#pragma once
// An animator state machine: ordered layers, each with named states and a default
// state. A state shows a clip (a clip asset, or one written inline in the controller)
// at a speed; a state without a clip (such as "New State") animates nothing and is
// complete at once. Authored transitions move a layer to another state when the
// state's normalized time reaches the exit time; a transition without exit time is
// taken on the first step after the state was entered. Transitions switch at once
// (no cross-fade); the next state starts at its beginning.
//
// Layers are applied in order: a later layer's animated properties replace those
// of the layers before it by its weight (0 to 1). The first layer always has weight 1.
//
// JSON, resources/<path>.json:
//   {"type": "Engine.AnimatorController", "fields": {
//     "layers": [
//       {"name": "Base Layer", "defaultState": "Idle", "states": [
//         {"name": "Idle", "clip": "Animations/Doctor/Idle"},
//         {"name": "Cure", "inlineClip": "cure", "speed": 1.5,
//          "transitions": [{"to": "Idle", "exitTime": 1.0}]}]},
//       {"name": "Head", "weight": 1, "states": [{"name": "New State"}, {"name": "Big", "inlineClip": "big"}]}],
//     "clips": [
//       {"name": "cure", "length": 2, "tracks": [], "events": [{"time": 2, "function": "AnimationFinished"}]},
//       {"name": "big", "length": 1, "loop": true, "tracks": [...]}]}}
// "clip" is a resource path of an "Engine.AnimationClip"; "inlineClip" names an entry
// of "clips" (same fields as a clip file, plus "name"). A missing "defaultState"
// means the first state. Transitions default to "hasExitTime": true, "exitTime": 1.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.hpp"
#include "engine/core/Asset.hpp"

namespace engine {

struct AnimatorBindingPlan;

struct ControllerTransition {
  std::string to;
  float exitTime = 1;
  bool hasExitTime = true;
  // Resolved by Build: index of `to` in the layer.
  int32_t target = -1;
  void Reflect(ReflectVisitor& v) {
    v.Field("to", to);
    v.Field("exitTime", exitTime);
    v.Field("hasExitTime", hasExitTime);
  }
};

struct ControllerState {
  std::string name;
  AssetRef<AnimationClip> clip;
  std::string inlineClip;
  float speed = 1;
  std::vector<ControllerTransition> transitions;
  // Resolved by Build.
  std::shared_ptr<AnimationClip> motion;
  int32_t nameHash = 0;
  int32_t fullPathHash = 0;  // hash of "<layer name>.<state name>"
  void Reflect(ReflectVisitor& v) {
    v.Field("name", name);
    v.Field("clip", clip);
    v.Field("inlineClip", inlineClip);
    v.Field("speed", speed);
    v.Field("transitions", transitions);
  }
};

struct ControllerLayer {
  std::string name;
  float weight = 1;
  std::string defaultState;
  std::vector<ControllerState> states;
  // Resolved by Build: -1 when the layer has no states.
  int32_t defaultIndex = -1;
  void Reflect(ReflectVisitor& v) {
    v.Field("name", name);
    v.Field("weight", weight);
    v.Field("defaultState", defaultState);
    v.Field("states", states);
  }
};

struct ControllerClip {
  std::string name;
  ClipContent content;
  void Reflect(ReflectVisitor& v) {
    v.Field("name", name);
    content.Reflect(v);
  }
};

class AnimatorController : public Asset {
  ENGINE_OBJECT(AnimatorController, Asset)
 public:
  AnimatorController() = default;

  // Building in code; names are resolved by Build (or, failing that, by the first
  // animator that uses the controller, which logs what is wrong).
  int32_t AddLayer(std::string name, float weight = 1);
  // Adds a state to a layer (no clip: an empty state). Returns its index, -1 for a bad layer.
  int32_t AddState(int32_t layer, std::string name, std::shared_ptr<AnimationClip> clip = nullptr, float speed = 1);
  void AddTransition(int32_t layer, std::string from, std::string to, float exitTime = 1, bool hasExitTime = true);
  void SetDefaultState(int32_t layer, std::string name);

  // Resolves names and inline clips; false with `error` set when something is unknown
  // or doubled. Each successful build raises version().
  bool Build(std::string* error);
  // Builds if something changed since the last build; errors go to the log. Asked
  // on every state query, so the built case returns inline.
  void EnsureBuilt() {
    if (!built_ && !buildFailed_) BuildAndLog();
  }
  bool IsBuilt() const { return built_; }
  uint32_t version() const { return version_; }

  const std::vector<ControllerLayer>& layers() const { return layers_; }
  // Index of the state with that short-name (or full-path) hash, -1 when absent.
  int32_t FindState(int32_t layer, int32_t hash) const;

  void Reflect(ReflectVisitor& v) override;
  bool OnLoaded(std::string* error) override { return Build(error); }

  // Kept by AnimatorBindings: how the tracks of this controller's clips map to
  // properties, shared by every animator bound to it (it checks the clips itself).
  std::shared_ptr<AnimatorBindingPlan>& bindingPlan() const { return bindingPlan_; }

 private:
  void BuildAndLog();
  bool ResolveLayer(ControllerLayer& layer, std::string* error) const;
  bool ResolveState(const ControllerLayer& layer, ControllerState& state, std::string* error) const;

  std::vector<ControllerLayer> layers_;
  std::vector<ControllerClip> clips_;
  bool built_ = false;
  bool buildFailed_ = false;
  uint32_t version_ = 0;
  mutable std::shared_ptr<AnimatorBindingPlan> bindingPlan_;
};

}  // namespace engine
