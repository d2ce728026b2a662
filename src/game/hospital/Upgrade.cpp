/*
 * Holds a room's doctor and effect, and switches the effect on when asked; nothing here switches
 * it off again.
 */
#include "src/game/hospital/Upgrade.hpp"

ENGINE_REGISTER(Upgrade, "Upgrade")

void Upgrade::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_doctor", m_doctor);
  v.Field("m_vfx", m_vfx);
  v.Method("PuffOfSmoke", &Upgrade::PuffOfSmoke);
}

void Upgrade::Configure(Doctor* doctor, engine::SceneObject* vfx) {
  m_doctor = doctor;
  m_vfx = vfx;
}

void Upgrade::PuffOfSmoke() {
  if (engine::SceneObject* vfx = m_vfx.get()) vfx->SetActive(true);
}
