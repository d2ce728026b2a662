#pragma once
// The world's renderer: in the render stage of every frame, once a device is
// attached, it draws the 3D view of every camera and then the UI over it into the
// device (headless runs attach none and draw nothing). The UI's layout is brought
// up to date first. Fonts come from "<content root>/fonts/", or from the built-in
// content's fonts when that folder has none.
//
// The device must outlive its attachment: attach another one, or null, before the
// device goes (attaching releases the textures held on the old device).
#include <chrono>
#include <cstdint>

#include "engine/core/World.hpp"
#include "engine/draw/FontLibrary.hpp"
#include "engine/draw/GlyphAtlas.hpp"
#include "engine/draw/SceneDrawer.hpp"
#include "engine/draw/TextureCache.hpp"
#include "engine/draw/UiDrawer.hpp"

namespace engine {

class RenderDevice;
class UISystem;

class FrameRenderer final : public WorldSystem {
 public:
  explicit FrameRenderer(World& world);

  void SetDevice(RenderDevice* device);
  RenderDevice* device() const { return device_; }
  // Draws the world as it is now into the device (the render stage calls this).
  void Render();
  // Off: the render stage of a step draws nothing and the caller draws once per
  // displayed frame (engine/draw/FixedSteps.hpp).
  void SetDrawInEveryStep(bool draw) { drawInEveryStep_ = draw; }

  // CPU time the last Render took to build and submit the frame.
  std::chrono::nanoseconds lastSubmitTime() const { return lastSubmit_; }
  const GlyphAtlas& atlas() const { return atlas_; }
  const UiDrawer& ui() const { return ui_; }

 private:
  void EnsureFonts();
  void UploadAtlas();

  World& world_;
  UISystem& uiSystem_;
  RenderDevice* device_ = nullptr;
  bool drawInEveryStep_ = true;
  SceneDrawer scene_;
  UiDrawer ui_;
  FontLibrary fonts_;
  bool fontsTried_ = false;
  GlyphAtlas atlas_;
  TextureCache textures_;
  TextureId atlasTexture_ = kNoTexture;
  uint64_t uploadedAtlasVersion_ = 0;
  std::chrono::nanoseconds lastSubmit_{0};
};

}  // namespace engine
