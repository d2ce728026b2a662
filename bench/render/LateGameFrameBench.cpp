// One frame of the game late on: the big hospital with all its rooms open and a
// full queue, stepped (game update and render submission) into an offscreen
// picture of a phone's size (540 x 960 unless HOSPITAL_SIZE says otherwise), and
// waited for until the driver has drawn it. The counters split the frame as `hospital play --stats` does (update, render
// submission, their sum), then add what the driver still needed after the
// submission (finish_ms: a software driver rasterises in its own threads), the
// whole render (render_total_ms = render_ms + finish_ms), the frame's draw calls and
// the triangles sent to the driver.
// Run it on Mesa's software driver as the tests do: LIBGL_ALWAYS_SOFTWARE=1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/draw/FrameRenderer.hpp"
#include "engine/draw/RenderDevice.hpp"
#include "engine/draw/RenderSurface.hpp"
#include "engine/draw/RgbaImage.hpp"
#include "engine/gl/GlBackend.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/hospital/Patient.hpp"

namespace {

// Passes every call on to the device it wraps, timing the three kinds of drawing.
class TimedDevice final : public engine::RenderDevice {
 public:
  explicit TimedDevice(engine::RenderDevice& device) : device_(device) {}

  double meshSeconds = 0, effectSeconds = 0, uiSeconds = 0;
  // What the last frame handed over: effect and UI triangles, UI batches.
  std::size_t effectTriangles = 0, uiTriangles = 0, uiBatches = 0;

  int32_t width() const override { return device_.width(); }
  int32_t height() const override { return device_.height(); }
  void BeginFrame() override { device_.BeginFrame(); }
  void Clear(const engine::PixelRect& area, const engine::Color* color, bool depth) override {
    device_.Clear(area, color, depth);
  }
  void DrawMeshes(const engine::ViewSetup& view, const engine::LightSetup& light,
                  std::span<const engine::MeshDraw> draws) override {
    Timed(meshSeconds, [&] { device_.DrawMeshes(view, light, draws); });
  }
  void DrawEffects(const engine::ViewSetup& view, std::span<const engine::EffectVertex> vertices,
                   std::span<const uint32_t> indices) override {
    effectTriangles = indices.size() / 3;
    Timed(effectSeconds, [&] { device_.DrawEffects(view, vertices, indices); });
  }
  void DrawUi(std::span<const engine::UiVertex> vertices, std::span<const uint32_t> indices,
              std::span<const engine::UiBatch> batches) override {
    uiTriangles = indices.size() / 3;
    uiBatches = batches.size();
    Timed(uiSeconds, [&] { device_.DrawUi(vertices, indices, batches); });
  }
  void EndFrame() override { device_.EndFrame(); }
  bool ReadPixels(engine::RgbaImage& out) override { return device_.ReadPixels(out); }
  void Finish() override { device_.Finish(); }
  uint32_t lastFrameDrawCalls() const override { return device_.lastFrameDrawCalls(); }
  uint64_t lastFrameTriangles() const override { return device_.lastFrameTriangles(); }
  std::string driver() const override { return device_.driver(); }
  engine::TextureId CreateTexture(engine::TextureFormat format, int32_t width, int32_t height) override {
    return device_.CreateTexture(format, width, height);
  }
  void UpdateTexture(engine::TextureId texture, const uint8_t* pixels) override { device_.UpdateTexture(texture, pixels); }
  void DestroyTexture(engine::TextureId texture) override { device_.DestroyTexture(texture); }

 private:
  template <class Call>
  static void Timed(double& seconds, Call call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  engine::RenderDevice& device_;
};

constexpr int kWidth = 540, kHeight = 960;
constexpr float kStep = 1.0f / 60.0f;
// The hospital-size cap: the big hospital with every room open.
constexpr int kAllRooms = 9;
// Long enough for the queue to fill up behind the rooms.
constexpr float kWarmUpSeconds = 40.0f;

void BM_LateGameFrame(benchmark::State& state) {
  engine::gl::OffscreenOptions options;
  options.width = kWidth;
  options.height = kHeight;
  // HOSPITAL_SIZE=WxH draws at another size (a phone's full resolution: 1170x2532).
  if (const char* size = std::getenv("HOSPITAL_SIZE"); size && *size) {
    int w = 0, h = 0;
    if (std::sscanf(size, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
      state.SkipWithError("HOSPITAL_SIZE is not WIDTHxHEIGHT");
      return;
    }
    options.width = w;
    options.height = h;
  }
  // HOSPITAL_SAMPLES sets the multisampling (default 4), to see what it costs.
  if (const char* samples = std::getenv("HOSPITAL_SAMPLES"); samples && *samples) options.samples = std::atoi(samples);
  std::string error;
  std::unique_ptr<engine::RenderSurface> surface = engine::gl::OpenOffscreen(options, &error);
  if (!surface) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  engine::SettingsStore::Instance().ResetForTests();
  engine::SettingsStore::Instance().SetInt(UpgradeManager::LevelKey(UpgradeManager::UpgradeType::HOSPITAL_SIZE), kAllRooms);
  // HOSPITAL_CONTENT points it at another content folder, to compare two looks.
  const char* content = std::getenv("HOSPITAL_CONTENT");
  engine::Resources::SetContentRoot(content && *content ? content : HOSPITAL_CONTENT_DIR);
  engine::Resources::Clear();
  engine::Screen::SetSize(options.width, options.height);

  auto world = std::make_unique<engine::World>();
  world->MakeCurrent();
  if (!engine::SceneManager::LoadSceneNow("Main", engine::LoadSceneMode::Single, &error)) {
    state.SkipWithError(error.c_str());
    world.reset();
    engine::StaticState::ResetAll();
    return;
  }
  // Warmed up without drawing (the queue fills the same way), then one drawn frame
  // uploads the meshes and glyphs before the timing starts.
  for (float t = 0; t < kWarmUpSeconds; t += kStep) world->Step(kStep);
  auto& renderer = world->GetSystem<engine::FrameRenderer>();
  TimedDevice device(surface->device());
  renderer.SetDevice(&device);
  world->Step(kStep);
  device.meshSeconds = device.effectSeconds = device.uiSeconds = 0;

  using Clock = std::chrono::steady_clock;
  double updateSeconds = 0, renderSeconds = 0, finishSeconds = 0;
  engine::RgbaImage picture;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    world->Step(kStep);
    const Clock::time_point stepped = Clock::now();
    device.Finish();
    finishSeconds += std::chrono::duration<double>(Clock::now() - stepped).count();
    const double frame = std::chrono::duration<double>(stepped - start).count();
    const double render = std::chrono::duration<double>(renderer.lastSubmitTime()).count();
    renderSeconds += render;
    updateSeconds += frame > render ? frame - render : 0;
    // Untimed, as presenting is; reading the picture back keeps the driver from
    // taking shortcuts with a frame that nobody looks at.
    state.PauseTiming();
    device.ReadPixels(picture);
    state.ResumeTiming();
  }

  const double frames = static_cast<double>(state.iterations());
  state.counters["patients"] = static_cast<double>(world->FindObjectsOfType<Patient>().size());
  state.counters["update_ms"] = updateSeconds / frames * 1e3;
  state.counters["render_ms"] = renderSeconds / frames * 1e3;
  state.counters["cpu_per_frame_ms"] = (updateSeconds + renderSeconds) / frames * 1e3;
  state.counters["finish_ms"] = finishSeconds / frames * 1e3;
  state.counters["render_total_ms"] = (renderSeconds + finishSeconds) / frames * 1e3;
  state.counters["meshes_ms"] = device.meshSeconds / frames * 1e3;
  state.counters["effects_ms"] = device.effectSeconds / frames * 1e3;
  state.counters["ui_ms"] = device.uiSeconds / frames * 1e3;
  state.counters["draw_calls"] = static_cast<double>(device.lastFrameDrawCalls());
  state.counters["triangles"] = static_cast<double>(device.lastFrameTriangles());
  state.counters["effect_triangles"] = static_cast<double>(device.effectTriangles);
  state.counters["ui_triangles"] = static_cast<double>(device.uiTriangles);
  state.counters["ui_batches"] = static_cast<double>(device.uiBatches);
  state.SetLabel(device.driver());

  renderer.SetDevice(nullptr);
  world.reset();
  // The game's singletons go with the world, so the next run starts from nothing.
  engine::StaticState::ResetAll();
  engine::Resources::Clear();
  engine::SettingsStore::Instance().ResetForTests();
}
BENCHMARK(BM_LateGameFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
