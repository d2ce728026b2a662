#pragma once
// One treatment room: its doctor and the effect shown when the room opens.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"
#include "src/game/hospital/Doctor.hpp"

class Upgrade : public engine::Behaviour {
  ENGINE_OBJECT(Upgrade, engine::Behaviour)
 public:
  Doctor* doctor() const { return m_doctor.get(); }
  // Shows the opening effect, when the room has one.
  void PuffOfSmoke();

  // Scene set-up, for content made in code.
  void Configure(Doctor* doctor, engine::SceneObject* vfx);
  engine::SceneObject* vfx() const { return m_vfx.get(); }

  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Ref<Doctor> m_doctor;
  engine::Ref<engine::SceneObject> m_vfx;
};
