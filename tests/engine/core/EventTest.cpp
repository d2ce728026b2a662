// Multicast events: order, removal, snapshots during invoke, destroyed listeners.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/World.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

// Each call leaves one number that names the listener, the method and the argument: id 2 with
// On(5) logs 205, and id 1 with Other(5) logs -105.
struct Listener {
  std::vector<int>* log;
  int id;
  void On(int v) { log->push_back(id * 100 + v); }
  void Other(int v) { log->push_back(-(id * 100 + v)); }
};

TEST(Event, InvokesInAddOrderAndRemovesByObjectAndMethod) {
  std::vector<int> log;
  Listener a{&log, 1}, b{&log, 2};
  engine::Event<int> e;
  EXPECT_FALSE(e.HasListeners());
  e.Add(&a, &Listener::On);
  e.Add(&b, &Listener::On);
  e.Add(&a, &Listener::Other);
  e.Invoke(5);
  EXPECT_EQ(log, (std::vector<int>{105, 205, -105}));
  log.clear();
  e.Remove(&a, &Listener::On);  // same object, other method stays
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<int>{201, -101}));
}

TEST(Event, RemovesTheLastOfDuplicateListeners) {
  std::vector<int> log;
  engine::Event<> e;
  // A lambda has no object and method to be matched by, so the token returned by Add is what
  // identifies it for removal.
  auto t1 = e.Add([&] { log.push_back(1); });
  e.Add([&] { log.push_back(2); });
  e.Remove(t1);
  e.Invoke();
  EXPECT_EQ(log, (std::vector<int>{2}));
  e.Remove(engine::EventToken{999});  // unknown token: no effect
  e.Invoke();
  EXPECT_EQ(log, (std::vector<int>{2, 2}));
}

TEST(Event, ChangesDuringInvokeApplyToTheNextInvoke) {
  std::vector<int> log;
  engine::Event<> e;
  // Declared before the first listener, which captures it by reference; it is filled in below,
  // before Invoke reads it.
  engine::EventToken second;
  e.Add([&] {
    log.push_back(1);
    e.Remove(second);                   // still called in this invoke
    e.Add([&] { log.push_back(3); });  // not called in this invoke
  });
  second = e.Add([&] { log.push_back(2); });
  e.Invoke();
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  log.clear();
  // The first listener runs again here, so it adds another 3 that this invoke does not call; the 3
  // in the log comes from the first invoke.
  e.Invoke();
  EXPECT_EQ(log, (std::vector<int>{1, 3}));
}

class Counter : public engine::Behaviour {
  ENGINE_OBJECT(Counter, engine::Behaviour)
 public:
  int calls = 0;
  void Hit() { ++calls; }
};
ENGINE_REGISTER(Counter, "Tests.EventCounter")

TEST(Event, SkipsListenersWhoseObjectWasDestroyed) {
  testing_support::TestWorld tw;
  engine::Event<> e;
  auto* keep = tw->CreateObject("Keep")->AddComponent<Counter>();
  auto* gone = tw->CreateObject("Gone")->AddComponent<Counter>();
  e.Add(keep, &Counter::Hit);
  e.Add(gone, &Counter::Hit);
  // Destroy takes effect at the end of a frame, hence the step before Invoke. After it gone is a
  // dangling pointer, so only keep is read.
  tw->Destroy(gone->sceneObject());
  tw.Step();
  e.Invoke();
  EXPECT_EQ(keep->calls, 1);
}

}  // namespace
