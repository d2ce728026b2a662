// The frame cost of a general-engine workload, for comparison with other engines
// (scripts/peer-bench.sh runs it next to Godot's version of the same workload):
// N walkers that each move along one two-curve cubic path every frame, asking for
// the path's length and placing themselves at the point that far along it, and N
// routines that sleep on timers of 0.5 to 1.5 s in a loop. The world is stepped at
// a fixed 1/60 s as fast as the machine allows; the figure is µs per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "src/kit/motion/Spline.hpp"

namespace {

using engine::Vec3;
using PLGameplay::Spline;

constexpr float kStep = 1.0f / 60.0f;

// Walks the path from its start, wrapping round at the end, one world unit per second.
class PathWalker : public engine::Behaviour {
  ENGINE_OBJECT(PathWalker, engine::Behaviour)
 public:
  Spline* path = nullptr;
  void Update() override {
    walked_ += engine::Time::deltaTime();
    const float length = path->GetLengthApproximately(0, 1, 50);
    transform()->SetPosition(path->GetPoint(std::fmod(walked_, length) / length));
  }

 private:
  float walked_ = 0;
};
ENGINE_REGISTER(PathWalker, "Bench.PathWalker")

// Sleeps 0.5 to 1.5 s, wakes, sleeps again.
class TimerSleeper : public engine::Behaviour {
  ENGINE_OBJECT(TimerSleeper, engine::Behaviour)
 public:
  void Start() override { StartRoutine(Sleep()); }

 private:
  engine::Routine Sleep() {
    for (;;) co_await engine::WaitForSeconds{0.5f + engine::Random::value()};
  }
};
ENGINE_REGISTER(TimerSleeper, "Bench.TimerSleeper")

void BM_PeerFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Random::InitState(1);
  auto world = std::make_unique<engine::World>();
  // Anchors (0,0,0), (4,0,4), (8,0,0); each anchor's handles one unit across and two along z.
  Spline* path = world->CreateObject("Path")->AddComponent<Spline>();
  path->SetPoints({{0, 0, 0}, {1, 0, 2}, {3, 0, 2}, {4, 0, 4}, {5, 0, 6}, {7, 0, 2}, {8, 0, 0}});
  path->CalculateDistribution();
  for (int i = 0; i < n; ++i) {
    world->CreateObject("Walker")->AddComponent<PathWalker>()->path = path;
    world->CreateObject("Sleeper")->AddComponent<TimerSleeper>();
  }
  world->Step(kStep);  // the Starts
  // Wall time over the whole run, as the other engine measures it; and the best
  // stretch of kStretch frames, which a loaded machine disturbs less.
  constexpr int kStretch = 100;
  const auto start = std::chrono::steady_clock::now();
  auto stretchStart = start;
  int inStretch = 0;
  double bestStretch = std::numeric_limits<double>::infinity();
  for (auto _ : state) {
    world->Step(kStep);
    if (++inStretch < kStretch) continue;
    const auto now = std::chrono::steady_clock::now();
    bestStretch = std::min(bestStretch, std::chrono::duration<double>(now - stretchStart).count());
    stretchStart = now;
    inStretch = 0;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(state.iterations());
  state.counters["best_stretch_us_per_frame"] = bestStretch * 1e6 / kStretch;
}
// As many frames as the other engine's run steps (its FRAMES).
BENCHMARK(BM_PeerFrame)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
