/*
 * Builds a child line renderer on start and fills it with points sampled from the spline. A
 * template, when set, is cloned and keeps its own look; the material and width curve held here
 * apply only to the plain child made without one.
 */
#include "src/kit/motion/SplineDrawer.hpp"

#include <cmath>
#include <vector>

#include "engine/content/Instantiate.hpp"
#include "engine/core/Log.hpp"

namespace PLGameplay {

ENGINE_REGISTER(SplineDrawer, "PLGameplay.SplineDrawer")

void SplineDrawer::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_spline", m_spline, engine::Required);
  v.Field("m_lineRenderTemplate", m_lineRenderTemplate);
  v.Field("m_lineMat", m_lineMat);
  v.Field("m_lineCurve", m_lineCurve);
  v.Field("m_accuracy", m_accuracy);
}

void SplineDrawer::Start() {
  if (!m_spline) {
    engine::Log::Error(sceneObject()->Path(), "Spline is null");
    return;
  }
  if (m_lineRenderTemplate) {
    // A failed clone falls through to the plain child below.
    if (engine::SceneObject* clone = engine::Instantiate(m_lineRenderTemplate.get(), sceneObject())) {
      if (auto* lr = clone->GetComponent<engine::LineRenderer>()) AddPointsSpline(*lr);
      return;
    }
  }
  engine::SceneObject* child = engine::SceneObject::Create("LineRender", sceneObject());
  auto* lr = child->AddComponent<engine::LineRenderer>();
  AddPointsSpline(*lr);
  if (m_lineMat) lr->SetSharedMaterial(m_lineMat);
  lr->SetWidthCurve(m_lineCurve);
}

void SplineDrawer::AddPointsSpline(engine::LineRenderer& lr) const {
  // Negative (or unreadable) accuracy gives an empty line.
  if (!(m_accuracy >= 0) || !m_spline) {
    lr.SetPositionCount(0);
    return;
  }
  const float step = 1.0f / m_accuracy;
  // Accuracy 100 gives 101 samples, from 0 to about 1. Accuracy 2.5 gives three, at 0, 0.4 and
  // 0.8, and accuracy 0 just the start point.
  const auto count = static_cast<std::size_t>(std::floor(m_accuracy)) + 1;
  std::vector<engine::Vec3> samples;
  samples.reserve(count);
  float t = 0;
  for (std::size_t i = 0; i < count; ++i) {
    samples.push_back(m_spline->GetPoint(t));
    t += step;
  }
  lr.SetPositionCount(static_cast<int32_t>(count));
  lr.SetPositions(samples);
}

}  // namespace PLGameplay
