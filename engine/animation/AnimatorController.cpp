/*
 * Edits an animator state machine and turns its names into indices, hashes and clips. The Add and
 * Set calls store names and mark the controller unbuilt; Build then resolves it layer by layer,
 * each layer resolving its states and their transitions. An edit also clears the failure flag,
 * because EnsureBuilt does not retry a controller whose last build failed. State lookups answer
 * only while the controller is built.
 */
#include "engine/animation/AnimatorController.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorHash.hpp"
#include "engine/core/Log.hpp"

namespace engine {

ENGINE_REGISTER(AnimatorController, "Engine.AnimatorController")

namespace {
// Lets a check report and leave in one return statement; with a null `error` the message is
// dropped.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}
}  // namespace

int32_t AnimatorController::AddLayer(std::string name, float weight) {
  ControllerLayer layer;
  layer.name = std::move(name);
  layer.weight = weight;
  layers_.push_back(std::move(layer));
  built_ = false;
  buildFailed_ = false;
  return static_cast<int32_t>(layers_.size()) - 1;
}

int32_t AnimatorController::AddState(int32_t layer, std::string name, std::shared_ptr<AnimationClip> clip,
                                     float speed) {
  if (layer < 0 || layer >= static_cast<int32_t>(layers_.size())) {
    Log::Error("AnimatorController", "AddState '{}': no layer {}", name, layer);
    return -1;
  }
  ControllerState state;
  state.name = std::move(name);
  state.clip = AssetRef<AnimationClip>(std::move(clip));
  state.speed = speed;
  auto& states = layers_[static_cast<std::size_t>(layer)].states;
  states.push_back(std::move(state));
  built_ = false;
  buildFailed_ = false;
  return static_cast<int32_t>(states.size()) - 1;
}

void AnimatorController::AddTransition(int32_t layer, std::string from, std::string to, float exitTime,
                                       bool hasExitTime) {
  if (layer < 0 || layer >= static_cast<int32_t>(layers_.size())) {
    Log::Error("AnimatorController", "AddTransition '{}' -> '{}': no layer {}", from, to, layer);
    return;
  }
  // Only `from` has to exist by now. `to` is stored as a name and looked up by Build, so a
  // transition may point to a state added later.
  for (ControllerState& state : layers_[static_cast<std::size_t>(layer)].states) {
    if (state.name != from) continue;
    ControllerTransition t;
    t.to = std::move(to);
    t.exitTime = exitTime;
    t.hasExitTime = hasExitTime;
    state.transitions.push_back(std::move(t));
    built_ = false;
    buildFailed_ = false;
    return;
  }
  Log::Error("AnimatorController", "AddTransition: layer {} has no state '{}'", layer, from);
}

void AnimatorController::SetDefaultState(int32_t layer, std::string name) {
  if (layer < 0 || layer >= static_cast<int32_t>(layers_.size())) return;
  layers_[static_cast<std::size_t>(layer)].defaultState = std::move(name);
  built_ = false;
  buildFailed_ = false;
}

// Fills the state's resolved fields from its names. `state` is an element of `layer.states`, so
// that list must not grow or shrink meanwhile. A failure can leave some fields already written,
// which is why built_ stays false until every layer has passed.
bool AnimatorController::ResolveState(const ControllerLayer& layer, ControllerState& state,
                                      std::string* error) const {
  const std::string where = fmt::format("layer '{}' state '{}'", layer.name, state.name);
  state.nameHash = AnimatorStringToHash(state.name);
  // Layer "Base Layer" with state "Idle" hashes "Base Layer.Idle", which tells apart states of the
  // same name in different layers.
  state.fullPathHash = AnimatorStringToHash(layer.name + "." + state.name);
  if (!std::isfinite(state.speed)) return Fail(error, fmt::format("{}: speed is not a number", where));
  if (state.clip && !state.inlineClip.empty())
    return Fail(error, fmt::format("{}: has both a clip and an inline clip", where));
  // Assigned on every build, so an inline clip made by an earlier build does not linger after the
  // state's source has changed.
  state.motion = state.clip.shared();
  if (!state.inlineClip.empty()) {
    for (const ControllerClip& c : clips_) {
      if (c.name != state.inlineClip) continue;
      // Each state gets its own clip object, even when several states name the same inline clip.
      auto clip = std::make_shared<AnimationClip>();
      std::string clipError;
      if (!clip->SetContent(c.content, &clipError))
        return Fail(error, fmt::format("inline clip '{}': {}", c.name, clipError));
      state.motion = std::move(clip);
      break;
    }
    if (!state.motion) return Fail(error, fmt::format("{}: no inline clip named '{}'", where, state.inlineClip));
  }
  for (ControllerTransition& t : state.transitions) {
    t.target = -1;
    // The search runs on past a match, which is harmless since ResolveLayer has already refused
    // doubled names. A state may name itself as the target.
    for (std::size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == t.to) t.target = static_cast<int32_t>(i);
    if (t.target < 0) return Fail(error, fmt::format("{}: transition to unknown state '{}'", where, t.to));
    // NaN needs the isfinite test, as NaN < 0 is false. Without hasExitTime the value is not
    // checked at all.
    if (t.hasExitTime && (!std::isfinite(t.exitTime) || t.exitTime < 0))
      return Fail(error, fmt::format("{}: exit time {} of the transition to '{}' is not 0 or more", where,
                                     t.exitTime, t.to));
  }
  return true;
}

bool AnimatorController::ResolveLayer(ControllerLayer& layer, std::string* error) const {
  // Runs before any state is resolved, because the name lookups below rely on names being unique
  // within the layer.
  for (std::size_t i = 0; i < layer.states.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (layer.states[i].name == layer.states[j].name)
        return Fail(error, fmt::format("layer '{}' has two states named '{}'", layer.name, layer.states[i].name));
  for (ControllerState& state : layer.states)
    if (!ResolveState(layer, state, error)) return false;
  // Without a named default, a layer with three states starts at index 0 and an empty one gets -1.
  // A name that matches no state fails the build instead of falling back to the first.
  layer.defaultIndex = layer.states.empty() ? -1 : 0;
  if (!layer.defaultState.empty()) {
    layer.defaultIndex = -1;
    for (std::size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == layer.defaultState) layer.defaultIndex = static_cast<int32_t>(i);
    if (layer.defaultIndex < 0)
      return Fail(error, fmt::format("layer '{}': default state '{}' does not exist", layer.name, layer.defaultState));
  }
  if (!std::isfinite(layer.weight)) return Fail(error, fmt::format("layer '{}': weight is not a number", layer.name));
  return true;
}

void AnimatorController::Reflect(ReflectVisitor& v) {
  // Loading may drop clips that poses still owed were worked out from.
  Animator::WriteAllDeferredPoses();
  v.Field("layers", layers_);
  v.Field("clips", clips_);
}

bool AnimatorController::Build(std::string* error) {
  // Building may replace the clips of states.
  Animator::WriteAllDeferredPoses();
  // Cleared first, so that every early return below leaves the controller unbuilt.
  built_ = false;
  for (std::size_t i = 0; i < clips_.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (clips_[i].name == clips_[j].name) {
        buildFailed_ = true;
        return Fail(error, fmt::format("two inline clips named '{}'", clips_[i].name));
      }
  for (ControllerLayer& layer : layers_)
    if (!ResolveLayer(layer, error)) {
      buildFailed_ = true;
      return false;
    }
  built_ = true;
  buildFailed_ = false;
  // Raised only on success, so a changed number tells users of the controller that the resolved
  // data was made anew.
  ++version_;
  return true;
}

void AnimatorController::BuildAndLog() {
  std::string error;
  // A controller without a path, such as one made in code, logs under the class name instead.
  if (!Build(&error)) Log::Error(path().empty() ? "AnimatorController" : path(), "{}", error);
}

// Accepts the short or the full-path hash. If two states match, the one with the lower index wins.
int32_t AnimatorController::FindState(int32_t layer, int32_t hash) const {
  if (!built_ || layer < 0 || layer >= static_cast<int32_t>(layers_.size())) return -1;
  const auto& states = layers_[static_cast<std::size_t>(layer)].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace engine
