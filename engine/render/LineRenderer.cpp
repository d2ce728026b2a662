/*
 * Keeps the points and look of a polyline and gives its points in world space. SetPosition() never
 * grows the list, so SetPositionCount() or SetPositions() must make room first. A bad index is
 * logged and the call carries on.
 */
#include "engine/render/LineRenderer.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderRegistry.hpp"

namespace engine {

ENGINE_REGISTER(LineRenderer, "Engine.LineRenderer")

void LineRenderer::SetPositionCount(int32_t count) {
  // The test comes before the cast, as a negative count would turn into a huge size.
  m_positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
}

void LineRenderer::SetPosition(std::size_t index, Vec3 position) {
  if (index >= m_positions.size()) {
    // A line without an object has no path to log, so a fixed name stands in.
    Log::Error(sceneObject() ? sceneObject()->Path() : "LineRenderer",
               "SetPosition index {} is out of range (the line has {} points)", index, m_positions.size());
    return;
  }
  m_positions[index] = position;
}

Vec3 LineRenderer::GetPosition(std::size_t index) const {
  if (index >= m_positions.size()) {
    Log::Error(sceneObject() ? sceneObject()->Path() : "LineRenderer",
               "GetPosition index {} is out of range (the line has {} points)", index, m_positions.size());
    return {};
  }
  return m_positions[index];
}

Vec3 LineRenderer::WorldPosition(std::size_t index) const {
  // A bad index gives the origin, which in local space then becomes the object's position.
  Vec3 p = GetPosition(index);
  if (m_useWorldSpace || !transform()) return p;
  return transform()->TransformPoint(p);
}

void LineRenderer::Enlist(RenderRegistry& registry) { registry.Add(this); }
void LineRenderer::Delist(RenderRegistry& registry) { registry.Remove(this); }

void LineRenderer::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_positions", m_positions);
  v.Field("m_useWorldSpace", m_useWorldSpace);
  v.Field("m_loop", m_loop);
  v.Field("m_widthMultiplier", m_widthMultiplier);
  v.Field("m_widthCurve", m_widthCurve);
  v.Field("m_color", m_color);
}

}  // namespace engine
