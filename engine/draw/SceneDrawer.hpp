#pragma once
// Draws the 3D world for a frame: every enabled camera in increasing depth order
// (equal depths in the order they were enabled) into its pixel rectangle, cleared as
// its clear flags say; in it the mesh renderers on layers the camera's culling mask
// takes and that reach into its view (opaque ones first, those of one mesh next to
// each other so that a device can draw them at once, then transparent ones from
// far to near), lit by the
// first enabled light (or a default), then the effects, blended over them: blob
// shadows flat on the ground, dots and particles as quads facing the camera, and
// line renderers as ribbons facing it with their width curve. Lists are reused.
#include <vector>

#include "engine/draw/DrawData.hpp"

namespace engine {

class Camera;
class RenderDevice;
class RenderRegistry;

class SceneDrawer {
 public:
  void Draw(RenderDevice& device, RenderRegistry& registry);

  // The light the frame is lit with.
  static LightSetup LightOf(const RenderRegistry& registry);
  static PixelRect PixelRectOf(const Camera& camera);

 private:
  struct Transparent {
    float distance = 0;
    MeshDraw draw;
  };

  void DrawCamera(RenderDevice& device, Camera& camera, const LightSetup& light, RenderRegistry& registry);
  // What a view's pixels measure: clip w as a plane in world space (its slope the
  // most w changes per world unit) and pixels per world unit at w = 1.
  struct ScreenScale {
    Vec4 clipW;
    float clipWSlope = 0;
    float pixelsPerUnit = 0;
  };
  static ScreenScale ScreenScaleOf(const ViewSetup& view);
  static const std::shared_ptr<const Mesh>* DetailFor(const std::shared_ptr<const Mesh>* mesh, const Mat4& model,
                                                      const Bounds& worldBox, const ScreenScale& scale);
  void CollectMeshes(const Camera& camera, const ViewSetup& view, RenderRegistry& registry);
  void GroupOpaqueByMesh();
  void BuildShadows(const Camera& camera, RenderRegistry& registry);
  void BuildDots(const Camera& camera, RenderRegistry& registry);
  void BuildParticles(const Camera& camera, RenderRegistry& registry);
  void BuildLines(const Camera& camera, RenderRegistry& registry);

  std::vector<Camera*> cameras_;
  std::vector<MeshDraw> draws_;
  // Scratch of the grouping: draw indices by mesh, each mesh's first draw, the result.
  std::vector<uint32_t> byMesh_;
  struct MeshRun {
    uint32_t firstDraw = 0, begin = 0, end = 0;
  };
  std::vector<MeshRun> runs_;
  std::vector<MeshDraw> grouped_;
  std::vector<Transparent> transparent_;
  std::vector<EffectVertex> effects_;
  std::vector<uint32_t> effectIndices_;
};

}  // namespace engine
