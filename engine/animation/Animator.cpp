#include "engine/animation/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace engine {

ENGINE_REGISTER(Animator, "Engine.Animator")

namespace {
// Key of "the animator has no usable controller" among the once-only reports.
constexpr int32_t kNoControllerLayer = -2;

bool IsKeepTime(float normalizedTime) { return std::isinf(normalizedTime) && normalizedTime < 0; }

// A state whose steps change nothing once it has started.
bool IsStill(const ControllerState& state) { return !state.motion && state.transitions.empty(); }

// Whether ApplyClip uses a layer with these arguments.
bool Applies(int32_t slot, float weight) { return !(slot < 0 || weight <= 0); }

// The animators that owe a pose; each knows its place here. Never freed, so an
// animator that outlives the statics (a world in a static) still finds it.
std::vector<Animator*>& Owing() {
  static auto* owing = new std::vector<Animator*>;
  return *owing;
}
}  // namespace

Animator::~Animator() { WriteDeferredPose(); }

void Animator::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  // The controller may be replaced under the layers.
  quiet_ = false;
  v.Field("m_controller", m_controller);
  v.Field("m_keepStateOnDisable", m_keepStateOnDisable);
}

// ---- set-up -------------------------------------------------------------------

void Animator::EnsureInitialized() {
  AnimatorController* controller = m_controller.get();
  if (controller) controller->EnsureBuilt();
  if (!controller || !controller->IsBuilt()) {
    if (initializedFor_) {
      WriteDeferredPose();
      initializedFor_.reset();
      layers_.clear();
      bindings_.Clear();
      bound_ = false;
      poseRecordDue_ = true;
      ++generation_;
    }
    return;
  }
  if (!IsReady()) Initialize();
}

void Animator::Initialize() {
  WriteDeferredPose();
  initializedFor_ = m_controller.shared();
  initializedVersion_ = m_controller->version();
  const auto& defs = m_controller->layers();
  layers_.assign(defs.size(), LayerPlayback{});
  for (std::size_t i = 0; i < defs.size(); ++i) layers_[i].weight = i == 0 ? 1.0f : defs[i].weight;
  bindings_.Clear();
  bound_ = false;
  resetDue_ = false;
  ResetLayers();
  ++generation_;
}

void Animator::ResetLayers() {
  const auto& defs = m_controller->layers();
  poseRecordDue_ = true;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    LayerPlayback& p = layers_[i];
    p.state = defs[i].defaultIndex;
    p.time = 0;
    p.startDue = p.state >= 0;
    p.windowCount = 0;
    const ControllerState* state = p.state >= 0 ? &defs[i].states[static_cast<std::size_t>(p.state)] : nullptr;
    TakeState(p, state);
    p.clipSlot = bound_ && state ? bindings_.ClipSlot(state->motion.get()) : -1;
  }
}

void Animator::EnsureBound() {
  if (bound_ || !sceneObject()) return;
  // The rest values are read from what the pose owed so far leaves.
  WriteDeferredPose();
  bindings_.Bind(*sceneObject(), *m_controller);
  bound_ = true;
  poseRecordDue_ = true;
  // Room for every clip up front: steps never allocate.
  passedSlots_.reserve(bindings_.clipCount());
  const auto& defs = m_controller->layers();
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    LayerPlayback& p = layers_[i];
    p.clipSlot =
        p.state >= 0 ? bindings_.ClipSlot(defs[i].states[static_cast<std::size_t>(p.state)].motion.get()) : -1;
  }
}

void Animator::SetController(AssetRef<AnimatorController> controller) {
  if (controller == m_controller) return;
  m_controller = std::move(controller);
  EnsureInitialized();
}

void Animator::Rebind() {
  bound_ = false;
  quiet_ = false;
}

void Animator::Awake() { EnsureInitialized(); }

void Animator::OnEnable() {
  if (World* world = sceneObject()->world()) world->GetSystem<AnimationSystem>().Add(this);
}

void Animator::OnDestroy() { WriteDeferredPose(); }

void Animator::OnDisable() {
  if (World* world = sceneObject()->world())
    if (auto* system = world->FindSystem<AnimationSystem>()) system->Remove(this);
  // Only a deactivated object starts over; a disabled component just pauses.
  if (m_keepStateOnDisable || sceneObject()->activeInHierarchy()) return;
  resetDue_ = true;
  quiet_ = false;
  for (LayerPlayback& p : layers_) p.pending = false;
}

// ---- requests -----------------------------------------------------------------

void Animator::Play(std::string_view stateName, int32_t layer, float normalizedTime) {
  RequestPlay(StringToHash(stateName), layer, normalizedTime, stateName);
}

void Animator::Play(int32_t stateHash, int32_t layer, float normalizedTime) {
  RequestPlay(stateHash, layer, normalizedTime, {});
}

void Animator::RequestPlay(int32_t stateHash, int32_t layer, float normalizedTime, std::string_view name) {
  // A ready animator's controller is built and current, so set-up has nothing to do.
  if (!IsReady()) {
    EnsureInitialized();
    if (!IsReady()) return ReportUnknownState(stateHash, kNoControllerLayer, name);
  }
  const auto count = static_cast<int32_t>(layers_.size());
  int32_t state = -1;
  if (layer == kAnyLayer) {
    for (int32_t l = 0; l < count && state < 0; ++l)
      if ((state = m_controller->FindState(l, stateHash)) >= 0) layer = l;
  } else if (layer >= 0 && layer < count) {
    // Callers ask for the same state frame after frame. The layers are rebuilt with
    // every controller build, so a state found is good for as long as they last.
    LayerPlayback& p = layers_[static_cast<std::size_t>(layer)];
    if (p.foundState[0] >= 0 && p.foundHash[0] == stateHash) {
      state = p.foundState[0];
    } else if (p.foundState[1] >= 0 && p.foundHash[1] == stateHash) {
      state = p.foundState[1];
    } else if ((state = m_controller->FindState(layer, stateHash)) >= 0) {
      p.foundHash[p.foundNext] = stateHash;
      p.foundState[p.foundNext] = state;
      p.foundNext ^= 1;
    }
  }
  if (state < 0) return ReportUnknownState(stateHash, layer, name);
  if (std::isnan(normalizedTime) || (!IsKeepTime(normalizedTime) && normalizedTime < 0)) normalizedTime = 0;
  if (std::isinf(normalizedTime) && normalizedTime > 0) normalizedTime = 0;
  LayerPlayback& p = layers_[static_cast<std::size_t>(layer)];
  // Keeping the current state running, with nothing else pending and no restart due,
  // is what the next step does anyway.
  if (IsKeepTime(normalizedTime) && !p.pending && state == p.state && !resetDue_) return;
  p.pending = true;
  quiet_ = false;
  p.pendingState = state;
  p.pendingTime = normalizedTime;
}

void Animator::ReportUnknownState(int32_t stateHash, int32_t layer, std::string_view name) {
  const std::pair<int32_t, int32_t> key{stateHash, layer};
  if (std::find(reportedUnknownStates_.begin(), reportedUnknownStates_.end(), key) != reportedUnknownStates_.end())
    return;
  reportedUnknownStates_.push_back(key);
  const std::string context = sceneObject() ? sceneObject()->Path() : std::string("Animator");
  const std::string label = name.data() ? fmt::format("'{}'", name) : fmt::format("with hash {}", stateHash);
  if (layer == kNoControllerLayer)
    Log::Warning(context, "Play state {}: the animator has no usable controller; ignored", label);
  else if (layer == kAnyLayer)
    Log::Warning(context, "Play state {}: no layer has this state; ignored", label);
  else if (layer < 0 || layer >= static_cast<int32_t>(layers_.size()))
    Log::Warning(context, "Play state {}: there is no layer {}; ignored", label, layer);
  else
    Log::Warning(context, "Play state {}: layer {} has no such state; ignored", label, layer);
}

// ---- queries --------------------------------------------------------------------

float Animator::NormalizedTime(const ControllerState& state, double time) {
  const float length = state.motion ? state.motion->length() : 0;
  return length > 0 ? static_cast<float>(time / length) : 1.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
  AnimatorController* controller = m_controller.get();
  if (controller) controller->EnsureBuilt();
  if (!controller || !controller->IsBuilt() || layer < 0 || layer >= static_cast<int32_t>(controller->layers().size()))
    return {};
  const ControllerLayer& def = controller->layers()[static_cast<std::size_t>(layer)];
  const bool ready = IsReady();
  const int32_t state = ready ? layers_[static_cast<std::size_t>(layer)].state : def.defaultIndex;
  if (state < 0) return {};
  const ControllerState& s = def.states[static_cast<std::size_t>(state)];
  AnimatorStateInfo info;
  info.shortNameHash = s.nameHash;
  info.fullPathHash = s.fullPathHash;
  info.normalizedTime = NormalizedTime(s, ready ? layers_[static_cast<std::size_t>(layer)].time : 0.0);
  info.length = s.motion ? s.motion->length() : 0;
  info.speed = s.speed;
  info.loop = s.motion && s.motion->loop();
  return info;
}

AnimatorStateTime Animator::StateTimeFromInfo(int32_t layer) const {
  const AnimatorStateInfo info = GetCurrentAnimatorStateInfo(layer);
  return {info.shortNameHash, info.normalizedTime};
}

const AnimationClip* Animator::GetCurrentAnimatorClip(int32_t layer) const {
  AnimatorController* controller = m_controller.get();
  if (!controller || !controller->IsBuilt() || layer < 0 || layer >= static_cast<int32_t>(controller->layers().size()))
    return nullptr;
  const ControllerLayer& def = controller->layers()[static_cast<std::size_t>(layer)];
  const int32_t state = IsReady() ? layers_[static_cast<std::size_t>(layer)].state : def.defaultIndex;
  return state < 0 ? nullptr : def.states[static_cast<std::size_t>(state)].motion.get();
}

bool Animator::HasState(int32_t layer, int32_t stateHash) const {
  AnimatorController* controller = m_controller.get();
  if (controller) controller->EnsureBuilt();
  return controller && controller->FindState(layer, stateHash) >= 0;
}

int32_t Animator::layerCount() const {
  AnimatorController* controller = m_controller.get();
  if (controller) controller->EnsureBuilt();
  return controller && controller->IsBuilt() ? static_cast<int32_t>(controller->layers().size()) : 0;
}

std::string_view Animator::GetLayerName(int32_t layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return m_controller->layers()[static_cast<std::size_t>(layer)].name;
}

int32_t Animator::GetLayerIndex(std::string_view name) const {
  for (int32_t l = 0; l < layerCount(); ++l)
    if (m_controller->layers()[static_cast<std::size_t>(l)].name == name) return l;
  return -1;
}

float Animator::GetLayerWeight(int32_t layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  if (IsReady()) return layers_[static_cast<std::size_t>(layer)].weight;
  return layer == 0 ? 1.0f : m_controller->layers()[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int32_t layer, float weight) {
  EnsureInitialized();
  // The first layer is the base pose and always counts fully.
  if (!IsReady() || layer <= 0 || layer >= static_cast<int32_t>(layers_.size()) || !std::isfinite(weight)) return;
  layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
  poseRecordDue_ = true;
  quiet_ = false;
}

// ---- stepping -------------------------------------------------------------------

void Animator::Advance(float deltaTime) {
  if (CanStepQuiet()) return StepQuiet(deltaTime);
  if (stepping_) {
    Log::Warning(sceneObject() ? sceneObject()->Path() : "Animator",
                 "Advance called from one of the animator's own events; ignored");
    return;
  }
  // A ready animator's controller is built and current, so set-up has nothing to do.
  if (!IsReady()) {
    EnsureInitialized();
    if (!IsReady()) return;
  }
  if (!sceneObject() || IsDestroyed()) return;
  if (!bound_) EnsureBound();
  if (resetDue_) {
    resetDue_ = false;
    ResetLayers();
  }
  double dt = static_cast<double>(deltaTime) * speed_;
  if (!std::isfinite(dt)) dt = 0;
  stepping_ = true;
  eventsDue_ = false;
  const auto& defs = m_controller->layers();
  // Nothing in the loop calls out, so the layers stay where they are.
  LayerPlayback* const layers = layers_.data();
  const std::size_t count = layers_.size();
  // Whether every layer is quiet after its step (see LayerQuiet).
  bool layersQuiet = true;
  for (std::size_t i = 0; i < count; ++i) {
    LayerPlayback& p = layers[i];
    if (!p.pending) {
      // What StepLayer would do for it, without the call.
      if (p.still) {
        p.windowCount = 0;
        p.startDue = false;
        continue;
      }
      // A clip playing on with nothing else to do: StepLayer's last case.
      if (p.clip && !p.startDue && !p.hasTransitions) {
        p.windowCount = 0;
        const double delta = dt * static_cast<double>(p.speed);
        const double before = p.time;
        if (p.clip->length() > 0) p.time += delta;
        if (delta > 0) OpenWindow(p, *p.clip, before, p.time, false);
        layersQuiet = layersQuiet && p.clip->events().empty();
        continue;
      }
    }
    StepLayer(p, defs[i], dt);
    layersQuiet = layersQuiet && LayerQuiet(p);
  }
  // While a pose is owed, a step that only moved the times has nothing to record.
  if (owingIndex_ < 0 || poseRecordDue_) ShowPose();
  // Most clips have no events: then no window has any to fire.
  if (eventsDue_) FireEvents();
  stepping_ = false;
  // No user code ran (no events were due), so nothing changed since the loop.
  quiet_ = layersQuiet && !eventsDue_ && owingIndex_ >= 0 && !poseRecordDue_ && !resetDue_ && bound_;
}

bool Animator::LayerQuiet(const LayerPlayback& p) {
  return !p.pending && !p.startDue && (p.still || (p.clip && !p.hasTransitions && p.clip->events().empty()));
}

void Animator::EnterState(LayerPlayback& p, const ControllerLayer& layer, int32_t state, double time) {
  const ControllerState& s = layer.states[static_cast<std::size_t>(state)];
  p.state = state;
  p.time = s.motion && s.motion->length() > 0 ? time : 0.0;
  p.startDue = false;
  TakeState(p, &s);
  p.clipSlot = bindings_.ClipSlot(s.motion.get());
  poseRecordDue_ = true;
  if (s.motion) OpenWindow(p, *s.motion, p.time, p.time, true);
}

void Animator::TakeState(LayerPlayback& p, const ControllerState* state) {
  p.still = !state || IsStill(*state);
  p.clip = state ? state->motion.get() : nullptr;
  p.speed = state ? state->speed : 1.0f;
  p.hasTransitions = state && !state->transitions.empty();
  p.nameHash = state ? state->nameHash : 0;
}

void Animator::OpenWindow(LayerPlayback& p, const AnimationClip& clip, double from, double to, bool includeFrom) {
  p.windows[p.windowCount++] = {&clip, from, to, includeFrom};
  eventsDue_ = eventsDue_ || !clip.events().empty();
}

void Animator::StepLayer(LayerPlayback& p, const ControllerLayer& layer, double deltaTime) {
  p.windowCount = 0;
  if (p.pending) {
    p.pending = false;
    const bool keep = IsKeepTime(p.pendingTime);
    if (!keep || p.pendingState != p.state) {
      const ControllerState& s = layer.states[static_cast<std::size_t>(p.pendingState)];
      const double length = s.motion ? s.motion->length() : 0.0;
      EnterState(p, layer, p.pendingState, keep ? 0.0 : static_cast<double>(p.pendingTime) * length);
      return;
    }
  }
  if (p.state < 0) return;
  const ControllerState& s = layer.states[static_cast<std::size_t>(p.state)];
  if (p.startDue) {
    p.startDue = false;
    if (s.motion) OpenWindow(p, *s.motion, p.time, p.time, true);
    return;
  }
  const double delta = deltaTime * static_cast<double>(s.speed);
  const double before = p.time;
  // A zero-length state has no time to pass; it is complete as soon as it starts.
  if (s.motion && s.motion->length() > 0) p.time += delta;
  // Played backwards (negative speed) or paused: no events, no transitions.
  if (delta <= 0) return;
  if (s.motion) OpenWindow(p, *s.motion, before, p.time, false);
  for (const ControllerTransition& t : s.transitions) {
    if (t.hasExitTime && !ExitTimeReached(t, s, before, p.time)) continue;
    EnterState(p, layer, t.target, 0.0);
    return;
  }
}

bool Animator::ExitTimeReached(const ControllerTransition& t, const ControllerState& state, double before,
                               double after) const {
  const double length = state.motion ? state.motion->length() : 0.0;
  if (length <= 0) return true;
  const double from = before / length;
  const double to = after / length;
  const double exit = t.exitTime;
  if (!state.motion->loop()) return to >= exit;
  // A looping state passes exitTime + k for every loop k; the first such point after
  // `from` counts (so a state entered past its exit time leaves in the next loop).
  const double threshold = from < exit ? exit : exit + std::floor(from - exit) + 1.0;
  return to >= threshold;
}

void Animator::ShowPose() {
  const bool defer = bindings_.deferrable();
  if (owingIndex_ >= 0 && !defer) WriteDeferredPose();
  const bool owing = owingIndex_ >= 0;
  // The owed pose reads its times from the layers, so while no state, clip slot or
  // weight changed there is nothing to record (Advance does not even call).
  if (owing && !poseRecordDue_) return;
  poseRecordDue_ = false;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    LayerPlayback& p = layers_[i];
    const AnimationClip* clip = p.clip;
    const int32_t slot = clip ? p.clipSlot : -1;
    const float weight = i == 0 ? 1.0f : p.weight;
    // The owed pose is replaced. A clip it applied and this one does not still
    // counts: what it animated and the new pose leaves alone goes back to rest.
    if (owing && Applies(p.poseSlot, p.poseWeight) && !(slot == p.poseSlot && Applies(slot, weight)) &&
        std::find(passedSlots_.begin(), passedSlots_.end(), p.poseSlot) == passedSlots_.end())
      passedSlots_.push_back(p.poseSlot);
    p.poseSlot = slot;
    p.poseClip = clip;
    p.poseWeight = weight;
  }
  if (!defer) return BuildPose();
  // Still owing: every target is owed by this animator already (a look at one, or
  // another animator's pose for one, would have had this pose written).
  if (owing) return;
  owingIndex_ = static_cast<int32_t>(Owing().size());
  Owing().push_back(this);
  bindings_.OwePose(*this);
}

void Animator::BuildPose() {
  bindings_.BeginPose();
  for (LayerPlayback& p : layers_)
    if (p.poseSlot >= 0) bindings_.ApplyClip(p.poseSlot, p.poseClip->LocalTime(p.time, p.loops), p.poseWeight);
  for (int32_t slot : passedSlots_) bindings_.CountAsWritten(slot);
  passedSlots_.clear();
  bindings_.WritePose();
}

void Animator::WriteDeferredPose() {
  if (owingIndex_ < 0) return;
  quiet_ = false;
  std::vector<Animator*>& owing = Owing();
  Animator* last = owing.back();
  owing[static_cast<std::size_t>(owingIndex_)] = last;
  last->owingIndex_ = owingIndex_;
  owing.pop_back();
  owingIndex_ = -1;
  bindings_.LetGo(*this);
  BuildPose();
}

void Animator::WriteAllDeferredPoses() {
  std::vector<Animator*>& owing = Owing();
  while (!owing.empty()) owing.back()->WriteDeferredPose();
}

bool Animator::StepAborted() const {
  // An event handler may destroy the animator, replace its controller or layers, or
  // deactivate its object (whose behaviours then hear nothing more).
  return IsDestroyed() || !IsAlive() || !IsReady() || stepGeneration_ != generation_ ||
         (activeAtStepStart_ && !sceneObject()->activeInHierarchy());
}

void Animator::FireEvents() {
  stepGeneration_ = generation_;
  activeAtStepStart_ = sceneObject()->activeInHierarchy();
  // Holds the controller (and so its clips) while handlers run; taken only when a
  // clip has events, as most do not.
  AssetRef<AnimatorController> hold;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    for (int32_t w = 0; w < layers_[i].windowCount; ++w) {
      const EventWindow window = layers_[i].windows[w];
      if (window.clip->events().empty()) continue;
      if (!hold) hold = m_controller;
      const bool finished = window.clip->ForEachEventBetween(
          window.from, window.to, window.includeFrom,
          [this, clip = window.clip](const AnimationClip::Event& e) { return Deliver(*clip, e); });
      if (!finished || StepAborted()) return;
    }
    layers_[i].windowCount = 0;
  }
}

bool Animator::Deliver(const AnimationClip& clip, const AnimationClip::Event& event) {
  SceneObject* owner = sceneObject();
  bool heard = false;
  // By index: a handler may add components to the object.
  for (std::size_t i = 0; i < owner->components().size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(owner->components()[i].get());
    if (!behaviour || behaviour->IsDestroyed()) continue;
    const MethodBinding* method = behaviour->GetType().FindMethod(event.function);
    if (!method) continue;
    heard = true;
    method->invoke(*behaviour, event.argument);
    if (StepAborted()) return false;
  }
  if (!heard) {
    const std::pair<const AnimationClip*, const AnimationClip::Event*> key{&clip, &event};
    if (std::find(reportedUnheardEvents_.begin(), reportedUnheardEvents_.end(), key) ==
        reportedUnheardEvents_.end()) {
      reportedUnheardEvents_.push_back(key);
      Log::Warning(owner->Path(), "animation event '{}' at {} s has no receiver on this object", event.function,
                   event.time);
    }
  }
  return true;
}

}  // namespace engine
