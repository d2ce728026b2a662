// `hospital_web_bench`: the CPU cost of the game's frame as the browser build runs
// it, in Node.js. The late-game scene (the big hospital with every room open and a
// full queue) is stepped at 1/60 s with the frame renderer building and submitting
// each frame to a device that draws nothing, so that builds made for speed and for
// size compare on the frame's own code (scripts/web-frame-bench.sh runs both).
//   node --no-experimental-fetch hospital_web_bench.js CONTENT_DIR [FRAMES]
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
#include "engine/draw/FrameRenderer.hpp"
#include "engine/draw/NullRenderDevice.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/game/economy/UpgradeManager.hpp"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kAllRooms = 9;
constexpr float kWarmUpSeconds = 40.0f;


}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: node hospital_web_bench.js CONTENT_DIR [FRAMES]\n");
    return argc < 2 ? 2 : 0;
  }
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3000;
  engine::SettingsStore::Instance().ResetForTests();
  engine::SettingsStore::Instance().SetInt(UpgradeManager::LevelKey(UpgradeManager::UpgradeType::HOSPITAL_SIZE), kAllRooms);
  engine::Resources::SetContentRoot(argv[1]);
  engine::Screen::SetSize(kWidth, kHeight);

  auto world = std::make_unique<engine::World>();
  world->MakeCurrent();
  std::string error;
  if (!engine::SceneManager::LoadSceneNow("Main", engine::LoadSceneMode::Single, &error)) {
    std::fprintf(stderr, "hospital_web_bench: %s\n", error.c_str());
    return 1;
  }
  engine::NullRenderDevice device(kWidth, kHeight);
  auto& renderer = world->GetSystem<engine::FrameRenderer>();
  renderer.SetDevice(&device);
  for (float t = 0; t < kWarmUpSeconds; t += kStep) world->Step(kStep);

  using Clock = std::chrono::steady_clock;
  double total = 0, render = 0;
  for (int i = 0; i < frames; ++i) {
    const Clock::time_point start = Clock::now();
    world->Step(kStep);
    total += std::chrono::duration<double>(Clock::now() - start).count();
    render += std::chrono::duration<double>(renderer.lastSubmitTime()).count();
  }
  std::printf("frame_us %.1f update_us %.1f render_us %.1f frames %d\n", total / frames * 1e6,
              (total - render) / frames * 1e6, render / frames * 1e6, frames);
  renderer.SetDevice(nullptr);
  return 0;
}
