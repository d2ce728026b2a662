// Costs of the frame loop, events and cloning.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/content/Instantiate.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/World.hpp"

namespace {

// Carries the least work a behaviour can have, one float addition per update, so the benchmarks
// that use it measure mostly the engine's own cost around it.
class Ticker : public engine::Behaviour {
  ENGINE_OBJECT(Ticker, engine::Behaviour)
 public:
  float total = 0;
  float m_rate = 1;
  void Reflect(engine::ReflectVisitor& v) override {
    Super::Reflect(v);
    v.Field("m_rate", m_rate);
  }
  void Update() override { total += m_rate; }
  // Never returns: each pass suspends for 3600 s, which is 216,000 steps of 1/60 s, so a step
  // normally finds the routine still waiting.
  engine::Routine Sleep() {
    for (;;) co_await engine::WaitForSeconds{3600.0f};
  }
};
ENGINE_REGISTER(Ticker, "Bench.Ticker")

void FrameWithBehavioursAndRoutines(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 1000; ++i) {
    auto* t = world.CreateObject("T")->AddComponent<Ticker>();
    t->StartRoutine(t->Sleep());
  }
  world.Step(1.0f / 60.0f);  // run the Starts once
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.SetLabel("1000 updating behaviours, 1000 waiting routines");
}
BENCHMARK(FrameWithBehavioursAndRoutines);

struct Sink {
  int hits = 0;
  void On(int v) { hits += v; }
};

void EventInvokeTenListeners(benchmark::State& state) {
  engine::Event<int> e;
  Sink sinks[10];
  // Iterates by reference because the event is given each sink's address; a loop copy would be
  // gone before Invoke.
  for (auto& s : sinks) e.Add(&s, &Sink::On);
  for (auto _ : state) e.Invoke(1);
  // Makes the count observable, so the compiler cannot discard the additions as unused.
  benchmark::DoNotOptimize(sinks[0].hits);
}
BENCHMARK(EventInvokeTenListeners);

void CloneFiftyObjectTemplate(benchmark::State& state) {
  engine::World world;
  auto original = std::make_unique<engine::SceneObject>("Root");
  original->AddComponent<Ticker>();
  engine::SceneObject* parent = original.get();
  // Starts at 1 because the root is the first of the 50 objects.
  for (int i = 1; i < 50; ++i) {
    auto child = std::make_unique<engine::SceneObject>("Child");
    child->AddComponent<Ticker>();
    engine::SceneObject* raw = parent->AttachChild(std::move(child));
    // Every seventh child becomes the next parent: children 1 to 7 hang under the root, 8 to 14
    // under child 7, and so on to 43 to 49, giving a tree seven levels deep below the root.
    if (i % 7 == 0) parent = raw;
  }
  for (auto _ : state) {
    engine::SceneObject* clone = engine::Instantiate(original.get());
    world.DestroyImmediate(clone);
    world.Step(0);  // frees the destroyed clone
  }
  state.SetLabel("clone + destroy of 50 objects with one behaviour each");
}
BENCHMARK(CloneFiftyObjectTemplate);

// Tearing down a world of 40,000 objects: 10,000 trees of four, each root with a
// behaviour that has a routine waiting; the cost should grow linearly with the count.
void WorldTeardown(benchmark::State& state) {
  // Four objects per tree: an argument of 10000 builds 2500 trees.
  const int trees = static_cast<int>(state.range(0)) / 4;
  for (auto _ : state) {
    // Building and the first step stay off the clock; only the reset is timed.
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    for (int i = 0; i < trees; ++i) {
      engine::SceneObject* root = world->CreateObject("Root");
      auto* t = root->AddComponent<Ticker>();
      t->StartRoutine(t->Sleep());
      for (int c = 0; c < 3; ++c) world->CreateObject("Child", root)->AddComponent<Ticker>();
    }
    world->Step(1.0f / 60.0f);
    state.ResumeTiming();
    world.reset();
  }
  state.SetLabel("objects torn down with their world");
}
// The iteration count is fixed because the library otherwise chooses it from timed work alone,
// repeating the costly untimed building many more times.
BENCHMARK(WorldTeardown)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
