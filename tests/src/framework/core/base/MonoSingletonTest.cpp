// Singleton lookup and creation rules.
#include <gtest/gtest.h>

#include "src/framework/core/base/CoreEvents.hpp"
#include "src/framework/core/base/MonoSingleton.hpp"
#include "src/framework/core/base/WebImageService.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::SceneObject;

// Keeper leaves the base class's creation hook in place, so adding it to an active object is
// enough to register it. OwnAwake below is the counterpart that replaces that hook.
class Keeper : public PLCore::Utils::MonoSingleton<Keeper> {
  ENGINE_OBJECT(Keeper, PLCore::Utils::MonoSingleton<Keeper>)
 public:
  int m_value = 7;
  int initCalls = 0;
  void Reflect(engine::ReflectVisitor& v) override {
    Super::Reflect(v);
    v.Field("m_value", m_value);
  }
  // Counts per object, so a test can tell which instance was initialised and how often.
  void Init() override { ++initCalls; }
};
ENGINE_REGISTER(Keeper, "Tests.Keeper")

// Declares its own creation hook, so only Instance registers it.
class OwnAwake : public PLCore::Utils::MonoSingleton<OwnAwake> {
  ENGINE_OBJECT(OwnAwake, PLCore::Utils::MonoSingleton<OwnAwake>)
 public:
  int initCalls = 0;
  void Awake() override {}
  void Init() override { ++initCalls; }
};
ENGINE_REGISTER(OwnAwake, "Tests.OwnAwake")

TEST(MonoSingleton, CreatesABareInstanceNamedAfterTheTypeOnce) {
  testing_support::TestWorld tw;
  Keeper* k = Keeper::Instance();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->sceneObject()->name(), "Tests.Keeper");
  EXPECT_EQ(k->m_value, 7);
  EXPECT_EQ(k->initCalls, 1);
  EXPECT_EQ(Keeper::Instance(), k);
  // The created object sits in the persistent scene, so unloading an ordinary scene does not take
  // the singleton with it.
  EXPECT_EQ(k->sceneObject()->scene(), &tw->PersistentScene()) << "kept across scene loads";
}

TEST(MonoSingleton, FirstCreatedWinsAndLaterDuplicatesLoseTheirComponent) {
  testing_support::TestWorld tw;
  SceneObject* a = tw->CreateObject("A");
  auto* first = a->AddComponent<Keeper>();
  SceneObject* b = tw->CreateObject("B");
  b->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), first);
  // No frame is stepped between adding the duplicate and this check, so the component must be gone
  // from lookups as soon as AddComponent returns.
  EXPECT_EQ(b->GetComponent<Keeper>(), nullptr);
  EXPECT_TRUE(b->IsAlive()) << "the duplicate's object stays";
  EXPECT_EQ(first->initCalls, 1);
}

TEST(MonoSingleton, AnInactiveObjectIsNotFoundAndLosesItsComponentWhenActivated) {
  testing_support::TestWorld tw;
  SceneObject* sleeping = tw->CreateObject("Sleeping");
  // Deactivated before the component is added, so the creation hook has not run when Instance()
  // searches. The search skips the sleeping object and a new one is made; activation then runs the
  // hook, which finds k already registered and drops the late component.
  sleeping->SetActive(false);
  sleeping->AddComponent<Keeper>();
  Keeper* k = Keeper::Instance();
  EXPECT_NE(k->sceneObject(), sleeping);
  sleeping->SetActive(true);
  EXPECT_EQ(sleeping->GetComponent<Keeper>(), nullptr);
  EXPECT_EQ(Keeper::Instance(), k);
}

TEST(MonoSingleton, OwnCreationHookKeepsBothAndRegistersOnFirstRead) {
  testing_support::TestWorld tw;
  auto* a = tw->CreateObject("A")->AddComponent<OwnAwake>();
  auto* b = tw->CreateObject("B")->AddComponent<OwnAwake>();
  // RegisteredInstance reports what is registered without searching, so it stays null although two
  // components exist. The Instance() call after it searches, registers a and runs Init on that one
  // alone.
  EXPECT_EQ(OwnAwake::RegisteredInstance(), nullptr);
  EXPECT_EQ(OwnAwake::Instance(), a);
  EXPECT_EQ(a->initCalls, 1);
  EXPECT_EQ(b->initCalls, 0);
  EXPECT_NE(b->sceneObject()->GetComponent<OwnAwake>(), nullptr);
}

TEST(MonoSingleton, AfterQuitAGoneInstanceIsNotRecreated) {
  testing_support::TestWorld tw;
  Keeper* k = Keeper::Instance();
  tw->SendApplicationQuit();
  EXPECT_TRUE(Keeper::IsQuitting());
  tw->Destroy(k->sceneObject());
  // Destroy takes effect at the end of a frame, so the step is needed before the instance counts
  // as gone.
  tw.Step();
  EXPECT_EQ(Keeper::Instance(), nullptr);
  // Confirms that the Instance() call above did not create an object as a side effect while
  // returning null.
  EXPECT_EQ(tw->FindFirstObjectOfType<Keeper>(), nullptr);
}

TEST(MonoSingleton, InitRunsOnceEvenForAReplacementInstance) {
  testing_support::TestWorld tw;
  Keeper* first = Keeper::Instance();
  // The handle is copied out while first is still alive. After the step the pointer must not be
  // read, and a new object could even reuse its address, so identity is compared by handle.
  const engine::ObjectHandle firstHandle = first->Handle();
  tw->Destroy(first->sceneObject());
  tw.Step();
  Keeper* second = Keeper::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->Handle(), firstHandle);
  // Init belongs to the type's first registration in a world, not to each object, so the
  // replacement is registered with a count of 0. Setup a replacement needs therefore cannot live
  // in Init alone.
  EXPECT_EQ(second->initCalls, 0);
}

TEST(BaseBehaviour, DestructionCancelsImageRequests) {
  testing_support::TestWorld tw;
  Keeper* k = Keeper::Instance();
  k->AddImageRequest("avatar-1");
  k->AddImageRequest("avatar-2");
  tw->Destroy(k->sceneObject());
  tw.Step();
  EXPECT_EQ(PLCore::Utils::WebImageService::CancelledKeys(), (std::vector<std::string>{"avatar-1", "avatar-2"}));
}

TEST(CoreEvents, SendInvokesSubscribersInOrder) {
  testing_support::TestWorld tw;
  std::vector<std::string> log;
  using PLCore::Events::CoreEvents;
  CoreEvents::SendHighPriorityPauseEvent(true);  // no subscriber: nothing happens
  CoreEvents::highPriorityPause.Add([&](bool p) { log.push_back(p ? "high:pause" : "high:resume"); });
  CoreEvents::lowPriorityQuit.Add([&] { log.push_back("low:quit"); });
  CoreEvents::SendHighPriorityPauseEvent(true);
  CoreEvents::SendHighPriorityPauseEvent(false);
  CoreEvents::SendLowPriorityQuitEvent();
  // Comparing the whole log also proves that the first send, made before anyone subscribed, was
  // not kept and delivered later.
  EXPECT_EQ(log, (std::vector<std::string>{"high:pause", "high:resume", "low:quit"}));
}

}  // namespace
