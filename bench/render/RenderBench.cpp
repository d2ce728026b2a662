// Time of drawing a frame of a busy scene: building and submitting it to a device
// that does nothing (the frame renderer alone), and drawing it into an offscreen
// OpenGL picture until the driver is done with it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/draw/FrameRenderer.hpp"
#include "engine/draw/NullRenderDevice.hpp"
#include "engine/gl/GlBackend.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace {

// Looks at what it is handed, so the drawing is not optimised away.
struct NullDevice final : engine::NullRenderDevice {
  void DrawMeshes(const engine::ViewSetup&, const engine::LightSetup&, std::span<const engine::MeshDraw> d) override {
    benchmark::DoNotOptimize(d.data());
  }
  void DrawEffects(const engine::ViewSetup&, std::span<const engine::EffectVertex> v,
                   std::span<const uint32_t>) override {
    benchmark::DoNotOptimize(v.data());
  }
  void DrawUi(std::span<const engine::UiVertex> v, std::span<const uint32_t>, std::span<const engine::UiBatch>) override {
    benchmark::DoNotOptimize(v.data());
  }
};

// About what a big hospital shows: 24 rooms of floor, walls, furniture and people
// (16 parts each), a queue line, a few effects, and a HUD of 40 labelled panels.
void BuildBusyScene(engine::World& world) {
  engine::Screen::SetSize(540, 960);
  engine::SceneObject* cam = world.CreateObject("Camera");
  cam->transform()->SetPosition({0, 20, -20});
  cam->transform()->LookAt({0, 0, 0});
  cam->AddComponent<engine::Camera>();
  const char* shapes[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane"};
  for (int room = 0; room < 24; ++room)
    for (int part = 0; part < 16; ++part) {
      engine::SceneObject* o = world.CreateObject("Part");
      o->transform()->SetPosition({static_cast<float>(room % 6) * 3 - 8, 0, static_cast<float>(room / 6) * 3 - 5});
      o->AddComponent<engine::MeshFilter>()->meshParams().shape = shapes[part % 5];
      o->AddComponent<engine::MeshRenderer>()->material()->SetColor({0.2f + 0.03f * part, 0.5f, 0.7f, 1});
    }
  for (int i = 0; i < 4; ++i) world.CreateObject("Puff")->AddComponent<engine::ParticleSystem>()->SetRateOverTime(20);
  auto* line = world.CreateObject("Queue")->AddComponent<engine::LineRenderer>();
  line->SetPositions({{-8, 0, -8}, {0, 0, -7}, {8, 0, -8}});

  engine::SceneObject* canvas = world.CreateObject("Canvas");
  engine::RectTransform::Ensure(*canvas);
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  for (int i = 0; i < 40; ++i) {
    engine::SceneObject* panel = world.CreateObject("Panel", canvas);
    auto* rt = engine::RectTransform::Ensure(*panel);
    rt->SetSizeDelta({300, 80});
    rt->SetAnchoredPosition({static_cast<float>(i % 3) * 320 - 320, static_cast<float>(i / 3) * 90 - 600});
    panel->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.8f});
    engine::SceneObject* label = world.CreateObject("Label", panel);
    engine::RectTransform::Ensure(*label)->SetSizeDelta({300, 80});
    label->AddComponent<engine::Text>()->SetText("Level <b>12</b>  $1,234,567");
  }
  // Effects reach their steady count and every glyph is in the atlas.
  for (int f = 0; f < 120; ++f) world.Step(1.0f / 60.0f);
}

void SubmitToANullDevice(benchmark::State& state) {
  engine::World world;
  BuildBusyScene(world);
  NullDevice device;
  auto& renderer = world.GetSystem<engine::FrameRenderer>();
  renderer.SetDevice(&device);
  renderer.Render();
  for (auto _ : state) renderer.Render();
  renderer.SetDevice(nullptr);
  state.SetLabel("384 meshes, 4 particle systems, a line, 40 panels with labels");
}
BENCHMARK(SubmitToANullDevice)->Unit(benchmark::kMicrosecond);

void SubmitToOffscreenOpenGl(benchmark::State& state) {
  engine::gl::OffscreenOptions options;
  std::string error;
  std::unique_ptr<engine::RenderSurface> surface = engine::gl::OpenOffscreen(options, &error);
  if (!surface) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  engine::World world;
  BuildBusyScene(world);
  auto& renderer = world.GetSystem<engine::FrameRenderer>();
  renderer.SetDevice(&surface->device());
  engine::RenderDevice& device = surface->device();
  renderer.Render();
  for (auto _ : state) {
    renderer.Render();
    device.Finish();
  }
  state.counters["draw_calls"] = static_cast<double>(device.lastFrameDrawCalls());
  renderer.SetDevice(nullptr);
  state.SetLabel(std::string("the same scene, drawn with ") + surface->kind() + ", " + device.driver());
}
BENCHMARK(SubmitToOffscreenOpenGl)->Unit(benchmark::kMicrosecond);

}  // namespace
