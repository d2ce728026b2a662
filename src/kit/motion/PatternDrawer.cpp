/*
 * Builds one two-point line per position movement when the object starts. The lines are not
 * refreshed afterwards, so a movement whose ends change later keeps its old guide.
 */
#include "src/kit/motion/PatternDrawer.hpp"

#include <vector>

#include "engine/content/Instantiate.hpp"
#include "engine/render/LineRenderer.hpp"
#include "src/kit/motion/PatternMovement.hpp"

namespace PLGameplay {

ENGINE_REGISTER(PatternDrawer, "PLGameplay.PatternDrawer")

void PatternDrawer::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_lineRenderTemplate", m_lineRenderTemplate);
  v.Field("m_lineMat", m_lineMat);
  v.Field("m_lineCurve", m_lineCurve);
}

void PatternDrawer::Start() {
  std::vector<PatternMovement*> movements;
  sceneObject()->GetComponents<PatternMovement>(movements);
  for (const PatternMovement* movement : movements)
    if (movement->PatternType() == PatternMovement::TYPE::POSITION) DrawLine(*movement);
}

void PatternDrawer::DrawLine(const PatternMovement& movement) {
  const std::vector<engine::Vec3> ends = {movement.Initial(), movement.End()};
  // A template brings its own look: only the two points are set on the clone, while m_lineMat and
  // m_lineCurve apply just to the line built from scratch below. A clone without a LineRenderer
  // stays in the scene undrawn by this code, with no fallback to the built line.
  if (m_lineRenderTemplate) {
    engine::SceneObject* clone = engine::Instantiate(m_lineRenderTemplate.get(), sceneObject());
    if (!clone) return;
    if (auto* lr = clone->GetComponent<engine::LineRenderer>()) {
      lr->SetPositionCount(2);
      lr->SetPositions(ends);
    }
    return;
  }
  engine::SceneObject* child = engine::SceneObject::Create("LineRender", sceneObject());
  auto* lr = child->AddComponent<engine::LineRenderer>();
  lr->SetPositionCount(2);
  lr->SetPositions(ends);
  if (m_lineMat) lr->SetSharedMaterial(m_lineMat);
  lr->SetWidthCurve(m_lineCurve);
}

}  // namespace PLGameplay
