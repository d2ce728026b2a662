#pragma once
// A render device that takes every call and keeps nothing, for measuring and
// testing the drawers without a driver: textures get fresh ids, pictures cannot be
// read back. Subclasses may look at what they are handed.
#include "engine/draw/RenderDevice.hpp"

namespace engine {

class NullRenderDevice : public RenderDevice {
 public:
  NullRenderDevice(int32_t width = 540, int32_t height = 960) : width_(width), height_(height) {}

  int32_t width() const override { return width_; }
  int32_t height() const override { return height_; }
  void BeginFrame() override {}
  void Clear(const PixelRect&, const Color*, bool) override {}
  void DrawMeshes(const ViewSetup&, const LightSetup&, std::span<const MeshDraw>) override {}
  void DrawEffects(const ViewSetup&, std::span<const EffectVertex>, std::span<const uint32_t>) override {}
  void DrawUi(std::span<const UiVertex>, std::span<const uint32_t>, std::span<const UiBatch>) override {}
  void EndFrame() override {}
  bool ReadPixels(RgbaImage&) override { return false; }
  TextureId CreateTexture(TextureFormat, int32_t, int32_t) override { return ++textures_; }
  void UpdateTexture(TextureId, const uint8_t*) override {}
  void DestroyTexture(TextureId) override {}

 private:
  int32_t width_, height_;
  TextureId textures_ = 0;
};

}  // namespace engine
