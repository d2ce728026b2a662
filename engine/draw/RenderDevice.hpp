#pragma once
// The graphics back end as the frame renderer sees it: a target of a fixed pixel
// size that a frame is drawn into, step by step, and that can be read back. An
// implementation (engine/gl: OpenGL 3.3 core / GLES 3) owns every GPU object; the
// frame renderer only names textures by id. Calls are made from the thread that
// owns the device, between BeginFrame and EndFrame (textures at any time).
#include <cstdint>
#include <span>
#include <string>

#include "engine/draw/DrawData.hpp"
#include "engine/draw/RgbaImage.hpp"

namespace engine {

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Size of the target in pixels.
  virtual int32_t width() const = 0;
  virtual int32_t height() const = 0;

  // Starts a frame: the whole target is cleared to black (what no camera covers).
  virtual void BeginFrame() = 0;
  // Clears an area to `color` (none: keeps the colour) and/or its depth.
  virtual void Clear(const PixelRect& area, const Color* color, bool depth) = 0;
  // Lit meshes in the view's viewport, depth-tested, in the given order; transparent
  // ones blend and do not write depth.
  virtual void DrawMeshes(const ViewSetup& view, const LightSetup& light, std::span<const MeshDraw> draws) = 0;
  // Unlit blended triangles (three indices into `vertices` each, in order) in the
  // view's viewport, depth-tested against the meshes without writing depth.
  virtual void DrawEffects(const ViewSetup& view, std::span<const EffectVertex> vertices,
                           std::span<const uint32_t> indices) = 0;
  // Screen-space triangles (three indices into `vertices` each) over everything,
  // blended, batch by batch.
  virtual void DrawUi(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                      std::span<const UiBatch> batches) = 0;
  // Finishes the frame's drawing (presenting is the window's business).
  virtual void EndFrame() = 0;
  // The target as drawn so far, top row first; false when it cannot be read.
  virtual bool ReadPixels(RgbaImage& out) = 0;
  // Returns once everything submitted so far has been drawn (a driver may draw later
  // than it is called), so that a frame's whole cost can be timed.
  virtual void Finish() {}

  // Draw calls the device made for the last finished frame (0 where it does not count).
  virtual uint32_t lastFrameDrawCalls() const { return 0; }
  // Triangles the device sent to the driver for the last finished frame (0 where it does not count).
  virtual uint64_t lastFrameTriangles() const { return 0; }
  // What draws, for reports ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty when unknown.
  virtual std::string driver() const { return {}; }

  // Textures: pixels are rows of `width` texels, the first row at v = 0.
  virtual TextureId CreateTexture(TextureFormat format, int32_t width, int32_t height) = 0;
  virtual void UpdateTexture(TextureId texture, const uint8_t* pixels) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
};

}  // namespace engine
