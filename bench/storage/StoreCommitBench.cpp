// The settings store's end-of-frame commit during 100,000 frames of the game late on
// (the big hospital with all its rooms open and a full queue, the sim's scripted
// player tapping, buying and levelling up), headless, with the store on its SQLite
// file in a fresh directory on disk. Each frame's time in the
// store's EndFrame is taken on the frame thread; the counters give p50, p99 and max
// over the frames that committed something and over all frames, in microseconds.
// The machine is shared: a frame can also be slow because its thread waited for a
// CPU. The kernel counts that wait (/proc/thread-self/schedstat), so the "own_"
// counters give the commit's time without it: what the store itself made the frame
// wait, blocked on a lock or on the disk included.
//
// HOSPITAL_BENCH_DIR picks where the store file goes (default: the current folder),
// so the figures can be taken on the disk the game would use.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ScriptedPlayer.hpp"
#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/storage/SqliteSettingsBackend.hpp"
#include "src/game/economy/UpgradeManager.hpp"

namespace {

namespace fs = std::filesystem;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kAllRooms = 9;
constexpr float kWarmUpSeconds = 40.0f;
constexpr int kFrames = 100'000;

// Forwards to the real back end and counts the commits that reached it, so the
// frames that wrote something can be told from those that had nothing to write.
class CountingBackend final : public engine::SettingsBackend {
 public:
  explicit CountingBackend(std::unique_ptr<engine::SettingsBackend> inner) : inner_(std::move(inner)) {}
  bool LoadAll(std::map<std::string, engine::SettingValue, std::less<>>& out) override { return inner_->LoadAll(out); }
  bool Commit(const std::vector<engine::SettingChange>& changes, bool clearFirst) override {
    ++commits;
    return inner_->Commit(changes, clearFirst);
  }
  bool Sync() override { return inner_->Sync(); }
  int64_t commits = 0;

 private:
  std::unique_ptr<engine::SettingsBackend> inner_;
};

class ScratchDir {
 public:
  ScratchDir() {
    const char* base = std::getenv("HOSPITAL_BENCH_DIR");
    std::string pattern = (fs::path(base && *base ? base : ".") / "store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// How long the calling thread has waited, runnable, for a CPU (ns); 0 where unknown.
class RunQueueWait {
 public:
  RunQueueWait() : fd_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
  ~RunQueueWait() {
    if (fd_ >= 0) ::close(fd_);
  }
  uint64_t Nanoseconds() const {
    char text[96];
    const ssize_t n = fd_ < 0 ? -1 : ::pread(fd_, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    text[n] = '\0';
    unsigned long long running = 0, waiting = 0;
    return std::sscanf(text, "%llu %llu", &running, &waiting) == 2 ? waiting : 0;
  }

 private:
  int fd_;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  const auto rank = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank), values.end());
  return values[rank];
}

void Report(benchmark::State& state, const char* prefix, const std::vector<double>& micros) {
  const std::string p(prefix);
  state.counters[p + "_p50_us"] = Percentile(micros, 0.50);
  state.counters[p + "_p99_us"] = Percentile(micros, 0.99);
  state.counters[p + "_max_us"] = micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end());
}

void BM_StoreCommitLateGame(benchmark::State& state) {
  ScratchDir dir;
  if (dir.path().empty()) {
    state.SkipWithError("cannot make a scratch directory for the store");
    return;
  }
  std::string error;
  std::unique_ptr<engine::SqliteSettingsBackend> sqlite = engine::SqliteSettingsBackend::Open(dir.path(), &error);
  if (!sqlite) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto counting = std::make_unique<CountingBackend>(std::move(sqlite));
  CountingBackend* backend = counting.get();
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  store.ResetForTests();
  store.OpenWith(std::move(counting));
  store.SetInt(UpgradeManager::LevelKey(UpgradeManager::UpgradeType::HOSPITAL_SIZE), kAllRooms);
  engine::Resources::SetContentRoot(HOSPITAL_CONTENT_DIR);
  engine::Resources::Clear();

  using Clock = std::chrono::steady_clock;
  std::vector<double> all, committing, own;
  all.reserve(kFrames);
  committing.reserve(kFrames);
  own.reserve(kFrames);
  const RunQueueWait runQueue;
  bool measuring = false;
  auto world = std::make_unique<engine::World>();
  world->MakeCurrent();
  world->AddStageWork(engine::FrameStage::EndOfFrame, [&] {
    const int64_t before = backend->commits;
    const uint64_t waitedBefore = runQueue.Nanoseconds();
    const Clock::time_point start = Clock::now();
    store.EndFrame();
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const double waited = static_cast<double>(runQueue.Nanoseconds() - waitedBefore) / 1e3;
    if (!measuring) return;
    all.push_back(micros);
    if (backend->commits == before) return;
    committing.push_back(micros);
    own.push_back(std::max(0.0, micros - waited));
  });
  if (!engine::SceneManager::LoadSceneNow("Main", engine::LoadSceneMode::Single, &error)) {
    state.SkipWithError(error.c_str());
  } else {
    app::ScriptedPlayer player(*world, app::PlayerOptions{});
    auto step = [&] {
      player.BeforeFrame();
      world->Step(kStep);
    };
    for (float t = 0; t < kWarmUpSeconds; t += kStep) step();
    for (auto _ : state) {
      measuring = true;
      for (int f = 0; f < kFrames; ++f) step();
      measuring = false;
    }
    state.counters["frames"] = static_cast<double>(all.size());
    state.counters["commits"] = static_cast<double>(committing.size());
    Report(state, "commit", committing);
    Report(state, "own_commit", own);
    Report(state, "frame", all);
  }
  world->SendApplicationQuit();
  store.Save();
  world.reset();
  engine::StaticState::ResetAll();
  engine::Resources::Clear();
  store.Close();
  store.ResetForTests();
}
BENCHMARK(BM_StoreCommitLateGame)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
