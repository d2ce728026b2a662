/*
 * Sets the global screen size to that of the recording device for the length of a test and puts
 * the old size back afterwards. Builders fill the scene at any time, but the device records
 * nothing until Attach is called.
 */
#pragma once
// A headless world with a recording device attached to its frame renderer, and
// builders for the usual scene pieces.
#include <gtest/gtest.h>

#include "engine/core/Screen.hpp"
#include "engine/draw/FrameRenderer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "tests/engine/draw/RecordingDevice.hpp"
#include "tests/support/TestWorld.hpp"

namespace draw_tests {

struct SceneFixture : ::testing::Test {
  SceneFixture() : width_(engine::Screen::width()), height_(engine::Screen::height()) {
    engine::Screen::SetSize(device.w, device.h);
  }
  // The device is declared after the world and so is destroyed before it; detaching first keeps
  // the renderer from holding a dangling pointer while the world shuts down.
  ~SceneFixture() override {
    renderer().SetDevice(nullptr);
    engine::Screen::SetSize(width_, height_);
  }

  engine::FrameRenderer& renderer() { return tw->GetSystem<engine::FrameRenderer>(); }
  void Attach() { renderer().SetDevice(&device); }

  engine::Camera* MakeCamera(engine::Vec3 position = {0, 0, -10}, float depth = 0) {
    engine::SceneObject* o = engine::SceneObject::Create("Camera");
    o->transform()->SetPosition(position);
    auto* camera = o->AddComponent<engine::Camera>();
    camera->SetDepth(depth);
    return camera;
  }
  engine::MeshRenderer* MakeBox(engine::Vec3 position, engine::Color color, const char* shape = "Box") {
    engine::SceneObject* o = engine::SceneObject::Create(shape);
    o->transform()->SetPosition(position);
    o->AddComponent<engine::MeshFilter>()->meshParams().shape = shape;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    // Colours this renderer's own material, so boxes made earlier keep theirs.
    r->material()->SetColor(color);
    return r;
  }

  testing_support::TestWorld tw;
  RecordingDevice device;

 private:
  int width_, height_;
};

}  // namespace draw_tests
