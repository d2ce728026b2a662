#pragma once
// A polyline through a list of points, drawn with the renderer's material and a
// colour. Its width at a point is widthMultiplier x widthCurve(t), t running
// from 0 at the first point to 1 at the last (along the point order, not length).
// Points are world positions when useWorldSpace is set (the default), otherwise
// local to the object. With loop set the last point joins the first.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/curves/AnimationCurve.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class LineRenderer : public Renderer {
  ENGINE_OBJECT(LineRenderer, Renderer)
 public:
  std::size_t positionCount() const { return m_positions.size(); }
  // Grows with points at the origin or drops points from the end; negative counts as 0.
  void SetPositionCount(int32_t count);
  // Out-of-range indices are logged and ignored (GetPosition gives the origin).
  void SetPosition(std::size_t index, Vec3 position);
  Vec3 GetPosition(std::size_t index) const;
  void SetPositions(const std::vector<Vec3>& positions) { m_positions = positions; }
  const std::vector<Vec3>& positions() const { return m_positions; }
  // Point `index` in world space, whatever the space setting.
  Vec3 WorldPosition(std::size_t index) const;

  bool useWorldSpace() const { return m_useWorldSpace; }
  void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }
  bool loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }
  float widthMultiplier() const { return m_widthMultiplier; }
  void SetWidthMultiplier(float m) { m_widthMultiplier = m; }
  const AnimationCurve& widthCurve() const { return m_widthCurve; }
  void SetWidthCurve(AnimationCurve curve) { m_widthCurve = std::move(curve); }
  // Width at t in [0, 1] along the line.
  float WidthAt(float t) const { return m_widthMultiplier * m_widthCurve.Evaluate(t); }
  Color color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }

  void Reflect(ReflectVisitor& v) override;

 protected:
  void Enlist(RenderRegistry& registry) override;
  void Delist(RenderRegistry& registry) override;

 private:
  std::vector<Vec3> m_positions;
  bool m_useWorldSpace = true;
  bool m_loop = false;
  float m_widthMultiplier = 1.0f;
  AnimationCurve m_widthCurve = AnimationCurve::Constant(0, 1, 1);
  Color m_color = Color::White();
};

}  // namespace engine
