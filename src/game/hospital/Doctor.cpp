/*
 * Runs one doctor's side of a treatment, split between Update and a routine. GivePatient marks the
 * doctor busy and sends the patient in; Update watches for the arrival and starts StartCure, then
 * sets the finished flag once the patient's cure has ended. The routine waits on that flag, sends
 * the patient out and frees the doctor. The doctor's own animations run beside this through Cure
 * and Idle and do not decide when the treatment ends.
 */
#include "src/game/hospital/Doctor.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "src/game/hospital/HospitalRoster.hpp"
#include "src/game/hospital/Patient.hpp"
#include "src/game/hospital/SpeedFactor.hpp"

ENGINE_REGISTER(Doctor, "Doctor")

namespace {

// Idle and treatment animation of one specialty; empty outside the enum.
struct SpecialtyAnimations {
  std::string_view idle;
  std::string_view cure;
};

SpecialtyAnimations AnimationsOf(Doctor::Specialty specialty) {
  switch (specialty) {
    case Doctor::Specialty::BIG_HEAD:
      return {Doctor::ANIM_DOC_IDLE, Doctor::ANIM_DOC_CURE_BIG_HEAD};
    case Doctor::Specialty::HULKINGS_DISEASE:
      return {Doctor::ANIM_DOC_IDLE_HULK, Doctor::ANIM_DOC_CURE_HULK};
    case Doctor::Specialty::LOW_POWER:
      return {Doctor::ANIM_DOC_IDLE_LOW_POWER, Doctor::ANIM_DOC_CURE_LOW_POWER};
  }
  return {};
}

// Depth first over the object and its active children; the last match wins.
void FindLastChamber(const engine::SceneObject& object, engine::Vec3& position) {
  if (object.name() == Doctor::CHAMBER_NAME) position = object.transform()->position();
  // An inactive child hides its whole subtree, so a marker below it does not count; without a
  // match the position keeps the value passed in.
  for (const auto& child : object.children())
    if (child->activeSelf()) FindLastChamber(*child, position);
}

}  // namespace

void Doctor::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_speciality", m_speciality);
  v.Field("m_entranceSpline", m_entranceSpline, engine::Required);
  v.Field("m_exitSpline", m_exitSpline, engine::Required);
  v.Field("m_anim", m_anim);
  v.Method("Cure", &Doctor::Cure);
  v.Method("Idle", &Doctor::Idle);
}

// ---- set-up -----------------------------------------------------------------------

void Doctor::Awake() {
  // Only the doctor's own object: the character's parts below it stay as they are.
  if (auto* placeholderMesh = sceneObject()->GetComponent<engine::MeshRenderer>()) placeholderMesh->SetEnabled(false);
  if (auto* placeholderBody = sceneObject()->GetComponent<engine::CapsuleCollider>()) placeholderBody->SetEnabled(false);
}

void Doctor::Start() {
  TintBody();
  // Looked up before the calls below, since Idle and AddSpecialtyStates do nothing while there is
  // no animator.
  m_anim = sceneObject()->GetComponentInChildren<PLCore::UI::UIAnimator>();
  if (HospitalRoster* roster = HospitalRoster::Find()) roster->RegisterDoctor(this);
  // Asked before the specialty states are added: an idle state missing from the
  // authored list waits for the first treatment to end.
  Idle();
  AddSpecialtyStates();
}

void Doctor::TintBody() {
  m_mesh = sceneObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>();
  if (engine::SkinnedMeshRenderer* mesh = m_mesh.get()) mesh->material()->SetColor(HospitalRoster::ColourOf(m_speciality));
}

void Doctor::AddSpecialtyStates() {
  PLCore::UI::UIAnimator* anim = m_anim.get();
  if (!anim) return;
  for (std::string_view state : {ANIM_DOC_IDLE_HULK, ANIM_DOC_CURE_HULK, ANIM_DOC_CURE_LOW_POWER, ANIM_DOC_IDLE_LOW_POWER})
    anim->AddState(std::string(state));
}

void Doctor::SetSplines(PLGameplay::Spline* entrance, PLGameplay::Spline* exit) {
  m_entranceSpline = entrance;
  m_exitSpline = exit;
}

Patient* Doctor::patient() const { return m_patient.get(); }

// ---- every frame --------------------------------------------------------------------

void Doctor::Update() {
  if (Patient* current = m_patient.get()) {
    // The routine starts the patient's cure at once, so this fires once per patient.
    if (current->EndOfSpline() && !current->GetCuring()) StartRoutine(StartCure());
    // This flag is what StartCure waits for; it stays set until the next GivePatient.
    if (current->GetCuring() && current->CuringFinished()) m_finishedCuring = true;
  }
  // Set every frame, so a changed speed factor is picked up by the next Update.
  if (PLCore::UI::UIAnimator* anim = m_anim.get()) anim->SetAnimatorSpeed(HospitalSpeedFactor());
}

// ---- the treatment --------------------------------------------------------------------

void Doctor::GivePatient(Patient* patient) {
  if (!patient) return;
  // Cleared for each patient: left set from the one before, it would end the next StartCure wait
  // at once.
  m_finishedCuring = false;
  m_patient = patient;
  patient->GiveSpline(m_entranceSpline.get(), false);
  m_busy = true;
}

engine::Vec3 Doctor::ChamberPosition() const {
  engine::Vec3 position = DEFAULT_CHAMBER_POSITION;
  FindLastChamber(*sceneObject(), position);
  return position;
}

engine::Routine Doctor::StartCure() {
  if (Patient* current = m_patient.get()) current->PlayCure(ChamberPosition());
  Cure();
  // Waits for the patient's animation, not the doctor's; if the doctor's ends first, the doctor
  // already idles during the rest of the wait.
  co_await engine::WaitUntil{[this] { return Finished(); }};
  if (Patient* current = m_patient.get()) {
    current->ConfigCuredState();
    current->GiveSpline(m_exitSpline.get(), true);
  }
  // Freed only after the patient is on its way out, as the manager hands new patients to a doctor
  // of the right specialty that is not busy.
  m_busy = false;
  m_patient.Reset();
}

void Doctor::Cure() {
  PLCore::UI::UIAnimator* anim = m_anim.get();
  if (!anim) return;
  // The callback holds a reference instead of this, since the doctor can be destroyed with its
  // room while the animation plays.
  engine::Ref<Doctor> self(this);
  anim->PlayAnimation(GetCure(), [self] {
    if (Doctor* doctor = self.get()) doctor->Idle();
  });
}

void Doctor::Idle() {
  if (PLCore::UI::UIAnimator* anim = m_anim.get()) anim->PlayAnimation(GetIdle());
}

std::string Doctor::GetIdle() const { return std::string(AnimationsOf(m_speciality).idle); }

std::string Doctor::GetCure() const { return std::string(AnimationsOf(m_speciality).cure); }
