#pragma once
// Turns a spline into a visible polyline when the scene starts. The line is a snapshot:
// later changes to the spline do not move it.
#include "engine/core/Asset.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/curves/AnimationCurve.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "src/kit/motion/Spline.hpp"

namespace PLGameplay {

class SplineDrawer : public engine::Behaviour {
  ENGINE_OBJECT(SplineDrawer, engine::Behaviour)

  void Start() override;
  void Reflect(engine::ReflectVisitor& v) override;

  // Fills the renderer with ⌊accuracy⌋ + 1 samples of the spline at t = 0, 1/accuracy, ...
  void AddPointsSpline(engine::LineRenderer& lr) const;

 private:
  engine::Ref<Spline> m_spline;
  engine::Ref<engine::SceneObject> m_lineRenderTemplate;
  engine::AssetRef<engine::Material> m_lineMat;
  engine::AnimationCurve m_lineCurve;
  float m_accuracy = 100;
};

}  // namespace PLGameplay
