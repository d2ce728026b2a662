#pragma once
// The scene's sun: a directional light shining along its object's forward (+Z),
// with a colour scaled by an intensity, plus the ambient light every surface gets
// regardless of the sun: the sky's colour on faces turned up, the ground's on faces
// turned down, and a blend of the two in between. The renderer uses the first enabled light (in the
// order lights were enabled); with none it uses a soft default from above.
// JSON: {"type": "Engine.Light", "fields": {"m_color": "#FFF4E0", "m_intensity": 1,
//        "m_ambientColor": "#6B7280", "m_groundColor": "#474750"}}
#include "engine/core/Behaviour.hpp"

namespace engine {

class Light : public Behaviour {
  ENGINE_OBJECT(Light, Behaviour)
 public:
  Color color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  float intensity() const { return m_intensity; }
  void SetIntensity(float i) { m_intensity = i; }
  Color ambientColor() const { return m_ambientColor; }
  void SetAmbientColor(Color c) { m_ambientColor = c; }
  Color groundColor() const { return m_groundColor; }
  void SetGroundColor(Color c) { m_groundColor = c; }
  // World-space direction the light travels in.
  Vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(ReflectVisitor& v) override;

 private:
  friend class RenderRegistry;
  int32_t renderListSlot_ = -1;  // place in the world's render list, kept by RenderRegistry
  Color m_color = Color::White();
  float m_intensity = 1.0f;
  Color m_ambientColor{0.4f, 0.4f, 0.42f, 1.0f};
  Color m_groundColor{0.28f, 0.28f, 0.3f, 1.0f};
};

}  // namespace engine
