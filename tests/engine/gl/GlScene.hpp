/*
 * Steps a test world through a real OpenGL device and reads the pixels back for checks. SetUp
 * opens the surface, the Make functions fill the scene, and Draw steps the world once and stores
 * the result. At and Count look only at that stored picture, so they need a Draw first and another
 * after each change to the scene. TearDown fails the test if OpenGL errors were logged, then
 * detaches the device and restores the shared screen size.
 */
#pragma once
// A headless world drawn into a small offscreen OpenGL picture, with builders for
// the scene pieces and pixel helpers. Without an OpenGL context the test skips.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/draw/FrameRenderer.hpp"
#include "engine/draw/RenderDevice.hpp"
#include "engine/gl/GlBackend.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/support/TestWorld.hpp"

namespace gl_tests {

using Pixel = std::array<uint8_t, 4>;

// Channels run from 0 to 255, and the gap between 60 and 200 leaves blended edge pixels out: an
// even mix of red and blue, about (128, 0, 128), counts as neither.
inline bool IsRed(Pixel p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
inline bool IsGreen(Pixel p) { return p[1] > 200 && p[0] < 60 && p[2] < 60; }
inline bool IsBlue(Pixel p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; }
inline bool IsBlack(Pixel p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; }
inline bool IsWhitish(Pixel p) { return p[0] > 160 && p[1] > 160 && p[2] > 160; }

class GlScene : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 240, kHeight = 320;

  void SetUp() override { Open(engine::gl::OffscreenContext::Any); }
  void TearDown() override {
    EXPECT_FALSE(log_.Contains("OpenGL reported")) << log_.Dump(engine::LogLevel::Error);
    // The device belongs to the surface, so the renderer has to let go of it before the surface is
    // destroyed.
    renderer().SetDevice(nullptr);
    surface_.reset();
    engine::Screen::SetSize(savedWidth_, savedHeight_);
  }

  void Open(engine::gl::OffscreenContext context) {
    engine::gl::OffscreenOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.context = context;
    std::string error;
    surface_ = engine::gl::OpenOffscreen(options, &error);
    // GTEST_SKIP returns from Open at once, leaving the screen size alone; reached through SetUp,
    // it also keeps the test body from running.
    if (!surface_) GTEST_SKIP() << "no OpenGL context: " << error;
    engine::Screen::SetSize(kWidth, kHeight);
  }

  engine::FrameRenderer& renderer() { return tw->GetSystem<engine::FrameRenderer>(); }

  // Steps one frame with the picture attached and reads it back.
  const engine::RgbaImage& Draw() {
    renderer().SetDevice(&surface_->device());
    tw.Step();
    // A failed read is reported but does not stop the test. The returned reference is to picture_,
    // which the next Draw writes over.
    EXPECT_TRUE(surface_->device().ReadPixels(picture_));
    return picture_;
  }

  // Pixels for which `test` holds inside [x0, x1) x [y0, y1) (screen rows, from the bottom).
  int Count(const std::function<bool(Pixel)>& test, int x0 = 0, int y0 = 0, int x1 = kWidth, int y1 = kHeight) const {
    int n = 0;
    // The range is clipped to the picture, so callers may add margins that reach past its edges:
    // columns -4 to 10 count as 0 to 9.
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x)
        if (test(picture_.AtScreen(x, y))) ++n;
    return n;
  }
  Pixel At(int x, int yFromBottom) const { return picture_.AtScreen(x, yFromBottom); }

  engine::Camera* MakeCamera(engine::Vec3 position = {0, 0, -10}, engine::Color background = {0, 0, 1, 1}) {
    engine::SceneObject* o = engine::SceneObject::Create("Camera");
    o->SetTag(engine::Camera::kMainCameraTag);
    o->transform()->SetPosition(position);
    auto* camera = o->AddComponent<engine::Camera>();
    camera->SetBackgroundColor(background);
    return camera;
  }
  engine::MeshRenderer* MakeShape(const char* shape, engine::Vec3 position, engine::Color color, bool lit = false) {
    engine::SceneObject* o = engine::SceneObject::Create(shape);
    o->transform()->SetPosition(position);
    o->AddComponent<engine::MeshFilter>()->meshParams().shape = shape;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->material()->SetColor(color);
    // Unlit keeps shading from darkening the colour, so a pure red shape passes IsRed; a lit one
    // keeps the material's own shader and its pixels vary with the light.
    if (!lit) r->material()->SetShader("Unlit");
    return r;
  }
  // A canvas whose units are screen pixels.
  engine::SceneObject* MakeCanvas() {
    engine::SceneObject* o = engine::SceneObject::Create("Canvas");
    engine::RectTransform::Ensure(*o);
    o->AddComponent<engine::Canvas>();
    o->AddComponent<engine::CanvasScaler>()->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
    return o;
  }
  // A rect with its lower-left corner at (x, y) pixels of the canvas.
  engine::SceneObject* MakeRect(engine::SceneObject* parent, float x, float y, float w, float h) {
    engine::SceneObject* o = engine::SceneObject::Create("Rect", parent);
    auto* rt = engine::RectTransform::Ensure(*o);
    // With both anchors and the pivot at the parent's lower-left corner, the anchored position is
    // the rect's own corner and the size delta is its full size.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({x, y});
    rt->SetSizeDelta({w, h});
    return o;
  }

  engine::LogCapture log_;
  testing_support::TestWorld tw;
  std::unique_ptr<engine::RenderSurface> surface_;
  engine::RgbaImage picture_;

 private:
  int savedWidth_ = engine::Screen::width(), savedHeight_ = engine::Screen::height();
};

}  // namespace gl_tests
