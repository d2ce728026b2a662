#include "engine/draw/SceneDrawer.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/draw/RenderDevice.hpp"
#include "engine/draw/ViewFrustum.hpp"
#include "engine/render/BlobShadow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DotRenderer.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderRegistry.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"

namespace engine {

namespace {

bool OnVisibleLayer(const Camera& camera, const Component& c) {
  const int32_t layer = c.sceneObject()->layer();
  if (layer < 0 || layer > 31) return false;
  return (static_cast<uint32_t>(camera.cullingMask()) >> static_cast<uint32_t>(layer)) & 1u;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

const std::shared_ptr<const Mesh>* SharedMeshOf(Renderer& r) {
  if (auto* skinned = ComponentAs<SkinnedMeshRenderer>(&r)) return &skinned->sharedMesh();
  if (ComponentAs<MeshRenderer>(&r))
    if (auto* filter = r.GetComponent<MeshFilter>()) return &filter->sharedMesh();
  return nullptr;
}

// The renderer's world matrix, worked out again only after its transform or one above
// it has changed: the kept one is the very matrix a fresh walk up the parents gives.
const Mat4& ModelOf(Renderer& r) {
  const Transform* t = r.transform();
  // A fresh world pose makes changeCount() grow at the next change (see Transform.hpp).
  t->position();
  Renderer::KeptMatrix& kept = r.keptMatrix();
  if (kept.transform != t || kept.change != t->changeCount()) {
    kept.model = t->localToWorldMatrix();
    kept.transform = t;
    kept.change = t->changeCount();
  }
  return kept.model;
}

// The effects' vertices and their triangles' indices.
struct EffectList {
  std::vector<EffectVertex>& vertices;
  std::vector<uint32_t>& indices;
};

void PushQuad(EffectList out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color ca, Color cb, float disc) {
  // a-b is one edge, d-c the opposite one: a b c d go round the quad, as the
  // triangles a b c and a c d.
  const auto first = static_cast<uint32_t>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), {EffectVertex{a, {0, 0}, ca, disc}, EffectVertex{b, {1, 0}, ca, disc},
                                           EffectVertex{c, {1, 1}, cb, disc}, EffectVertex{d, {0, 1}, cb, disc}});
  out.indices.insert(out.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

SurfacePattern PatternOf(const Material* material) {
  if (!material) return SurfacePattern::None;
  const std::string& shader = material->shader();
  if (shader == "Tiles") return SurfacePattern::Tiles;
  if (shader == "Stripes") return SurfacePattern::Stripes;
  return SurfacePattern::None;
}

}  // namespace

LightSetup SceneDrawer::LightOf(const RenderRegistry& registry) {
  LightSetup setup;
  if (registry.lights().empty()) return setup;
  const Light& light = *registry.lights().front();
  const Vec3 d = light.direction().Normalized();
  if (d.SqrMagnitude() > 0) setup.direction = d;
  const Color c = light.color();
  const float i = std::max(light.intensity(), 0.0f);
  setup.color = {c.r * i, c.g * i, c.b * i, 1};
  setup.ambient = light.ambientColor();
  setup.groundAmbient = light.groundColor();
  return setup;
}

PixelRect SceneDrawer::PixelRectOf(const Camera& camera) {
  const Rect r = camera.pixelRect();
  const auto x0 = static_cast<int32_t>(std::lround(r.x)), y0 = static_cast<int32_t>(std::lround(r.y));
  const auto x1 = static_cast<int32_t>(std::lround(r.x + r.width)), y1 = static_cast<int32_t>(std::lround(r.y + r.height));
  return {x0, y0, x1 - x0, y1 - y0};
}

void SceneDrawer::Draw(RenderDevice& device, RenderRegistry& registry) {
  cameras_.assign(registry.cameras().begin(), registry.cameras().end());
  // An insertion sort: stable like the order cameras were enabled in, and without
  // the scratch buffer std::stable_sort takes each frame.
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras_[j]->depth() < cameras_[j - 1]->depth(); --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  const LightSetup light = LightOf(registry);
  for (Camera* camera : cameras_) DrawCamera(device, *camera, light, registry);
}

void SceneDrawer::DrawCamera(RenderDevice& device, Camera& camera, const LightSetup& light, RenderRegistry& registry) {
  ViewSetup view;
  view.viewport = PixelRectOf(camera);
  if (view.viewport.empty()) return;
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.projectionMatrix();
  view.position = camera.transform()->position();

  const Color background = camera.backgroundColor();
  switch (camera.clearFlags()) {
    case Camera::ClearFlags::SolidColor: device.Clear(view.viewport, &background, true); break;
    case Camera::ClearFlags::DepthOnly: device.Clear(view.viewport, nullptr, true); break;
    case Camera::ClearFlags::Nothing: break;
  }

  CollectMeshes(camera, view, registry);
  if (!draws_.empty()) device.DrawMeshes(view, light, draws_);
  effects_.clear();
  effectIndices_.clear();
  // Shadows first: they lie on the floor, under everything else that blends.
  BuildShadows(camera, registry);
  BuildDots(camera, registry);
  BuildParticles(camera, registry);
  BuildLines(camera, registry);
  if (!effectIndices_.empty()) device.DrawEffects(view, effects_, effectIndices_);
}

SceneDrawer::ScreenScale SceneDrawer::ScreenScaleOf(const ViewSetup& view) {
  const Mat4 vp = view.projection * view.view;
  ScreenScale scale;
  scale.clipW = {vp.m[0][3], vp.m[1][3], vp.m[2][3], vp.m[3][3]};
  scale.clipWSlope = Vec3{scale.clipW.x, scale.clipW.y, scale.clipW.z}.Magnitude();
  scale.pixelsPerUnit = std::max(std::abs(view.projection.m[0][0]) * static_cast<float>(view.viewport.width),
                                 std::abs(view.projection.m[1][1]) * static_cast<float>(view.viewport.height)) * 0.5f;
  return scale;
}

// The coarsest build whose facets stay within a fraction of a pixel of the curve at
// the size the shape has on screen (measured at its nearest point); the authored one
// when it is bigger than every coarser build is good for, or reaches the eye.
const std::shared_ptr<const Mesh>* SceneDrawer::DetailFor(const std::shared_ptr<const Mesh>* mesh, const Mat4& model,
                                                        const Bounds& worldBox, const ScreenScale& scale) {
  const Mesh& fine = **mesh;
  if (fine.coarser.empty()) return mesh;
  const Vec3 c = worldBox.center;
  const float w = scale.clipW.x * c.x + scale.clipW.y * c.y + scale.clipW.z * c.z + scale.clipW.w -
                  worldBox.extents.Magnitude() * scale.clipWSlope;
  if (!(w > 1e-4f)) return mesh;
  float stretch = 0;
  for (const auto& column : {model.m[0], model.m[1], model.m[2]})
    stretch = std::max(stretch, Vec3{column[0], column[1], column[2]}.Magnitude());
  const float pixelRadius = fine.curveRadius * stretch * scale.pixelsPerUnit / w;
  for (const MeshDetail& detail : fine.coarser)
    if (pixelRadius <= detail.maxPixelRadius) return &detail.mesh;
  return mesh;
}

void SceneDrawer::CollectMeshes(const Camera& camera, const ViewSetup& view, RenderRegistry& registry) {
  draws_.clear();
  transparent_.clear();
  const ViewFrustum frustum(view.projection * view.view);
  const ScreenScale scale = ScreenScaleOf(view);
  const Vec3 eye = camera.transform()->position();
  for (Renderer* r : registry.renderers()) {
    if (!OnVisibleLayer(camera, *r)) continue;
    const std::shared_ptr<const Mesh>* mesh = SharedMeshOf(*r);
    if (!mesh || !*mesh || (*mesh)->indices.empty()) continue;
    const Material* material = r->activeMaterial();
    MeshDraw d;
    d.mesh = mesh;
    d.model = ModelOf(*r);
    const Bounds worldBox = (*mesh)->bounds.Transformed(d.model);
    if (!frustum.Overlaps(worldBox)) continue;
    d.mesh = DetailFor(mesh, d.model, worldBox, scale);
    d.color = material ? material->color() : Color::White();
    d.lit = !material || material->shader() != "Unlit";
    d.pattern = PatternOf(material);
    d.transparent = d.color.a < 0.999f;
    if (d.color.a <= 0) continue;
    if (d.transparent)
      transparent_.push_back({(r->transform()->position() - eye).SqrMagnitude(), d});
    else
      draws_.push_back(d);
  }
  GroupOpaqueByMesh();
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
  for (const Transparent& t : transparent_) draws_.push_back(t.draw);
}

// Depth testing makes the order of opaque draws matter only where surfaces meet at
// the same depth; meshes keep the order they were first met in, and draws of one
// mesh their registry order, so a frame groups the same way every time. Sorting
// scratch indices (std::sort needs no buffer) keeps steady frames free of allocation.
void SceneDrawer::GroupOpaqueByMesh() {
  const auto meshOf = [this](uint32_t i) { return draws_[i].mesh->get(); };
  byMesh_.resize(draws_.size());
  for (uint32_t i = 0; i < byMesh_.size(); ++i) byMesh_[i] = i;
  std::sort(byMesh_.begin(), byMesh_.end(), [&](uint32_t a, uint32_t b) {
    const Mesh *ma = meshOf(a), *mb = meshOf(b);
    return ma != mb ? std::less<const Mesh*>()(ma, mb) : a < b;
  });
  runs_.clear();
  for (uint32_t i = 0; i < byMesh_.size(); ++i) {
    if (i == 0 || meshOf(byMesh_[i]) != meshOf(byMesh_[i - 1])) runs_.push_back({byMesh_[i], i, i});
    runs_.back().end = i + 1;
  }
  std::sort(runs_.begin(), runs_.end(), [](const MeshRun& a, const MeshRun& b) { return a.firstDraw < b.firstDraw; });
  grouped_.clear();
  for (const MeshRun& run : runs_)
    for (uint32_t i = run.begin; i < run.end; ++i) grouped_.push_back(draws_[byMesh_[i]]);
  draws_.swap(grouped_);
}

void SceneDrawer::BuildShadows(const Camera& camera, RenderRegistry& registry) {
  const EffectList out{effects_, effectIndices_};
  for (BlobShadow* shadow : registry.blobShadows()) {
    if (!OnVisibleLayer(camera, *shadow) || shadow->opacity() <= 0) continue;
    const Transform* t = shadow->transform();
    const Vec3 scale = t->lossyScale();
    // Flat on the ground, its long axis along the object's heading.
    Vec3 along = t->forward();
    along.y = 0;
    along = along.SqrMagnitude() > 1e-8f ? along.Normalized() : Vec3::Forward();
    const Vec3 across{along.z, 0, -along.x};
    const Vec2 size = shadow->size();
    const Vec3 dx = across * (size.x * std::abs(scale.x) * 0.5f);
    const Vec3 dz = along * (size.y * std::abs(scale.z) * 0.5f);
    Vec3 centre = t->position();
    centre.y = shadow->groundHeight();
    const Color c{0, 0, 0, std::min(shadow->opacity(), 1.0f)};
    PushQuad(out, centre - dx - dz, centre + dx - dz, centre + dx + dz, centre - dx + dz, c, c, 3);
  }
}

void SceneDrawer::BuildDots(const Camera& camera, RenderRegistry& registry) {
  const EffectList out{effects_, effectIndices_};
  const Quat rotation = camera.transform()->rotation();
  const Vec3 right = rotation * Vec3::Right(), up = rotation * Vec3::Up();
  const Vec3 eye = camera.transform()->position(), forward = camera.transform()->forward();
  for (DotRenderer* dot : registry.dots()) {
    if (!OnVisibleLayer(camera, *dot) || dot->color().a <= 0) continue;
    const Transform* t = dot->transform();
    const float h = dot->diameter() * std::abs(t->lossyScale().x) * 0.5f;
    if (h <= 0) continue;
    // Pulled a radius towards the eye, so a dot on a curved surface is not cut by it.
    const Vec3 toEye = camera.orthographic() ? -forward : (eye - t->position()).Normalized();
    const Vec3 p = t->position() + toEye * h, dx = right * h, dy = up * h;
    const Color c = dot->color();
    PushQuad(out, p - dx - dy, p + dx - dy, p + dx + dy, p - dx + dy, c, c, 2);
  }
}

void SceneDrawer::BuildParticles(const Camera& camera, RenderRegistry& registry) {
  const EffectList out{effects_, effectIndices_};
  const Quat rotation = camera.transform()->rotation();
  const Vec3 right = rotation * Vec3::Right(), up = rotation * Vec3::Up();
  for (ParticleSystem* system : registry.particleSystems()) {
    if (!OnVisibleLayer(camera, *system) || system->particleCount() == 0) continue;
    const Material* material = system->sharedMaterial();
    const Color tint = material ? material->color() : Color::White();
    for (const Particle& p : system->particles()) {
      const float h = p.size * 0.5f;
      const Color c = Multiply(p.color, tint);
      if (h <= 0 || c.a <= 0) continue;
      const Vec3 dx = right * h, dy = up * h;
      PushQuad(out, p.position - dx - dy, p.position + dx - dy, p.position + dx + dy, p.position - dx + dy, c, c, 1);
    }
  }
}

void SceneDrawer::BuildLines(const Camera& camera, RenderRegistry& registry) {
  const EffectList out{effects_, effectIndices_};
  const Vec3 eye = camera.transform()->position();
  const Vec3 forward = camera.transform()->forward();
  for (LineRenderer* line : registry.lineRenderers()) {
    const std::size_t n = line->positionCount();
    if (!OnVisibleLayer(camera, *line) || n < 2) continue;
    const Material* material = line->activeMaterial();
    const Color c = Multiply(line->color(), material ? material->color() : Color::White());
    if (c.a <= 0) continue;
    const bool loop = line->loop() && n > 2;
    const std::size_t points = loop ? n + 1 : n;
    auto pointAt = [&](std::size_t i) { return line->WorldPosition(i % n); };
    // Each point's edge across the line, facing the camera; consecutive edges make a quad.
    Vec3 prevLeft, prevRight;
    for (std::size_t i = 0; i < points; ++i) {
      const Vec3 p = pointAt(i);
      Vec3 tangent;
      if (loop)
        tangent = pointAt(i + 1) - pointAt(i + n - 1);
      else
        tangent = pointAt(std::min(i + 1, n - 1)) - pointAt(i > 0 ? i - 1 : 0);
      const Vec3 toEye = camera.orthographic() ? -forward : eye - p;
      Vec3 side = Vec3::Cross(tangent, toEye).Normalized();
      if (side.SqrMagnitude() == 0) side = Vec3::Cross(tangent, Vec3::Up()).Normalized();
      const float t = static_cast<float>(i) / static_cast<float>(points - 1);
      const Vec3 half = side * (std::max(line->WidthAt(t), 0.0f) * 0.5f);
      const Vec3 left = p - half, right = p + half;
      if (i > 0) PushQuad(out, prevLeft, prevRight, right, left, c, c, 0);
      prevLeft = left;
      prevRight = right;
    }
  }
}

}  // namespace engine
