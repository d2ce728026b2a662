#pragma once
// A soft dark ellipse on the ground under its object: the cheap contact shadow that
// keeps characters and furniture from floating. It lies flat at `m_groundHeight`
// (world y) below the object's position, turned with the object's heading and
// sized by `m_size` (across, along the heading) times the object's scale.
// JSON: {"type": "Engine.BlobShadow", "fields": {"m_size": [1, 1], "m_opacity": 0.35,
//        "m_groundHeight": 0.02}}
#include "engine/core/Behaviour.hpp"

namespace engine {

class BlobShadow : public Behaviour {
  ENGINE_OBJECT(BlobShadow, Behaviour)
 public:
  Vec2 size() const { return m_size; }
  void SetSize(Vec2 size) { m_size = size; }
  float opacity() const { return m_opacity; }
  void SetOpacity(float opacity) { m_opacity = opacity; }
  float groundHeight() const { return m_groundHeight; }

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(ReflectVisitor& v) override;

 private:
  friend class RenderRegistry;
  int32_t renderListSlot_ = -1;  // place in the world's render list, kept by RenderRegistry
  Vec2 m_size{1, 1};
  float m_opacity = 0.35f;
  float m_groundHeight = 0.02f;
};

}  // namespace engine
