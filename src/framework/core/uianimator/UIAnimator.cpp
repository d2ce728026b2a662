/*
 * Drives one engine animator from a list of named states. PlayAnimation only records a request: it
 * stores the index, callback, start position and position modes, then asks the engine to play.
 * Update compares the engine's current hash with that request, and MakeActive promotes it once
 * they match. With no request open, Update checks the active state for completion and then looks
 * for a listed state the engine entered by itself. LateUpdate places the object from the start
 * position and the modes. The list, the cached hashes and the settled mark belong together, so
 * code that edits the list must also reset the other two.
 */
#include "src/framework/core/uianimator/UIAnimator.hpp"

#include <algorithm>
#include <limits>

#include "engine/animation/AnimationClip.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"

namespace PLCore::UI {

ENGINE_REGISTER(UIAnimator, "PLCore.UI.UIAnimator")

namespace {
constexpr int32_t kBaseLayer = 0;
}  // namespace

void UIAnimator::Reflect(engine::ReflectVisitor& v) {
  // A visitor may write the states.
  m_unlistedCount = 0;
  ForgetSettled();
  Super::Reflect(v);
  v.Field("m_animStates", m_animStates);
  v.Field("m_animator", m_animator);
  v.Field("m_useFirstFrameHack", m_useFirstFrameHack);
  v.Field("m_continueAnimationOnEnable", m_continueAnimationOnEnable);
  v.Field("m_turnOnAnimatorOnEnable", m_turnOnAnimatorOnEnable);
  v.Method("AnimationFinished", &UIAnimator::AnimationFinished);
}

// ---- hooks ----------------------------------------------------------------------

void UIAnimator::Awake() {
  // An animator already assigned by the content or through SetAnimator is kept; the lookup only
  // fills a gap.
  if (!m_animator) m_animator = GetComponent<engine::Animator>();
}

void UIAnimator::Start() {
  if (m_useFirstFrameHack && m_animator) m_animator->Advance(FIRST_FRAME_HACK_STEP);
}

void UIAnimator::OnEnable() {
  engine::Animator* animator = m_animator.get();
  if (!animator) return;
  // With m_turnOnAnimatorOnEnable off this also switches off an animator that was on, and
  // PlayAnimation then returns false until something enables it.
  animator->SetEnabled(m_turnOnAnimatorOnEnable);
  // A deactivated state machine starts over; pick the active state up where it was.
  if (m_activeUIAnimState != kNone && m_continueAnimationOnEnable)
    animator->Play(m_animStates[static_cast<std::size_t>(m_activeUIAnimState)].animationName, kBaseLayer,
                   m_currentClipTime);
}

void UIAnimator::OnDisable() {
  if (engine::Animator* animator = m_animator.get()) animator->SetEnabled(false);
}

void UIAnimator::Update() {
  engine::Animator* animator = m_animator.get();
  if (!animator) return;
  const engine::AnimatorStateTime current = animator->GetCurrentStateTime(kBaseLayer);
  // Stored each frame because OnEnable resumes the active state from this time.
  m_currentClipTime = current.normalizedTime;
  if (m_incomingUIAnimState != kNone) {
    // Until the engine shows the requested state, nothing else is judged.
    const int32_t incoming = m_incomingUIAnimState;
    if (current.shortNameHash == m_animStates[static_cast<std::size_t>(incoming)].GetAnimNameHash()) {
      MakeActive(incoming);
      m_incomingUIAnimState = kNone;
    }
    return;
  }
  // Completion comes before takeover: when the engine has left the active state by itself, its
  // callback must fire before MakeActive replaces that state and marks the new one unfinished.
  if (!m_activeAnimHasFinished) CheckCompletion(current);
  if (!m_settled || current.shortNameHash != m_settledHash) CheckTakeover(current.shortNameHash);
}

// ---- playing --------------------------------------------------------------------

bool UIAnimator::PlayAnimation(const std::string& animationName, Callback onFinished, float startTime,
                               bool checkIsPlayingFirst) {
  engine::Animator* animator = m_animator.get();
  if (!animator || !animator->enabled()) return false;
  if (checkIsPlayingFirst &&
      animator->GetCurrentStateTime(kBaseLayer).shortNameHash == engine::Animator::StringToHash(animationName))
    return false;
  engine::SceneObject* owner = sceneObject();
  if (!owner || !owner->activeSelf() || !owner->activeInHierarchy()) return false;
  const int32_t index = FindState(animationName);
  if (index == kNone) return false;

  const UIAnimState& state = m_animStates[static_cast<std::size_t>(index)];
  // Nothing has been changed up to here, so a refused call leaves the earlier play and its pending
  // callback as they were.
  m_incomingUIAnimState = index;
  m_animFinishedCallback = std::move(onFinished);
  // This is where the object stands now, including any offset ApplyPositionMode last wrote, so a
  // relative play can carry on from where an earlier one left the object.
  m_startPosition = transform()->localPosition();
  m_isOverrideFirstPosition = state.overrideFirstPosition;
  m_isRelativePosition = state.isPositionRelative;
  animator->Play(state.animationName, kBaseLayer, startTime);
  m_currentClipTime = 0.0f;
  // While this is false, ApplyPositionMode uses t = 0, which holds an override-first object at
  // m_startPosition until the engine shows the state.
  m_animStarted = false;
  return true;
}

// Serves both requested plays and takeovers. It does not touch m_startPosition, so a state taken
// over with a position mode is placed from the start of the last PlayAnimation.
void UIAnimator::MakeActive(int32_t index) {
  const UIAnimState& state = m_animStates[static_cast<std::size_t>(index)];
  m_activeUIAnimState = index;
  ForgetSettled();
  m_isOverrideFirstPosition = state.overrideFirstPosition;
  m_isRelativePosition = state.isPositionRelative;
  m_activeAnimHasFinished = false;
  m_animStarted = true;
}

// A state is finished when the engine has moved to another one, when it has played through once
// (normalized time 1, so a looping state finishes after its first pass), or when its clip has no
// length. The flag then stays set until the next MakeActive, which keeps this check from firing
// again for the same state.
void UIAnimator::CheckCompletion(const engine::AnimatorStateTime& current) {
  if (m_activeAnimHasFinished) return;
  const bool finished =
      current.shortNameHash != ActiveHash() || current.normalizedTime >= 1.0f || CurrentClipHasNoLength();
  if (!finished) return;
  m_activeAnimHasFinished = true;
  FireFinishedCallback();
}

// Searches the list only for a hash that is neither the active state's nor already noted as
// unlisted. When a listed state is found, the function returns before settling, so the next Update
// runs the check once more, finds the hash equal to the active one and settles then.
void UIAnimator::CheckTakeover(int32_t currentHash) {
  if (currentHash != ActiveHash() && !KnownUnlisted(currentHash)) {
    const int32_t index = FindStateByHash(currentHash);
    if (index != kNone) return MakeActive(index);
    NoteUnlisted(currentHash);
  }
  // Nothing to take over in this state while the list and the active state stay.
  m_settled = true;
  m_settledHash = currentHash;
}

bool UIAnimator::CurrentClipHasNoLength() const {
  const engine::AnimationClip* clip = m_animator ? m_animator->GetCurrentAnimatorClip(kBaseLayer) : nullptr;
  // A state without a clip has nothing to play either.
  return !clip || clip->length() <= std::numeric_limits<float>::denorm_min();
}

void UIAnimator::FireFinishedCallback() {
  if (!m_animFinishedCallback) return;
  // Cleared before the call, so the callback may play the next state.
  Callback callback = std::move(m_animFinishedCallback);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly; otherwise
  // the test above could pass a second time.
  m_animFinishedCallback = nullptr;
  callback();
}

void UIAnimator::AnimationFinished() { FireFinishedCallback(); }

// ---- states -----------------------------------------------------------------------

int32_t UIAnimator::FindState(const std::string& name) const {
  for (std::size_t i = 0; i < m_animStates.size(); ++i)
    if (m_animStates[i].animationName == name) return static_cast<int32_t>(i);
  return kNone;
}

// Not const, because asking a state for its hash may fill its cache. If two names share a hash,
// the earlier entry wins.
int32_t UIAnimator::FindStateByHash(int32_t hash) {
  for (std::size_t i = 0; i < m_animStates.size(); ++i)
    if (m_animStates[i].GetAnimNameHash() == hash) return static_cast<int32_t>(i);
  return kNone;
}

bool UIAnimator::KnownUnlisted(int32_t hash) const {
  for (std::size_t i = 0; i < m_unlistedCount; ++i)
    if (m_unlistedHashes[i] == hash) return true;
  return false;
}

// Expects a hash that KnownUnlisted has just denied, so no slot is spent on a duplicate. In a new
// animator the fifth hash overwrites slot 0, the sixth slot 1, and so on round the array.
void UIAnimator::NoteUnlisted(int32_t hash) {
  if (m_unlistedCount < kUnlistedKept) {
    m_unlistedHashes[m_unlistedCount++] = hash;
    return;
  }
  // Full: the oldest makes room.
  m_unlistedHashes[m_unlistedNext] = hash;
  m_unlistedNext = (m_unlistedNext + 1) % kUnlistedKept;
}

// With no active state the result is kNoHash, which differs from the engine's current hash unless
// that is -1 too, so CheckTakeover can adopt a listed state before anything was played.
int32_t UIAnimator::ActiveHash() {
  if (m_activeUIAnimState == kNone) return UIAnimState::kNoHash;
  return m_animStates[static_cast<std::size_t>(m_activeUIAnimState)].GetAnimNameHash();
}

void UIAnimator::AddState(const std::string& name) {
  if (HasAnimationStateWithName(name)) return;
  UIAnimState state;
  state.animationName = name;
  m_animStates.push_back(std::move(state));
  // The name just added may belong to an engine state noted earlier as unlisted.
  m_unlistedCount = 0;
  ForgetSettled();
}

bool UIAnimator::HasAnimationStateWithName(const std::string& stateName) const { return FindState(stateName) != kNone; }

// An index out of range is ignored. Names are not checked for duplicates; FindState returns the
// first match. Giving the active state another name while it plays makes its hash differ from the
// engine's, which CheckCompletion takes as finished.
void UIAnimator::ChangeAnimaState(int32_t index, const std::string& animationName) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_animStates.size()) return;
  UIAnimState& state = m_animStates[static_cast<std::size_t>(index)];
  state.animationName = animationName;
  state.ResetHash();
  m_unlistedCount = 0;
  ForgetSettled();
}

// The reference points into m_animStates, where adding a state can move the strings, so copy the
// name to keep it.
const std::string& UIAnimator::GetCurrentAnim() const {
  static const std::string kNoState;
  if (m_activeUIAnimState == kNone) return kNoState;
  return m_animStates[static_cast<std::size_t>(m_activeUIAnimState)].animationName;
}

void UIAnimator::StopAnimator() {
  if (engine::Animator* animator = m_animator.get()) animator->SetEnabled(false);
}

// ---- position modes ---------------------------------------------------------------

engine::Vec3 UIAnimator::AnimatedLocalPosition() const {
  const engine::Vec3 current = transform()->localPosition();
  // Example on one axis: start 100 and animated 10 are placed at 110. If the next frame still
  // reads 110, the animated value is 10 again and the result stays 110 instead of growing to 210.
  if (m_wrotePosition && current == m_writtenPosition) return m_animatedPosition;
  return current;
}

void UIAnimator::ApplyPositionMode() {
  const engine::Vec3 animated = AnimatedLocalPosition();
  engine::Vec3 placed;
  // Relative mode wins when a state has both modes set.
  if (m_isRelativePosition) {
    placed = animated + m_startPosition;
  } else {
    float t = 0.0f;
    if (m_animStarted && m_animator)
      t = std::clamp(m_animator->GetCurrentStateTime(kBaseLayer).normalizedTime, 0.0f, 1.0f);
    // The gap between start and animated position shrinks to zero as t goes from 0 to 1. With
    // start 100 and animated 20, t = 0 gives 100, t = 0.25 gives 20 + 60 = 80, and t = 1 gives 20.
    placed = animated + engine::Vec3::LerpUnclamped(m_startPosition - animated, engine::Vec3::Zero(), t);
  }
  transform()->SetLocalPosition(placed);
  m_wrotePosition = true;
  m_writtenPosition = placed;
  m_animatedPosition = animated;
}

}  // namespace PLCore::UI
