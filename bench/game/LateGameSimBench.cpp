// One headless frame of the game late on, as `hospital sim` steps it: the big
// hospital with every room open, price and speed bought far up, a full queue, the
// settings store on disk committing at the end of each frame. No renderer and no
// scripted player: the game runs by itself. The store is the one a 30-minute run
// of `hospital sim` leaves behind (its keys are set here). A second benchmark plays
// eight game hours and reports resident memory after 30 minutes and at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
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

// Resident memory of this process in MB.
double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The late game loaded into a fresh world over a store in a scratch folder, as the
// sim host sets it up; torn down (and the folder removed) when it goes.
class LateGame {
 public:
  explicit LateGame(benchmark::State& state)
      : dataDir_(std::filesystem::temp_directory_path() / ("hospital-bench-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(dataDir_);
    std::string error;
    if (!engine::SettingsStore::Instance().Open(dataDir_.string(), &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    WriteLateGameStore();
    engine::Resources::SetContentRoot(HOSPITAL_CONTENT_DIR);
    engine::Resources::Clear();
    engine::Random::InitState(1);
    world_ = std::make_unique<engine::World>();
    world_->AddStageWork(engine::FrameStage::EndOfFrame, [] { engine::SettingsStore::Instance().EndFrame(); });
    if (!engine::SceneManager::LoadSceneNow("Main", engine::LoadSceneMode::Single, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    loaded_ = true;
    for (float t = 0; t < kWarmUpSeconds; t += kStep) world_->Step(kStep);
  }
  ~LateGame() {
    if (world_) world_->SendApplicationQuit();
    world_.reset();
    // The game's singletons go with the world, so the next run starts from nothing.
    engine::StaticState::ResetAll();
    engine::Resources::Clear();
    engine::SettingsStore::Instance().Close();
    std::filesystem::remove_all(dataDir_);
  }
  bool loaded() const { return loaded_; }
  engine::World& world() { return *world_; }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::World> world_;
  bool loaded_ = false;
};

void BM_LateGameSimFrame(benchmark::State& state) {
  LateGame game(state);
  if (!game.loaded()) return;
  for (auto _ : state) game.world().Step(kStep);
  state.counters["patients"] = static_cast<double>(game.world().FindObjectsOfType<Patient>().size());
  state.counters["objects"] = static_cast<double>(game.world().LiveObjectCount());
}
BENCHMARK(BM_LateGameSimFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Eight game hours of the late game at a steady object count: resident memory after
// the first 30 minutes and at the end (they should agree within a few percent).
void BM_LateGameEightHoursMemory(benchmark::State& state) {
  LateGame game(state);
  if (!game.loaded()) return;
  constexpr long kHalfHour = 30 * 60 * 60, kEightHours = 8 * 60 * 60 * 60;
  double afterHalfHour = 0, atEnd = 0;
  for (auto _ : state) {
    for (long frame = 1; frame <= kEightHours; ++frame) {
      game.world().Step(kStep);
      if (frame == kHalfHour) afterHalfHour = ResidentMegabytes();
    }
    atEnd = ResidentMegabytes();
  }
  state.counters["rss_30min_MB"] = afterHalfHour;
  state.counters["rss_8h_MB"] = atEnd;
  state.counters["growth_pct"] = afterHalfHour > 0 ? (atEnd / afterHalfHour - 1.0) * 100.0 : 0.0;
  state.counters["objects"] = static_cast<double>(game.world().LiveObjectCount());
}
BENCHMARK(BM_LateGameEightHoursMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
