#pragma once
// A doctor in a treatment room. It treats only patients whose ailment is its
// specialty: it sends a handed-over patient along its entrance path, starts the
// treatment when the patient arrives, waits for the patient's cure animation to end,
// then sends the healed patient along its exit path and is free again.
// Free (idle) -> assigned (GivePatient) -> treating (StartCure) -> free.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "src/framework/core/uianimator/UIAnimator.hpp"
#include "src/kit/motion/Spline.hpp"

class Patient;

class Doctor : public engine::Behaviour {
  ENGINE_OBJECT(Doctor, engine::Behaviour)
 public:
  // A doctor's specialty, and a patient's ailment.
  enum class Specialty : int32_t { BIG_HEAD = 0, HULKINGS_DISEASE = 1, LOW_POWER = 2 };

  static constexpr std::string_view ANIM_DOC_IDLE = "doc_idle";
  static constexpr std::string_view ANIM_DOC_CURE_BIG_HEAD = "doc_cure_big_head";
  static constexpr std::string_view ANIM_DOC_IDLE_HULK = "doc_idle_hulk";
  static constexpr std::string_view ANIM_DOC_CURE_HULK = "doc_cure_hulk";
  static constexpr std::string_view ANIM_DOC_IDLE_LOW_POWER = "doc_idle_low_power";
  static constexpr std::string_view ANIM_DOC_CURE_LOW_POWER = "doc_cure_low_power";
  // Child object whose world position is where a hulk patient is treated.
  static constexpr std::string_view CHAMBER_NAME = "Chamber and door test";
  // Where a hulk patient is treated when the doctor has no chamber marker.
  static constexpr engine::Vec3 DEFAULT_CHAMBER_POSITION{1, 1, 1};

  Specialty speciality() const { return m_speciality; }
  bool busy() const { return m_busy; }

  // The hospital manager's hand-over: the patient starts along the entrance path.
  void GivePatient(Patient* patient);
  // The treatment: cure starts, then the patient is sent out once its cure has ended.
  engine::Routine StartCure();
  // Plays the treatment animation, then the idle one when it ends.
  void Cure();
  void Idle();
  bool Finished() const { return m_finishedCuring; }
  std::string GetIdle() const;
  std::string GetCure() const;
  // World position of the last active "Chamber and door test" in hierarchy order.
  engine::Vec3 ChamberPosition() const;

  // Scene set-up, for content made in code.
  void SetSpeciality(Specialty specialty) { m_speciality = specialty; }
  void SetSplines(PLGameplay::Spline* entrance, PLGameplay::Spline* exit);
  PLGameplay::Spline* entranceSpline() const { return m_entranceSpline.get(); }
  PLGameplay::Spline* exitSpline() const { return m_exitSpline.get(); }
  Patient* patient() const;
  PLCore::UI::UIAnimator* animator() const { return m_anim.get(); }

  void Reflect(engine::ReflectVisitor& v) override;
  // The doctor's own plain mesh and capsule are placeholders of the room layout.
  void Awake() override;
  // Every component of the doctor's tree exists; the hospital manager may be asked.
  void Start() override;
  void Update() override;

 private:
  void TintBody();
  void AddSpecialtyStates();

  Specialty m_speciality = Specialty::BIG_HEAD;
  engine::Ref<PLGameplay::Spline> m_entranceSpline;
  engine::Ref<PLGameplay::Spline> m_exitSpline;
  engine::Ref<PLCore::UI::UIAnimator> m_anim;
  engine::Ref<engine::SkinnedMeshRenderer> m_mesh;
  bool m_busy = false;
  engine::Ref<Patient> m_patient;
  bool m_finishedCuring = false;
};
