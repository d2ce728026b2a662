/*
 * Each Update runs one SpawnStep, which clones at most one patient and appends it to m_patients.
 * That list keeps arrival order: its front is the one GetPatientWaiting offers, its back is the
 * one SpawnPointTaken measures, and CallPatient removes entries by identity. m_canSpawn is the
 * whole state of the cooldown: SpawnStep clears it and TriggerSpawn raises it again after the
 * wait.
 */
#include "src/game/hospital/Queue.hpp"

#include <algorithm>

#include "engine/content/Instantiate.hpp"
#include "engine/core/SceneObject.hpp"
#include "src/game/hospital/Doctor.hpp"
#include "src/game/hospital/HospitalManager.hpp"
#include "src/game/hospital/Patient.hpp"
#include "src/game/hospital/SpeedFactor.hpp"

ENGINE_REGISTER(Queue, "Queue")

void Queue::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_spawnPoint", m_spawnPoint);
  v.Field("m_patient", m_patient, engine::Required);
  v.Field("m_maxPatients", m_maxPatients, engine::AtLeast(1));
  v.Field("m_startSpawnTime", m_startSpawnTime);
}

void Queue::Configure(engine::Transform* spawnPoint, Patient* patientTemplate, int32_t maxPatients,
                      float startSpawnTime) {
  m_spawnPoint = spawnPoint;
  m_patient = patientTemplate;
  m_maxPatients = maxPatients;
  m_startSpawnTime = startSpawnTime;
}

void Queue::Start() {
  if (HospitalManager* manager = HospitalManager::Instance()) manager->RegisterQueue(this);
}

void Queue::Update() { SpawnStep(); }

void Queue::SpawnStep() {
  // A patient destroyed while still waiting would otherwise hold its place for good.
  std::erase_if(m_patients, [](const engine::Ref<Patient>& p) { return !p; });
  // The size is widened to a signed type, so a cap of zero or less simply stops spawning instead
  // of wrapping to a huge number.
  if (static_cast<int64_t>(m_patients.size()) >= m_maxPatients || !m_canSpawn) return;
  if (SpawnPointTaken()) return;
  const Patient* patientTemplate = m_patient.get();
  HospitalManager* manager = HospitalManager::Instance();
  if (!patientTemplate || !manager) return;
  // Right after the hospital swap no doctor is on duty yet: there is no ailment to give.
  const std::vector<Doctor*> doctors = manager->GetDoctors();
  if (doctors.empty()) return;

  Patient* patient = engine::Instantiate(patientTemplate, sceneObject());
  if (!patient) return;
  const std::size_t waiting = m_patients.size();
  // The count is taken before the new patient joins: with 0 to 3 waiting it goes straight to its
  // place and no cooldown starts; from 4 on it enters at the spawn point.
  if (waiting <= static_cast<std::size_t>(SHORT_LINE)) {
    patient->transform()->SetPosition(LinePlace(waiting));
  } else {
    if (engine::Transform* spawnPoint = m_spawnPoint.get()) patient->transform()->SetPosition(spawnPoint->position());
    // Lowered before the routine starts, because the routine is what raises it again.
    m_canSpawn = false;
    StartRoutine(TriggerSpawn());
  }
  // The remainder uses the current number of doctors, so the index stays in range when that number
  // changes: with 3 doctors, index 4 picks the second one.
  patient->Config(doctors[static_cast<std::size_t>(m_docIndex) % doctors.size()]->speciality());
  ++m_docIndex;
  m_patients.emplace_back(patient);
}

bool Queue::SpawnPointTaken() const {
  const engine::Transform* spawnPoint = m_spawnPoint.get();
  if (m_patients.empty() || !spawnPoint) return false;
  // The last reference is used unchecked, which relies on SpawnStep having erased the empty ones
  // just before.
  return engine::Vec3::Distance(m_patients.back()->transform()->position(), spawnPoint->position()) <
         SPAWN_POINT_CLEARANCE;
}

engine::Vec3 Queue::LinePlace(std::size_t n) {
  // The first place lies two gaps out: n = 0 gives z = -6 and n = 3 gives z = -15.
  return {0.0f, 0.0f, -LINE_SPACING * static_cast<float>(n + 2)};
}

engine::Routine Queue::TriggerSpawn() {
  // Read once: taps during the wait do not shorten it any further.
  const float speed = std::max(1.0f, HospitalSpeedFactor());
  // At the default 2 seconds a speed of 2 waits 1 second; the floor of 1 also keeps the divisor
  // away from zero.
  co_await engine::WaitForSeconds{m_startSpawnTime / speed};
  m_canSpawn = true;
}

Patient* Queue::GetPatientWaiting() const {
  if (m_patients.empty()) return nullptr;
  Patient* front = m_patients.front().get();
  // Only the front is considered: while it walks, nobody behind it is offered.
  if (!front || front->moving()) return nullptr;
  return front->transform()->localPosition().Magnitude() < FRONT_RADIUS ? front : nullptr;
}

void Queue::CallPatient(Patient* patient) {
  if (!patient) return;
  patient->Called();
  std::erase_if(m_patients, [patient](const engine::Ref<Patient>& p) { return p.get() == patient; });
}
