#include "src/game/hospital/HospitalManager.hpp"

#include "engine/content/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "src/framework/core/popups/PopUpTransition.hpp"
#include "src/kit/bank/SettingsStoreExtension.hpp"
#include "src/game/hospital/Hospital.hpp"
#include "src/game/hospital/HospitalExit.hpp"
#include "src/game/hospital/Patient.hpp"
#include "src/game/hospital/Queue.hpp"
#include "src/game/hospital/Upgrade.hpp"

ENGINE_REGISTER(HospitalManager, "HospitalManager")

namespace {
// Patients and doctors find the manager through the roster; linking the manager in
// is what makes it the one they find.
const bool kRosterInstalled = (HospitalRoster::SetLocator([]() -> HospitalRoster* { return HospitalManager::Instance(); }),
                               true);
}  // namespace

void HospitalManager::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_bigHospital", m_bigHospital, engine::Required);
  v.Field("m_drColour", m_drColour);
  v.Method("CreateBigHospital", &HospitalManager::CreateBigHospital);
}

void HospitalManager::Configure(Hospital* bigHospital, std::vector<ColourConfig> colours) {
  m_bigHospital = bigHospital;
  m_drColour = std::move(colours);
}

// ---- lifecycle ------------------------------------------------------------------------

void HospitalManager::Awake() { UpgradeManager::NewWorldUnlocked.Add(this, &HospitalManager::HandleNewHospital); }

void HospitalManager::OnDestroy() {
  BaseBehaviour::OnDestroy();
  UpgradeManager::NewWorldUnlocked.Remove(this, &HospitalManager::HandleNewHospital);
}

void HospitalManager::Start() { StartRoutine(CheckUnlockedAtStart()); }

engine::Routine HospitalManager::CheckUnlockedAtStart() {
  // One frame later, so every object of the scene has been set up.
  co_await engine::NextFrame{};
  const UpgradeManager* upgrades = UpgradeManager::Instance();
  if (upgrades && upgrades->GetLevel(UpgradeManager::UpgradeType::HOSPITAL_SIZE) >= upgrades->GetLevelToUnlockWorld())
    CreateBigHospital();
}

// ---- the roster -------------------------------------------------------------------------

void HospitalManager::RegisterQueue(Queue* queue) { m_queue = queue; }

Queue* HospitalManager::queue() const { return m_queue.get(); }

void HospitalManager::RegisterDoctor(Doctor* doctor) {
  if (doctor) m_activeDoctors.emplace_back(doctor);
}

std::vector<Doctor*> HospitalManager::GetDoctors() const {
  std::vector<Doctor*> doctors;
  doctors.reserve(m_activeDoctors.size());
  // A doctor destroyed with its room is no longer on duty.
  for (const engine::Ref<Doctor>& doctor : m_activeDoctors)
    if (Doctor* live = doctor.get()) doctors.push_back(live);
  return doctors;
}

engine::Color HospitalManager::GetDrColour(Doctor::Specialty specialty) {
  for (const ColourConfig& config : m_drColour)
    if (config.specialty == specialty) return config.colour;
  return DEFAULT_COLOUR;
}

Doctor* HospitalManager::GetAvailableDoctor(Doctor::Specialty speciality) const {
  for (const engine::Ref<Doctor>& doctor : m_activeDoctors) {
    Doctor* live = doctor.get();
    if (live && !live->busy() && live->speciality() == speciality) return live;
  }
  return nullptr;
}

// ---- matching -----------------------------------------------------------------------------

void HospitalManager::Update() { MatchWaitingPatient(); }

void HospitalManager::MatchWaitingPatient() {
  Queue* line = m_queue.get();
  if (!line) return;
  Patient* patient = line->GetPatientWaiting();
  if (!patient) return;
  // Without a free doctor the front patient waits, and blocks everyone behind it.
  Doctor* doctor = GetAvailableDoctor(patient->ailment());
  if (!doctor) return;
  line->CallPatient(patient);
  doctor->GivePatient(patient);
}

// ---- the big hospital ------------------------------------------------------------------------

void HospitalManager::HandleNewHospital(UpgradeManager::UpgradeType /*upgradeType*/, int32_t /*level*/) {
  if (!PLGameplay::SettingsStoreExtension::GetBool(SEEN_NEW_HOSPTIAL, false)) {
    PLCore::UI::PopUpBase::ShowPopup<PopUpTransition>(TRANSITION_POPUP_PATH);
    PLGameplay::SettingsStoreExtension::SetBool(SEEN_NEW_HOSPTIAL, true);
  }
  StartRoutine(WaitCreateBigHospital());
}

engine::Routine HospitalManager::WaitCreateBigHospital() {
  co_await engine::WaitForSeconds{BIG_HOSPITAL_DELAY};
  CreateBigHospital();
}

void HospitalManager::CreateBigHospital() {
  // The big hospital opens once per run: the start-up check and the unlock's delayed
  // swap can both ask (an unlock in the first frames), and a second swap would tear
  // down the fresh hospital with its doctors and patients.
  if (m_bigHospitalOpened) return;
  const Hospital* bigHospital = m_bigHospital.get();
  // Without the big layout the small one stays: a scene with no hospital cannot play.
  if (!bigHospital) {
    engine::Log::Error("HospitalManager", "no big hospital to open");
    return;
  }
  engine::World* world = sceneObject()->world();
  if (!world) return;
  if (Hospital* current = world->FindFirstObjectOfType<Hospital>()) {
    SendOffPatientsOf(*current);
    world->Destroy(current->sceneObject());
  }
  // The big hospital's doctors register again as they start.
  m_activeDoctors.clear();
  Hospital* opened = engine::Instantiate(bigHospital);
  if (opened) opened->transform()->SetPosition(engine::Vec3::Zero());
  m_bigHospitalOpened = opened != nullptr;
}

void HospitalManager::SendOffPatientsOf(const Hospital& layout) {
  engine::World* world = sceneObject()->world();
  // Any room's opening effect will do: they are the same puff.
  const engine::SceneObject* puff = nullptr;
  for (const engine::Ref<engine::SceneObject>& room : layout.rooms()) {
    const Upgrade* upgrade = room ? room->GetComponent<Upgrade>() : nullptr;
    if (upgrade && upgrade->vfx()) {
      puff = upgrade->vfx();
      break;
    }
  }
  // Out of the line means taken by one of this layout's doctors: on its paths, in
  // treatment, or on the way out. Without them no path would ever move these again.
  for (Patient* patient : world->FindObjectsOfType<Patient>()) {
    if (patient->queuing()) continue;
    if (patient->CuringFinished() && !patient->paidFor()) {
      HospitalExit::PayFor(*patient);
      ++m_patientsPaidAtSwap;
      // The money effect plays on where the patient stood.
      if (engine::SceneObject* money = patient->moneyVFX(); money && money->activeSelf()) {
        money->SetParent(nullptr, true);
        world->Destroy(money, SWAP_EFFECT_SECONDS);
      }
    }
    ShowEffectAt(puff, patient->transform()->position());
    world->Destroy(patient->sceneObject());
  }
}

void HospitalManager::ShowEffectAt(const engine::SceneObject* effect, engine::Vec3 position) {
  if (!effect) return;
  engine::SceneObject* shown = engine::Instantiate(effect);
  if (!shown) return;
  shown->transform()->SetPosition(position);
  shown->SetActive(true);
  sceneObject()->world()->Destroy(shown, SWAP_EFFECT_SECONDS);
}
