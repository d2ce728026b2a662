#pragma once
// The patient line of the hospital. It clones patients from a template, lines them
// up, offers the hospital manager the patient standing at the front and lets it go
// when a doctor takes it. While three or fewer wait, new patients are placed
// straight into the line, one per frame; a longer line grows from the spawn point,
// one patient per cooldown. Each new patient gets the specialty of the next
// registered doctor in turn, so arrivals always match the doctors on duty.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"

class Patient;

class Queue : public engine::Behaviour {
  ENGINE_OBJECT(Queue, engine::Behaviour)
 public:
  // Up to this many waiting patients, a new one is placed straight into the line.
  static constexpr int32_t SHORT_LINE = 3;
  // Gap between the places of the short line along the queue's axis.
  static constexpr float LINE_SPACING = 3.0f;
  // The spawn point counts as taken while the last patient is nearer than this.
  static constexpr float SPAWN_POINT_CLEARANCE = 1.0f;
  // A front patient nearer than this to the queue origin is ready to be called.
  static constexpr float FRONT_RADIUS = 1.0f;

  // The front patient when it stands still at the queue origin, else null.
  Patient* GetPatientWaiting() const;
  // Takes the patient out of the line (one not in it only loses its in-queue flag).
  void CallPatient(Patient* patient);
  // The spawn cooldown, shortened by the speed factor but never lengthened.
  engine::Routine TriggerSpawn();

  // Scene set-up, for content made in code.
  void Configure(engine::Transform* spawnPoint, Patient* patientTemplate, int32_t maxPatients, float startSpawnTime);
  const std::vector<engine::Ref<Patient>>& patients() const { return m_patients; }
  bool canSpawn() const { return m_canSpawn; }
  int32_t docIndex() const { return m_docIndex; }

  void Reflect(engine::ReflectVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  void SpawnStep();
  bool SpawnPointTaken() const;
  // World position of the n-th place of the short line (n counts from 0).
  static engine::Vec3 LinePlace(std::size_t n);

  engine::Ref<engine::Transform> m_spawnPoint;
  engine::Ref<Patient> m_patient;
  int32_t m_maxPatients = 20;
  float m_startSpawnTime = 2.0f;
  std::vector<engine::Ref<Patient>> m_patients;
  bool m_canSpawn = true;
  int32_t m_docIndex = 0;
};
