#pragma once
// Plays named states of the engine's state machine on one object and reports, once
// per played state, when it has finished. Only states listed in m_animStates can be
// played. A state moves through: requested (incoming) -> active once the engine
// shows it -> finished (callback fired) -> replaced by the next play, or by a known
// state the engine moved into by itself (an authored transition: a takeover).
//
// Two position modes let an authored animation start from wherever the object
// stands when the state is played: relative (the clip's positions are offsets from
// the start position) and override-first-position (the object is held at its start
// and blends into the clip's path over the first play-through).
//
// Timing: PlayAnimation asks the engine for the state; the engine shows it at its
// next animation step; the first Update after that makes it active; completion is
// checked from the Update after that on.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/core/Math.hpp"
#include "src/framework/core/base/BaseBehaviour.hpp"
#include "src/framework/core/uianimator/UIAnimState.hpp"

namespace PLCore::UI {

class UIAnimator : public Utils::BaseBehaviour {
  ENGINE_OBJECT(UIAnimator, Utils::BaseBehaviour)
 public:
  using UIAnimState = PLCore::UI::UIAnimState;
  using Callback = std::function<void()>;

  // Seconds the state machine is advanced before the first frame when m_useFirstFrameHack is set.
  static constexpr float FIRST_FRAME_HACK_STEP = 0.02f;

  // Plays a known state on layer 0 from `startTime` (normalized). Returns false when
  // nothing was played: the state machine is missing or disabled, the object is
  // inactive, the state is unknown, or `checkIsPlayingFirst` found the engine
  // already in that state. `onFinished` is then never called. A callback still
  // pending from an earlier play is dropped when a new state is played.
  bool PlayAnimation(const std::string& animationName, Callback onFinished = {}, float startTime = 0.0f,
                     bool checkIsPlayingFirst = false);
  // Adds a state (both position modes off) unless one of that name exists.
  void AddState(const std::string& name);
  bool HasAnimationStateWithName(const std::string& stateName) const;
  // Renames the state at `index`; its hash is computed again on next use.
  void ChangeAnimaState(int32_t index, const std::string& animationName);
  // For editing the states right away (the reference is not to be kept for later edits).
  std::vector<UIAnimState>& GetAnimationList() {
    m_unlistedCount = 0;
    ForgetSettled();
    return m_animStates;
  }
  // Name of the active state, "" when none is active.
  const std::string& GetCurrentAnim() const;
  engine::Animator* GetAnimator() const { return m_animator.get(); }
  void SetAnimator(engine::Animator* animator) { m_animator = animator; }
  // Asked every frame by the characters, so given inline.
  void SetAnimatorSpeed(float speed) {
    if (engine::Animator* animator = m_animator.get()) animator->SetSpeed(speed);
  }
  void StopAnimator();
  // Fires a pending completion callback (cleared first). A target for clip events.
  void AnimationFinished();

  // Inspection for tests and tools.
  bool HasIncomingState() const { return m_incomingUIAnimState >= 0; }
  bool ActiveAnimHasFinished() const { return m_activeAnimHasFinished; }
  bool AnimStarted() const { return m_animStarted; }
  float CurrentClipTime() const { return m_currentClipTime; }
  engine::Vec3 StartPosition() const { return m_startPosition; }

  void Reflect(engine::ReflectVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Most UI animators have no position mode: nothing to place, answered here.
  void LateUpdate() override {
    if (!m_isRelativePosition && !m_isOverrideFirstPosition) {
      m_wrotePosition = false;
      return;
    }
    ApplyPositionMode();
  }

 private:
  static constexpr int32_t kNone = -1;

  int32_t FindState(const std::string& name) const;
  int32_t FindStateByHash(int32_t hash);
  bool KnownUnlisted(int32_t hash) const;
  void NoteUnlisted(int32_t hash);
  int32_t ActiveHash();
  void MakeActive(int32_t index);
  void CheckCompletion(const engine::AnimatorStateTime& current);
  void CheckTakeover(int32_t currentHash);
  // The list, the unlisted hashes or the active state may have changed.
  void ForgetSettled() { m_settled = false; }
  bool CurrentClipHasNoLength() const;
  void FireFinishedCallback();
  // Places the object for a relative or override-first position mode.
  void ApplyPositionMode();
  engine::Vec3 AnimatedLocalPosition() const;

  std::vector<UIAnimState> m_animStates;
  engine::Ref<engine::Animator> m_animator;
  bool m_useFirstFrameHack = false;
  bool m_continueAnimationOnEnable = true;
  bool m_turnOnAnimatorOnEnable = true;

  engine::Vec3 m_startPosition{};
  bool m_animStarted = false;
  Callback m_animFinishedCallback;
  // Indices into m_animStates (states are only ever added or renamed, never removed).
  int32_t m_activeUIAnimState = kNone;
  int32_t m_incomingUIAnimState = kNone;
  bool m_activeAnimHasFinished = true;
  float m_currentClipTime = 0.0f;
  bool m_isOverrideFirstPosition = false;
  bool m_isRelativePosition = false;

  // Engine states found to be none of m_animStates (the last few: a character going
  // back and forth between its own states): while the engine is in one of them the
  // takeover check need not search the list. Forgotten whenever the list may change.
  static constexpr std::size_t kUnlistedKept = 4;
  std::array<int32_t, kUnlistedKept> m_unlistedHashes{};
  std::size_t m_unlistedCount = 0;
  std::size_t m_unlistedNext = 0;
  // The engine state the last takeover check found nothing to do for: while the
  // list and the active state stay as they are, that state needs no new check.
  bool m_settled = false;
  int32_t m_settledHash = 0;

  // What the position mode wrote last and the animated position it was derived from:
  // when nothing (no clip track) has written the position since, the animated
  // position is still the old one, so the offset is not added twice.
  bool m_wrotePosition = false;
  engine::Vec3 m_writtenPosition{};
  engine::Vec3 m_animatedPosition{};
};

}  // namespace PLCore::UI
