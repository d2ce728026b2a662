#pragma once
// A view into the world: perspective (vertical field of view in degrees) or
// orthographic (half the view height in world units), looking along its object's
// forward (+Z) with its up (+Y), drawing into a rectangle of the screen.
//
// Spaces:
//  - viewport: x, y in 0..1 across the camera's rectangle (origin bottom-left),
//    z = distance in world units in front of the camera along its forward;
//  - screen: pixels of engine::Screen, origin bottom-left, z as for viewport.
// The rectangle ("m_rect" = [x, y, width, height] in screen fractions) is clipped
// to the screen. Planes are kept usable: a perspective near plane at least 0.01,
// far beyond near; the field of view within 0.01..179 degrees.
//
// Camera::main() is the first enabled camera tagged "MainCamera" on an active
// object of the current world, in the order the cameras were enabled.
#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Ray.hpp"

namespace engine {

class Camera : public Behaviour {
  ENGINE_OBJECT(Camera, Behaviour)
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";
  enum class ClearFlags : int32_t { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

  static Camera* main();

  float fieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
  bool orthographic() const { return m_orthographic; }
  void SetOrthographic(bool ortho) { m_orthographic = ortho; }
  float orthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float halfHeight) { m_orthographicSize = halfHeight; }
  float nearClipPlane() const;
  void SetNearClipPlane(float d) { m_nearClipPlane = d; }
  float farClipPlane() const;
  void SetFarClipPlane(float d) { m_farClipPlane = d; }
  Rect rect() const { return {m_rect.x, m_rect.y, m_rect.z, m_rect.w}; }
  void SetRect(Rect r) { m_rect = {r.x, r.y, r.width, r.height}; }
  // The rectangle in screen pixels, clipped to the screen.
  Rect pixelRect() const;
  // Width over height of the pixel rectangle (1 when it is empty).
  float aspect() const;
  Color backgroundColor() const { return m_backgroundColor; }
  void SetBackgroundColor(Color c) { m_backgroundColor = c; }
  ClearFlags clearFlags() const { return m_clearFlags; }
  void SetClearFlags(ClearFlags flags) { m_clearFlags = flags; }
  // Cameras draw in increasing depth order.
  float depth() const { return m_depth; }
  void SetDepth(float d) { m_depth = d; }
  // Bit i set: objects on layer i are drawn.
  int32_t cullingMask() const { return m_cullingMask; }
  void SetCullingMask(int32_t mask) { m_cullingMask = mask; }

  // View space is left-handed, +Z forward, like the world; scale is ignored.
  Mat4 worldToCameraMatrix() const;
  Mat4 cameraToWorldMatrix() const;
  // View space to OpenGL clip space (Mat4::Perspective / Mat4::Orthographic).
  Mat4 projectionMatrix() const;

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  // From the near plane through the given point: away from the camera position for
  // a perspective camera, along the forward for an orthographic one.
  Ray ViewportPointToRay(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec3 screen) const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(ReflectVisitor& v) override;

 private:
  friend class RenderRegistry;
  int32_t renderListSlot_ = -1;  // place in the world's render list, kept by RenderRegistry
  Vec3 ViewToWorld(Vec3 view) const;

  float m_fieldOfView = 60.0f;
  bool m_orthographic = false;
  float m_orthographicSize = 5.0f;
  float m_nearClipPlane = 0.3f;
  float m_farClipPlane = 1000.0f;
  Vec4 m_rect{0, 0, 1, 1};
  Color m_backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
  ClearFlags m_clearFlags = ClearFlags::SolidColor;
  float m_depth = 0;
  int32_t m_cullingMask = -1;
};

}  // namespace engine
