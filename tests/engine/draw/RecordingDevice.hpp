/*
 * Copies the arguments of the drawing calls into public vectors that a test reads once the frame
 * is over. BeginFrame empties them, so they describe the latest frame alone, while the frame count
 * and the texture list carry on for the life of the device. Spans and pointers passed in are
 * copied out during the call, since they need not outlive it.
 */
#pragma once
// A render device that draws nothing and remembers every call, for checking what
// the frame renderer submits.
#include <optional>
#include <vector>

#include "engine/draw/RenderDevice.hpp"

namespace draw_tests {

struct RecordingDevice final : engine::RenderDevice {
  struct ClearCall {
    engine::PixelRect area;
    // Empty when the caller passed a null colour, meaning that the colour was left alone.
    std::optional<engine::Color> color;
    bool depth;
  };
  struct MeshCall {
    engine::ViewSetup view;
    engine::LightSetup light;
    std::vector<engine::MeshDraw> draws;
  };
  struct EffectCall {
    engine::ViewSetup view;
    std::vector<engine::EffectVertex> vertices;
  };
  struct Texture {
    engine::TextureFormat format;
    int32_t width, height;
    int updates = 0;
    bool destroyed = false;
  };

  int32_t w = 540, h = 960;
  int frames = 0;
  std::vector<ClearCall> clears;
  std::vector<MeshCall> meshes;
  std::vector<EffectCall> effects;
  std::vector<engine::UiVertex> uiVertices;
  std::vector<engine::UiBatch> uiBatches;
  std::vector<Texture> textures;

  // Leaves frames and textures as they are: texture ids handed out earlier index into that list
  // and must keep working in later frames.
  void Forget() {
    clears.clear();
    meshes.clear();
    effects.clear();
    uiVertices.clear();
    uiBatches.clear();
  }

  int32_t width() const override { return w; }
  int32_t height() const override { return h; }
  void BeginFrame() override {
    ++frames;
    Forget();
  }
  void Clear(const engine::PixelRect& area, const engine::Color* color, bool depth) override {
    clears.push_back({area, color ? std::optional<engine::Color>(*color) : std::nullopt, depth});
  }
  void DrawMeshes(const engine::ViewSetup& view, const engine::LightSetup& light,
                  std::span<const engine::MeshDraw> draws) override {
    meshes.push_back({view, light, {draws.begin(), draws.end()}});
  }
  // Effects and UI are kept as plain triangle lists (three vertices each), the index
  // lists resolved.
  void DrawEffects(const engine::ViewSetup& view, std::span<const engine::EffectVertex> vertices,
                   std::span<const uint32_t> indices) override {
    effects.push_back({view, Resolve(vertices, indices)});
  }
  void DrawUi(std::span<const engine::UiVertex> vertices, std::span<const uint32_t> indices,
              std::span<const engine::UiBatch> batches) override {
    // Replaces what was there, unlike the mesh and effect lists, so a second UI call within a
    // frame would overwrite the first.
    uiVertices = Resolve(vertices, indices);
    uiBatches.assign(batches.begin(), batches.end());
  }
  // Writes one vertex per index, so position n in the result is the vertex named by indices[n].
  // With indices 0 1 2 0 2 3, four vertices become six. Each index must be below vertices.size(),
  // as the span access is unchecked.
  template <class Vertex>
  static std::vector<Vertex> Resolve(std::span<const Vertex> vertices, std::span<const uint32_t> indices) {
    std::vector<Vertex> out;
    for (uint32_t i : indices) out.push_back(vertices[i]);
    return out;
  }
  void EndFrame() override {}
  bool ReadPixels(engine::RgbaImage&) override { return false; }
  engine::TextureId CreateTexture(engine::TextureFormat format, int32_t tw, int32_t th) override {
    textures.push_back({format, tw, th});
    // The id is the list size after the push, so the first texture gets 1 and 0 is never handed
    // out. Update and destroy subtract 1 to find the entry.
    return static_cast<engine::TextureId>(textures.size());
  }
  void UpdateTexture(engine::TextureId id, const uint8_t*) override { ++textures[id - 1].updates; }
  // Only marks the entry; erasing it would shift the later ones away from their ids.
  void DestroyTexture(engine::TextureId id) override { textures[id - 1].destroyed = true; }
};

}  // namespace draw_tests
