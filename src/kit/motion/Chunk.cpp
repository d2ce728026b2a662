/*
 * Exposes a chunk's settings and its clean-up call by name, and builds its guides afresh from the
 * current transform and fields on each query.
 */
#include "src/kit/motion/Chunk.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace PLGameplay {

using engine::Color;
using engine::Vec3;

ENGINE_REGISTER(Chunk, "PLGameplay.Chunk")

void Chunk::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_endPoint", m_endPoint);
  v.Field("m_helperLinesOffset", m_helperLinesOffset);
  v.Field("m_drawGuides", m_drawGuides);
  v.Method("HandleCleanChunks", &Chunk::HandleCleanChunks);
}

void Chunk::HandleCleanChunks() {
  // An object that belongs to no world is left alone.
  if (engine::World* world = sceneObject()->world()) world->Destroy(sceneObject());
}

Chunk::Guides Chunk::GetGuides() const {
  Guides guides;
  if (!m_drawGuides) return guides;
  const Color green{0, 1, 0, 1};
  const Color yellow{1, 1, 0, 1};
  const Color red{1, 0, 0, 1};
  const Vec3 position = transform()->position();
  // The offset reaches both ways, so the line is twice its length: position (0, 0, 5) with offset
  // (3, 0, 0) runs from (-3, 0, 5) to (3, 0, 5).
  guides.lines.push_back({position - m_helperLinesOffset, position + m_helperLinesOffset, green});
  guides.spheres.push_back({Vec3{0, 0, 0}, 1.0f, green});
  guides.lines.push_back({m_endPoint - m_helperLinesOffset, m_endPoint + m_helperLinesOffset, yellow});
  guides.spheres.push_back({m_endPoint, 1.0f, yellow});
  guides.lines.push_back({Vec3{0, 25.5f, 0}, Vec3{100, 25.5f, 0}, red});
  return guides;
}

}  // namespace PLGameplay
