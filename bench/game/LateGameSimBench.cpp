// One headless frame of the game late on, as `hospital sim` steps it: the big
// hospital with every room open, price and speed bought far up, a full queue, the
// settings store on disk committing at the end of each frame. No renderer and no
// scripted player: the game runs by itself. The store is the one a 30-minute run
// of `hospital sim` leaves behind (its keys are set here).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/core/startup/Bootstrap.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/game/flow/GameManager.hpp"
#include "src/game/hospital/HospitalManager.hpp"
#include "src/game/hospital/Patient.hpp"
#include "src/kit/bank/SimpleBank.hpp"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Long enough for the queue to fill up behind the rooms.
constexpr float kWarmUpSeconds = 40.0f;

void WriteLateGameStore() {
  using Type = UpgradeManager::UpgradeType;
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  store.SetInt(UpgradeManager::LevelKey(Type::HOSPITAL_SIZE), 9);
  store.SetInt(UpgradeManager::LevelKey(Type::PRICE), 35);
  store.SetInt(UpgradeManager::LevelKey(Type::SPEED), 15);
  store.SetInt(XPManager::CURRENT_LEVEL, 12);
  store.SetInt(XPManager::CURRENT_XP, 27909);
  store.SetString(PLGameplay::SimpleBank::PREFS_BANK, "413");
  store.SetInt(GameManager::GIVEN_MONEY, 1);
  store.SetInt(HospitalManager::SEEN_NEW_HOSPTIAL, 1);
  store.SetInt(PLCore::Bootstrap::PERMISSIONS_ASKED_KEY, 1);
  store.Save();
}

void BM_LateGameSimFrame(benchmark::State& state) {
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("hospital-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  std::string error;
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  if (!store.Open(dataDir.string(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  WriteLateGameStore();
  engine::Resources::SetContentRoot(HOSPITAL_CONTENT_DIR);
  engine::Resources::Clear();
  engine::Random::InitState(1);

  auto world = std::make_unique<engine::World>();
  world->AddStageWork(engine::FrameStage::EndOfFrame, [] { engine::SettingsStore::Instance().EndFrame(); });
  if (engine::SceneManager::LoadSceneNow("Main", engine::LoadSceneMode::Single, &error)) {
    for (float t = 0; t < kWarmUpSeconds; t += kStep) world->Step(kStep);
    for (auto _ : state) world->Step(kStep);
    state.counters["patients"] = static_cast<double>(world->FindObjectsOfType<Patient>().size());
    state.counters["objects"] = static_cast<double>(world->LiveObjectCount());
  } else {
    state.SkipWithError(error.c_str());
  }
  world->SendApplicationQuit();
  world.reset();
  // The game's singletons go with the world, so the next run starts from nothing.
  engine::StaticState::ResetAll();
  engine::Resources::Clear();
  store.Close();
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_LateGameSimFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
