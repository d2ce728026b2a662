#pragma once
// The render device on OpenGL 3.3 core (or GLES 3.0 with the ES flavour). It needs
// its context current whenever it is called. Meshes are copied to GPU buffers on
// first sight and kept while the mesh lives (a weak reference tells); consecutive
// draws of one mesh with the same blending are one instanced draw call, their
// per-instance data streamed like the effect and UI vertices through buffers that
// only grow, so steady frames allocate nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw/RenderDevice.hpp"
#include "engine/gl/GlShaders.hpp"

namespace engine::gl {

class GlRenderDevice final : public RenderDevice {
 public:
  // Builds the programs and buffers in the current context; null with `error` set.
  static std::unique_ptr<GlRenderDevice> Create(GlFlavor flavor, std::string* error);
  ~GlRenderDevice() override;
  GlRenderDevice(const GlRenderDevice&) = delete;
  GlRenderDevice& operator=(const GlRenderDevice&) = delete;

  // Where frames are drawn and, when different (multisampling), resolved to be read.
  void SetTarget(uint32_t drawFramebuffer, uint32_t readFramebuffer, int32_t width, int32_t height);

  int32_t width() const override { return width_; }
  int32_t height() const override { return height_; }
  void BeginFrame() override;
  void Clear(const PixelRect& area, const Color* color, bool depth) override;
  void DrawMeshes(const ViewSetup& view, const LightSetup& light, std::span<const MeshDraw> draws) override;
  void DrawEffects(const ViewSetup& view, std::span<const EffectVertex> vertices,
                   std::span<const uint32_t> indices) override;
  void DrawUi(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
              std::span<const UiBatch> batches) override;
  void EndFrame() override;
  bool ReadPixels(RgbaImage& out) override;
  void Finish() override;
  uint32_t lastFrameDrawCalls() const override { return lastFrameDrawCalls_; }
  uint64_t lastFrameTriangles() const override { return lastFrameTriangles_; }
  std::string driver() const override;
  TextureId CreateTexture(TextureFormat format, int32_t width, int32_t height) override;
  void UpdateTexture(TextureId texture, const uint8_t* pixels) override;
  void DestroyTexture(TextureId texture) override;

  std::size_t cachedMeshCount() const { return meshes_.size(); }

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> mesh;
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int32_t indexCount = 0;
  };
  struct GpuTexture {
    uint32_t name = 0;
    TextureFormat format = TextureFormat::Rgba8;
    int32_t width = 0, height = 0;
  };
  struct StreamBuffer {
    uint32_t vao = 0, vbo = 0;
    std::size_t capacity = 0;
    // Triangles' indices, where the stream draws indexed (bound in its vertex array).
    uint32_t ibo = 0;
    std::size_t indexCapacity = 0;
  };
  // What one mesh draw gives the mesh program's per-instance attributes.
  struct Instance {
    float model[16];
    float normalMatrix[9];
    float color[4];
    float lit;
    float pattern;
  };

  explicit GlRenderDevice(GlFlavor flavor);
  bool Init(std::string* error);
  const GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
  void ReleaseMesh(GpuMesh& gpu);
  void SweepMeshes();
  void Upload(StreamBuffer& buffer, const void* data, std::size_t bytes);
  // Into the index buffer of a stream whose vertex array is bound.
  void UploadIndices(StreamBuffer& buffer, std::span<const uint32_t> indices);
  void PointInstancesAt(std::size_t firstInstance);
  // Draws `count` instances of the bound mesh from instance `first` of the uploaded ones.
  void DrawInstances(const GpuMesh& gpu, std::size_t first, std::size_t count);
  void UseViewport(const PixelRect& area);
  void SetMeshUniforms(const MeshProgram& program, const Mat4& viewProjection, const LightSetup& light);
  // The whole target to `color` (and its depth), without a scissor.
  void ClearWhole(const Color& color, bool depth);
  // The frame's black clear, unless a clear of the whole target has replaced it.
  void ClearBlackIfPending();

  GlFlavor flavor_;
  // Meshes with a surface pattern, and plain ones.
  MeshProgram patternedMeshProgram_, meshProgram_;
  EffectProgram effectProgram_;
  UiProgram uiProgram_;
  StreamBuffer effects_, ui_, instances_;
  std::vector<Instance> instanceData_;
  // Per instance: the GPU mesh it shows, whether it blends and whether it has a pattern.
  std::vector<const GpuMesh*> instanceMeshes_;
  std::vector<bool> instanceBlends_;
  std::vector<bool> instancePatterned_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::vector<GpuTexture> textures_;  // id - 1 indexes; freed slots have name 0
  uint32_t drawFramebuffer_ = 0, readFramebuffer_ = 0;
  int32_t width_ = 0, height_ = 0;
  uint64_t frames_ = 0;
  uint32_t drawCalls_ = 0, lastFrameDrawCalls_ = 0;
  bool blackClearPending_ = false;
  // The context can start an instanced draw at any instance (GL 4.2): the meshes'
  // instance attributes then stay where they are instead of being re-pointed per run.
  bool baseInstance_ = false;
  uint64_t triangles_ = 0, lastFrameTriangles_ = 0;
  bool errorReported_ = false;
  std::vector<uint8_t> readRow_;
};

}  // namespace engine::gl
