#pragma once
// A round dot that always faces the camera, centred on its object: eyes, buttons,
// lamps. Its diameter grows with the object's scale (a swollen head has big eyes),
// and the scene's meshes hide it where they stand in front, so a dot on the front
// of a head turns away with the head. It is drawn a radius nearer the camera than
// its object, so a dot on a curved surface is not cut by the surface. Dots are drawn with the effects, all in one go.
// JSON: {"type": "Engine.DotRenderer", "fields": {"m_color": "#1B1B24", "m_diameter": 0.1}}
#include "engine/core/Behaviour.hpp"

namespace engine {

class DotRenderer : public Behaviour {
  ENGINE_OBJECT(DotRenderer, Behaviour)
 public:
  Color color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  float diameter() const { return m_diameter; }
  void SetDiameter(float d) { m_diameter = d; }

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(ReflectVisitor& v) override;

 private:
  friend class RenderRegistry;
  int32_t renderListSlot_ = -1;  // place in the world's render list, kept by RenderRegistry
  Color m_color{0.1f, 0.1f, 0.12f, 1};
  float m_diameter = 0.1f;
};

}  // namespace engine
