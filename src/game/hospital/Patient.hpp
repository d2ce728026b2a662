#pragma once
// A patient: carries one ailment and shows it through its animation layers and body
// colour, shuffles forward in the queue line, walks a doctor's entrance path, plays
// its cure, walks the exit path healed and removes itself near the end of it.
// Everything it does moves faster or slower with the hospital's speed factor.
// Lifecycle: cloned into the line (queuing, moving) -> called out of the line ->
// entrance path -> curing (hulks first move into the chamber) -> exit path -> gone.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "src/framework/core/uianimator/UIAnimator.hpp"
#include "src/game/hospital/Doctor.hpp"
#include "src/kit/motion/OriginChain.hpp"
#include "src/kit/motion/Spline.hpp"

class Patient : public engine::Behaviour {
  ENGINE_OBJECT(Patient, engine::Behaviour)
 public:
  using Specialty = Doctor::Specialty;

  static constexpr std::string_view ANIM_CHAR_IDLE_ILL = "char_idle_ill";
  static constexpr std::string_view ANIM_CHAR_WALK_ILL = "char_walk_ill";
  static constexpr std::string_view ANIM_CHAR_BIG_HEAD = "char_big_head";
  static constexpr std::string_view ANIM_CHAR_HULKINGTONS = "char_hulk";
  static constexpr std::string_view ANIM_CHAR_BIG_HEAD_CURING = "character_cure_big_head";
  static constexpr std::string_view ANIM_CHARACTER_CURE_HULK = "character_cure_hulk";
  static constexpr std::string_view ANIM_CHAR_LOW_POWER_CURE = "character_cure_low_power";
  static constexpr std::string_view ANIM_CHAR_BIG_HEAD_CURED = "New State";
  static constexpr std::string_view ANIM_CHAR_HULKINGTONS_CURED = "New State";
  static constexpr std::string_view ANIM_CHAR_WALK_HEALED = "char_walk_healed";
  static constexpr int32_t IDLE_ANIM_LAYER = 0;
  static constexpr int32_t BIG_HEAD_ANIM_LAYER = 1;
  static constexpr int32_t HUlKINGTONS_ANIM_LAYER = 2;
  // Gap kept behind a standing patient in the queue.
  static constexpr float QUEUE_DISTANCE = 0.5f;
  // Gap below which a patient waits behind one that is still moving.
  static constexpr float MOVING_QUEUE_DISTANCE = 2.0f;
  // Share of a path after which the patient counts as arrived.
  static constexpr float END_OF_SPLINE = 0.97f;
  // World units per second of the move into the treatment chamber (not sped up).
  static constexpr float CHAMBER_MOVE_SPEED = 10.0f;
  // Samples per curve when the walked path is measured.
  static constexpr float SPLINE_LENGTH_ACCURACY = 50.0f;

  Specialty ailment() const { return m_ailment; }
  bool queuing() const { return m_inQueue; }
  bool moving() const { return m_moving; }

  // The spawner's set-up right after cloning: the ailment and its ill look.
  void Config(Specialty specialty);
  void ConfigIllState();
  // The patient has left the queue line.
  void Called() { m_inQueue = false; }
  // Starts walking a path from its beginning; with dieWhenFinished the patient
  // removes itself near its end.
  void GiveSpline(PLGameplay::Spline* spline, bool dieWhenFinished);
  bool EndOfSpline() const { return m_splineDelta >= END_OF_SPLINE; }
  bool GetCuring() const { return m_curing; }
  bool CuringFinished() const { return m_imCured; }
  // Starts the cure; a hulk first moves into the chamber at chamberPos.
  void PlayCure(engine::Vec3 chamberPos);
  // Plays the cure animation, which ends in HandleCureFinished.
  void PlayCure();
  std::string GetCure() const;
  void HandleCureFinished();
  // Ends the ailment's look and walks healed.
  void ConfigCuredState();
  // The money effect, shown when the exit pays for the patient.
  void PlayVFX();
  // Whether the patient has been paid for (by the exit, or at the hospital swap).
  bool paidFor() const { return m_paidFor; }
  void MarkPaidFor() { m_paidFor = true; }
  engine::SceneObject* moneyVFX() const { return m_moneyVFX.get(); }
  void HandleExit();
  // Moves an object in a straight line from a to b at `speed` world units per
  // second, then calls `callBack`.
  engine::Routine MoveFromTo(engine::Ref<engine::Transform> objectToMove, engine::Vec3 a, engine::Vec3 b,
                             float speed, std::function<void()> callBack);
  void PlayWalk();
  void PlayIdle();

  // Inspection and scene set-up, for tools and content made in code.
  PLGameplay::Spline* spline() const { return m_spline.get(); }
  float splineDelta() const { return m_splineDelta; }
  bool curingHulk() const { return m_curingHulk; }
  bool dieWhenFinished() const { return m_dieWhenFinished; }
  PLCore::UI::UIAnimator* animator() const { return m_anim.get(); }
  void SetAnimator(PLCore::UI::UIAnimator* anim) { m_anim = anim; }
  void SetMoneyVFX(engine::SceneObject* vfx) { m_moneyVFX = vfx; }
  engine::SkinnedMeshRenderer* mesh() const { return m_mesh.get(); }

  void Reflect(engine::ReflectVisitor& v) override;
  // Every component of the patient's tree exists; the hospital manager may be asked.
  void Start() override;
  void Update() override;

 private:
  void MoveUpQueue(float speed);
  void MoveAlongSpline(float speed);
  bool MayStepInQueue(engine::Vec3 dir) const;
  // The patient on the object of the collider a queue ray hit, or null.
  const Patient* PatientOf(const engine::RaycastHit& hit) const;
  void FollowSpeed(engine::Animator* machine, float speed);
  static void PlayWalkOn(engine::Animator& animator);
  static void PlayIdleOn(engine::Animator& animator);
  // Transform::SetPosition, the way back below a parent chain at the origin (the
  // queue's) worked out without walking it.
  void PlaceAt(engine::Transform& self, engine::Vec3 world);
  // Turns the patient to face a direction, as Transform::SetForward does.
  void Face(engine::Vec3 direction);
  // Plays a state on one layer of the state machine; a state already playing there
  // keeps running.
  void PlayOnLayer(std::string_view state, int32_t layer);
  // The state machine behind the patient's animator, if it has one.
  engine::Animator* StateMachine() const;

  Specialty m_ailment = Specialty::BIG_HEAD;
  engine::Ref<PLCore::UI::UIAnimator> m_anim;
  engine::Ref<engine::SceneObject> m_moneyVFX;
  engine::Ref<engine::SkinnedMeshRenderer> m_mesh;
  std::vector<engine::Ref<engine::ParticleSystem>> m_vfx;
  bool m_moving = true;
  engine::Ref<PLGameplay::Spline> m_spline;
  bool m_inQueue = true;
  bool m_dieWhenFinished = false;
  engine::Vec3 m_prevPosition{};
  // The last answer of PatientOf, kept while the ray hits the same collider and its
  // object's components stay as they were (the patient ahead is hit frame after frame).
  mutable engine::ObjectHandle m_aheadCollider{};
  mutable uint32_t m_aheadComponents = 0;
  mutable const Patient* m_ahead = nullptr;
  float m_splinePos = 0;
  float m_splineDelta = 0;
  bool m_curing = false;
  bool m_imCured = false;
  bool m_curingHulk = false;
  bool m_paidFor = false;
  // The last direction faced and its rotation; once written, the parent and its
  // rotation then and the local rotation that came of it.
  struct Facing {
    bool valid = false;
    engine::Vec3 direction{};
    engine::Quat rotation{};
    bool written = false;
    const engine::Transform* parent = nullptr;
    engine::Quat parentRotation{};
    engine::Quat local{};
  };
  Facing m_facing;
  // Whether the parent and those above it sit at the origin, for placing the patient
  // and reading back where it stands.
  PLGameplay::OriginChain m_parentChain;
};
