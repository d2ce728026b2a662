/*
 * Spawns clones under its own object on start, stepping the spline parameter by 1/density. Spacing
 * is even in that parameter, so distances between clones can differ unless the spline evaluates by
 * length.
 */
#include "src/kit/motion/SplinePlacer.hpp"

#include "engine/content/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "src/kit/motion/SplineDirection.hpp"

namespace PLGameplay {

ENGINE_REGISTER(SplinePlacer, "PLGameplay.SplinePlacer")

void SplinePlacer::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_spline", m_spline, engine::Required);
  v.Field("m_density", m_density);
  v.Field("m_objectToSpawn", m_objectToSpawn, engine::Required);
  v.Field("m_faceDirection", m_faceDirection);
  v.Field("m_rotationDirection", m_rotationDirection);
}

void SplinePlacer::Start() {
  if (!m_spline) {
    engine::Log::Error(sceneObject()->Path(), "Spline is null");
    return;
  }
  if (!m_objectToSpawn) {
    engine::Log::Error(sceneObject()->Path(), "Object to spawn on spline is null");
    return;
  }
  // The end of the spline (t = 1) is never reached: density 3 places at 0, 1/3 and 2/3.
  const float step = 1.0f / m_density;
  float t = 0;
  // A density of 2.5 places three clones, at 0, 0.4 and 0.8; zero or less places none.
  for (int32_t i = 0; static_cast<float>(i) < m_density; ++i) {
    PlaceAt(t);
    t += step;
  }
}

void SplinePlacer::PlaceAt(float t) {
  engine::SceneObject* clone =
      engine::Instantiate(m_objectToSpawn.get(), m_spline->GetPoint(t), engine::Quat::Identity(), sceneObject());
  if (!clone || !m_faceDirection) return;
  // The up hint follows the placer's own axes, not the clone's.
  const engine::Vec3 up = UpHintFrom(*transform(), m_rotationDirection);
  engine::Transform* placed = clone->transform();
  // LookAt takes a point, so the direction is added to the clone's position.
  placed->LookAt(placed->position() + m_spline->GetVelocity(t), up);
}

}  // namespace PLGameplay
