/*
 * Maps points between world, viewport and screen space, and turns screen points into rays. A world
 * point goes through the view and the projection to the viewport, and pixelRect() then places it
 * on the screen; the opposite functions walk the same path back. Settings are stored as given and
 * clamped when they are used. An enabled camera is listed in its world's RenderRegistry, where
 * main() looks for it.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderRegistry.hpp"

namespace engine {

ENGINE_REGISTER(Camera, "Engine.Camera")

namespace {

constexpr float kMinNear = 0.01f;
constexpr float kMinDepthRange = 0.01f;
constexpr float kMinOrthoSize = 1e-5f;

// Clamps that also turn NaN into the lower bound.
float AtLeast(float value, float lowest) { return value >= lowest ? value : lowest; }
float Within(float value, float lowest, float highest) { return std::min(AtLeast(value, lowest), highest); }

}  // namespace

Camera* Camera::main() {
  World* world = World::Current();
  auto* registry = world ? world->FindSystem<RenderRegistry>() : nullptr;
  if (!registry) return nullptr;
  for (Camera* c : registry->cameras())
    if (c->sceneObject()->CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

// Perspective divides by depth, so its near plane must stay above zero; an orthographic one may be
// zero or negative.
float Camera::nearClipPlane() const {
  return m_orthographic ? m_nearClipPlane : AtLeast(m_nearClipPlane, kMinNear);
}

// Measured from the clamped near plane: near 0.3 with far 0.1 gives 0.31, so the depth range is
// not empty.
float Camera::farClipPlane() const { return AtLeast(m_farClipPlane, nearClipPlane() + kMinDepthRange); }

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The edges are clamped, not the width, so the part off the screen is cut away. With x = -0.25
  // and width 0.5 on a screen 800 wide, the edges become 0 and 0.25, giving 200 pixels from the
  // left.
  float x0 = Clamp01(m_rect.x), y0 = Clamp01(m_rect.y);
  float x1 = std::max(x0, Clamp01(m_rect.x + m_rect.z));
  float y1 = std::max(y0, Clamp01(m_rect.y + m_rect.w));
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  return Mat4::TRS(t->position(), t->rotation(), Vec3::One());
}

Mat4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().Inverse(); }

Mat4 Camera::projectionMatrix() const {
  const float n = nearClipPlane(), f = farClipPlane(), a = aspect();
  if (m_orthographic) {
    // The lower bound keeps the view volume from collapsing, since ViewportToWorldPoint() inverts
    // this matrix. Size 5 at aspect 2 spans -10..10 across and -5..5 up.
    float s = AtLeast(m_orthographicSize, kMinOrthoSize);
    return Mat4::Orthographic(-s * a, s * a, -s, s, n, f);
  }
  return Mat4::Perspective(Within(m_fieldOfView, 0.01f, 179.0f), a, n, f);
}

Vec3 Camera::ViewToWorld(Vec3 view) const {
  const Transform* t = transform();
  return t->position() + t->rotation() * view;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform* t = transform();
  Vec3 view = t->rotation().Inverse() * (world - t->position());
  Vec3 ndc = projectionMatrix().MultiplyPoint(view);
  // x and y go from -1..1 to 0..1, so 0.5 becomes 0.75. z is the view distance, not the projected
  // depth, which lets ViewportToWorldPoint() take the result back.
  return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
  const Mat4 unproject = projectionMatrix().Inverse();
  if (m_orthographic) {
    // Without perspective, x and y are the same at every depth, so any depth serves here and the
    // asked distance is used directly.
    Vec3 q = unproject.MultiplyPoint({nx, ny, 0});
    return ViewToWorld({q.x, q.y, viewport.z});
  }
  // A point on the far plane fixes the line of sight; scale it to the asked distance.
  Vec3 q = unproject.MultiplyPoint({nx, ny, 1});
  // With the far plane at 1000 and a distance of 10, the point is scaled by about 0.01. Distance 0
  // gives the camera's own position.
  return ViewToWorld(q * (viewport.z / q.z));
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  Rect r = pixelRect();
  // An empty rectangle gives 0 instead of a division by zero.
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  // The z passed in is ignored. The near plane lies in front of a perspective camera, so the
  // difference normalised below has a length.
  Vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane()});
  if (m_orthographic) return {origin, transform()->forward()};
  return {origin, (origin - transform()->position()).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::OnEnable() {
  if (World* w = sceneObject()->world()) w->GetSystem<RenderRegistry>().Add(this);
}

void Camera::OnDisable() {
  if (World* w = sceneObject()->world())
    if (auto* registry = w->FindSystem<RenderRegistry>()) registry->Remove(this);
}

void Camera::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_fieldOfView", m_fieldOfView);
  v.Field("m_orthographic", m_orthographic);
  v.Field("m_orthographicSize", m_orthographicSize);
  v.Field("m_nearClipPlane", m_nearClipPlane);
  v.Field("m_farClipPlane", m_farClipPlane);
  v.Field("m_rect", m_rect);
  v.Field("m_backgroundColor", m_backgroundColor);
  v.Field("m_clearFlags", m_clearFlags);
  v.Field("m_depth", m_depth);
  v.Field("m_cullingMask", m_cullingMask);
}

}  // namespace engine
