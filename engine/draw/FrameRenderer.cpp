#include "engine/draw/FrameRenderer.hpp"

#include <filesystem>

#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/draw/RenderDevice.hpp"
#include "engine/render/RenderRegistry.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

// Made before our own stage work is added, so the UI's layout step runs before we draw.
FrameRenderer::FrameRenderer(World& world) : world_(world), uiSystem_(world.GetSystem<UISystem>()) {
  world.AddStageWork(FrameStage::Render, [this] {
    if (device_ && drawInEveryStep_) Render();
  });
}

void FrameRenderer::SetDevice(RenderDevice* device) {
  if (device == device_) return;
  if (device_) {
    textures_.Release(*device_);
    if (atlasTexture_ != kNoTexture) device_->DestroyTexture(atlasTexture_);
  }
  atlasTexture_ = kNoTexture;
  uploadedAtlasVersion_ = 0;
  device_ = device;
}

void FrameRenderer::EnsureFonts() {
  if (fontsTried_) return;
  fontsTried_ = true;
  std::string error;
  const std::string dir = (std::filesystem::path(Resources::ContentRoot()) / "fonts").string();
  if (fonts_.Load(dir, &error)) return;
  // Content made for tests or tools may bring no fonts of its own; the game's serve.
  const std::string builtIn = (std::filesystem::path(HOSPITAL_CONTENT_DIR) / "fonts").string();
  if (builtIn != dir && fonts_.Load(builtIn, nullptr)) return;
  Log::Error("Renderer", "text is not drawn: {}", error);
}

void FrameRenderer::UploadAtlas() {
  if (atlasTexture_ == kNoTexture) atlasTexture_ = device_->CreateTexture(TextureFormat::Alpha8, atlas_.size(), atlas_.size());
  if (uploadedAtlasVersion_ == atlas_.version()) return;
  device_->UpdateTexture(atlasTexture_, atlas_.pixels().data());
  uploadedAtlasVersion_ = atlas_.version();
}

void FrameRenderer::Render() {
  if (!device_) return;
  const auto started = std::chrono::steady_clock::now();
  EnsureFonts();
  uiSystem_.SyncLayout();
  device_->BeginFrame();
  scene_.Draw(*device_, world_.GetSystem<RenderRegistry>());

  if (atlasTexture_ == kNoTexture) atlasTexture_ = device_->CreateTexture(TextureFormat::Alpha8, atlas_.size(), atlas_.size());
  UiDrawer::Context context{device_, &fonts_, &atlas_, atlasTexture_, &textures_};
  ui_.Build(uiSystem_, context);
  // Glyphs first met while building are in the atlas now; upload before drawing them.
  UploadAtlas();
  if (!ui_.batches().empty()) device_->DrawUi(ui_.vertices(), ui_.indices(), ui_.batches());
  device_->EndFrame();
  lastSubmit_ = std::chrono::steady_clock::now() - started;
}

}  // namespace engine
