// Costs of the spline queries that walkers and tools make every frame.
#include <benchmark/benchmark.h>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "src/kit/motion/Spline.hpp"

namespace {

using engine::Vec3;
using PLGameplay::Spline;

// A world holding one spline of four gently curving curves.
struct FourCurveSpline {
  engine::World world;
  Spline* spline = nullptr;

  FourCurveSpline() {
    // Create is given only a name, so the world has to be made current before the call.
    world.MakeCurrent();
    engine::SceneObject* object = engine::SceneObject::Create("Path");
    spline = object->AddComponent<Spline>();
    // Neighbouring curves share an anchor, so four curves take 3 * 4 + 1 = 13 points. The anchors
    // are the points at index 0, 3, 6, 9 and 12, from (0,0,0) through (6,0,0) to (12,0,0).
    spline->SetPoints({{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 1},  {4, -2, 1}, {5, -2, 0}, {6, 0, 0},
                       {7, 2, 0}, {8, 2, -1}, {9, 0, -1}, {10, -2, -1}, {11, -2, 0}, {12, 0, 0}});
    spline->CalculateDistribution();
  }
};

void BM_SplineGetPoint(benchmark::State& state) {
  FourCurveSpline fixture;
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fixture.spline->GetPoint(t));
    // About a thousand calls sweep the path before t wraps, so the figure averages over all four
    // curves.
    t += 0.001f;
    if (t > 1.0f) t = 0;
  }
}
BENCHMARK(BM_SplineGetPoint);

void BM_SplineGetLengthApproximately(benchmark::State& state) {
  FourCurveSpline fixture;
  for (auto _ : state) benchmark::DoNotOptimize(fixture.spline->GetLengthApproximately(0, 1, 50));
}
BENCHMARK(BM_SplineGetLengthApproximately);

void BM_SplineFindClosestPoint(benchmark::State& state) {
  FourCurveSpline fixture;
  const float accuracy = static_cast<float>(state.range(0));
  float t = 0;
  for (auto _ : state) {
    // The query point is offset from the middle anchor (6,0,0) by one in y and a half in z.
    benchmark::DoNotOptimize(fixture.spline->FindClosestPoint({6, 1, 0.5f}, t, accuracy));
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_SplineFindClosestPoint)->Arg(50)->Arg(1000);

}  // namespace
