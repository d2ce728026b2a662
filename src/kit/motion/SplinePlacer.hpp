#pragma once
// Clones an object at evenly spaced parameters along a spline when the scene starts,
// optionally turning each clone to face along the spline.
#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "engine/core/SceneObject.hpp"
#include "src/kit/motion/Spline.hpp"

namespace PLGameplay {

class SplinePlacer : public engine::Behaviour {
  ENGINE_OBJECT(SplinePlacer, engine::Behaviour)

  enum class DirectionVector : int32_t { UP = 0, DOWN = 1, FORWARD = 2, BACKWARD = 3, LEFT = 4, RIGHT = 5 };

  void Start() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  void PlaceAt(float t);

  engine::Ref<Spline> m_spline;
  float m_density = 3;
  engine::Ref<engine::SceneObject> m_objectToSpawn;
  bool m_faceDirection = false;
  DirectionVector m_rotationDirection = DirectionVector::UP;
};

}  // namespace PLGameplay
