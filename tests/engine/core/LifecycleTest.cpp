// The order of lifecycle hooks, as a table of scripted scenarios. Each scenario
// acts on a fresh world; "|" in the expected journal marks the end of a frame.
#include <gtest/gtest.h>

#include <functional>

#include "Recorder.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/core/World.hpp"
#include "tests/support/TestWorld.hpp"

using core_tests::Journal;
using core_tests::Recorder;
using engine::Ref;
using engine::SceneObject;
using engine::World;

namespace {

// The script drives the world and calls frame() to step it once; afterwards the whole journal must
// equal expected, bars included.
struct Scenario {
  const char* name;
  std::function<void(World&, const std::function<void()>& frame)> script;
  std::vector<std::string> expected;
};

// Use it on an inactive object: the label is set after AddComponent returns, so an Awake run by
// that call would be noted under the default "?". The recorder is returned so that a scenario can
// attach an action to a hook.
Recorder* AddRecorder(SceneObject* o, const std::string& label) {
  // Set the label before the hooks run: add to an inactive holder, then move.
  auto* r = o->AddComponent<Recorder>();
  r->label = label;
  return r;
}

// CreateObject gives an active object, so it is switched off here before any component is added.
SceneObject* InactiveObject(World& w, const char* name) {
  SceneObject* o = w.CreateObject(name);
  o->SetActive(false);
  return o;
}

// Scenarios that expect no frame mark never call frame(), so their journals hold just the hooks
// that SetActive or the world call runs directly.
const Scenario kScenarios[] = {
    {"component added to an inactive object wakes on activation",
     [](World& w, auto& frame) {
       // The journal opens with a bare bar because the first frame passes while the object is
       // inactive. Start appears in the second frame and not in the third.
       SceneObject* o = InactiveObject(w, "A");
       AddRecorder(o, "A");
       frame();
       o->SetActive(true);
       frame();
       frame();
     },
     {"|", "A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "|", "A:Update", "A:LateUpdate", "|"}},
    {"deactivation disables and reactivation enables without a second Awake or Start",
     [](World& w, auto& frame) {
       SceneObject* o = InactiveObject(w, "A");
       AddRecorder(o, "A");
       o->SetActive(true);
       frame();
       o->SetActive(false);
       frame();
       o->SetActive(true);
       frame();
     },
     {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "|", "A:OnDisable", "|", "A:OnEnable",
      "A:Update", "A:LateUpdate", "|"}},
    {"a child under an inactive parent stays asleep until the parent activates",
     [](World& w, auto& frame) {
       SceneObject* parent = InactiveObject(w, "P");
       // The child's own flag stays on; only the parent holds it back. Activating the parent
       // therefore wakes both, with Awake and OnEnable paired per object and the parent first.
       SceneObject* child = w.CreateObject("C", parent);
       AddRecorder(parent, "P");
       AddRecorder(child, "C");
       frame();
       parent->SetActive(true);
     },
     {"|", "P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable"}},
    {"destroy is deferred to the end of the frame and a never-awoken object gets no OnDestroy",
     [](World& w, auto& frame) {
       SceneObject* a = InactiveObject(w, "A");
       SceneObject* b = InactiveObject(w, "B");
       // The object destroys itself in Update yet still gets its LateUpdate in that frame;
       // OnDisable and OnDestroy follow before the bar.
       AddRecorder(a, "A")->onUpdate = [](Recorder& r) { World::Current()->Destroy(r.sceneObject()); };
       AddRecorder(b, "B");
       a->SetActive(true);
       frame();
       // B was never activated, so its Awake never ran and its destruction leaves nothing but the
       // bar of this frame.
       w.Destroy(b);
       frame();
     },
     {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "A:OnDisable", "A:OnDestroy", "|", "|"}},
    {"a disabled behaviour wakes but is enabled and started only when switched on",
     [](World& w, auto& frame) {
       SceneObject* o = InactiveObject(w, "A");
       Recorder* r = AddRecorder(o, "A");
       // Switched off before activation: Awake follows the object, while OnEnable and Start wait
       // for the behaviour's own flag.
       r->SetEnabled(false);
       o->SetActive(true);
       frame();
       r->SetEnabled(true);
       frame();
     },
     {"A:Awake", "|", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "|"}},
    {"a component removed with DestroyImmediate inside its own Awake gets no further hooks",
     [](World& w, auto& frame) {
       SceneObject* o = InactiveObject(w, "A");
       // OnDestroy comes at once, inside Awake, and without OnDisable because the component was
       // never enabled. B sits on the same object and must still wake, so the pass over the
       // components has to survive a removal in the middle.
       AddRecorder(o, "A")->onAwake = [](Recorder& r) { World::Current()->DestroyImmediate(&r); };
       AddRecorder(o, "B");
       o->SetActive(true);
       frame();
     },
     {"A:Awake", "A:OnDestroy", "B:Awake", "B:OnEnable", "B:Start", "B:Update", "B:LateUpdate", "|"}},
    {"pause, resume and quit reach active behaviours only",
     [](World& w, auto&) {
       SceneObject* a = InactiveObject(w, "A");
       SceneObject* b = InactiveObject(w, "B");
       AddRecorder(a, "A");
       AddRecorder(b, "B");
       a->SetActive(true);
       b->SetActive(true);
       // B has been awake and enabled by now, which makes it a stricter case than an object that
       // never woke.
       b->SetActive(false);
       Journal().clear();
       w.SendApplicationPause(true);
       w.SendApplicationPause(false);
       w.SendApplicationQuit();
     },
     {"A:Pause", "A:Resume", "A:Quit"}},
    {"a behaviour created during Update starts in the next frame",
     [](World& w, auto& frame) {
       SceneObject* a = InactiveObject(w, "A");
       // A local of the script captured by reference, so every frame that uses it must be stepped
       // before the script returns.
       bool spawned = false;
       AddRecorder(a, "A")->onUpdate = [&spawned](Recorder& r) {
         // Update runs in both frames; without this guard the second would create another N.
         if (spawned) return;
         spawned = true;
         // N wakes and is enabled inside A's Update but takes no part in the rest of that frame.
         // Its Start opens the next frame, ahead of A's Update.
         SceneObject* n = World::Current()->CreateObject("N", r.sceneObject());
         n->SetActive(false);
         AddRecorder(n, "N");
         n->SetActive(true);
       };
       a->SetActive(true);
       frame();
       frame();
     },
     {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "N:Awake", "N:OnEnable", "A:LateUpdate", "|", "N:Start",
      "A:Update", "N:Update", "A:LateUpdate", "N:LateUpdate", "|"}},
};

class LifecycleOrder : public ::testing::TestWithParam<Scenario> {};

TEST_P(LifecycleOrder, HooksRunInFrameOrder) {
  const Scenario& s = GetParam();
  testing_support::TestWorld tw;
  // The journal is shared by the whole process and still holds the teardown hooks of earlier
  // tests.
  Journal().clear();
  auto frame = [&] {
    // The bar is written after the step, so hooks from destruction at the end of the frame land
    // before it.
    tw.Step();
    Journal().push_back("|");
  };
  s.script(tw.world(), frame);
  EXPECT_EQ(Journal(), s.expected) << s.name;
}

// Test names may not contain spaces, so the cases are numbered; the readable name is printed when
// a journal differs.
INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleOrder, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Lifecycle, RefsGoEmptyAtTheEndOfTheFrameOfDestroy) {
  testing_support::TestWorld tw;
  SceneObject* parent = tw->CreateObject("P");
  SceneObject* child = tw->CreateObject("C", parent);
  Ref<SceneObject> parentRef(parent), childRef(child);
  Ref<engine::Transform> transformRef(child->transform());
  tw->Destroy(parent);
  EXPECT_TRUE(parentRef) << "still alive until the end of the frame";
  tw.Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef) << "destroying an object destroys its children";
  EXPECT_FALSE(transformRef);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
  testing_support::TestWorld tw;
  Ref<SceneObject> o(tw->CreateObject("A"));
  tw->Destroy(o.get(), 0.5f);
  // Half a second is 30 steps of 1/60 s: after 29 steps about 0.483 s have passed, and the next
  // one reaches the time.
  tw.Step(29);
  EXPECT_TRUE(o);
  tw.Step(1);
  EXPECT_FALSE(o);
}

TEST(Lifecycle, CloneWakesBeforeReturningAndCopiesFields) {
  testing_support::TestWorld tw;
  SceneObject* original = tw->CreateObject("Orig");
  original->SetActive(false);
  // The second assignment replaces "orig". The clone gets the label because Recorder::Reflect
  // visits that field.
  AddRecorder(original, "orig")->label = "copied";
  Journal().clear();
  SceneObject* clone = engine::Instantiate(original);
  ASSERT_NE(clone, nullptr);
  EXPECT_FALSE(clone->activeSelf()) << "the clone keeps the original's active flag";
  clone->SetActive(true);
  // The original stays inactive throughout, so both entries come from the clone, and none was
  // written before its SetActive.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"copied:Awake", "copied:OnEnable"}));
  EXPECT_EQ(clone->name(), "Orig(Clone)");
}

TEST(Lifecycle, WorldTeardownRunsDestroyHooks) {
  Journal().clear();
  {
    // The inner block ends the world's life before the journal is read.
    testing_support::TestWorld tw;
    SceneObject* a = InactiveObject(tw.world(), "A");
    AddRecorder(a, "A");
    a->SetActive(true);
  }
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:OnDisable", "A:OnDestroy"}));
}

TEST(Lifecycle, FindFirstObjectOfTypeSkipsInactiveUnlessAsked) {
  testing_support::TestWorld tw;
  SceneObject* a = tw->CreateObject("A");
  a->SetActive(false);
  auto* inactive = a->AddComponent<Recorder>();
  SceneObject* b = tw->CreateObject("B");
  auto* active = b->AddComponent<Recorder>();
  EXPECT_EQ(tw->FindFirstObjectOfType<Recorder>(), active);
  // The inactive recorder belongs to the object created first, so it is the first match once
  // inactive ones count.
  EXPECT_EQ(tw->FindFirstObjectOfType<Recorder>(true), inactive);
}

TEST(Lifecycle, PersistentObjectsSurviveUnloadingTheirScene) {
  testing_support::TestWorld tw;
  engine::Scene& scene = *tw->ActiveScene();
  Ref<SceneObject> kept(tw->CreateObject("Kept"));
  Ref<SceneObject> lost(tw->CreateObject("Lost"));
  // Both objects begin in the active scene; this call alone is what sets kept apart from lost.
  tw->DontDestroyOnLoad(kept.get());
  tw->UnloadScene(scene);
  tw.Step();
  EXPECT_TRUE(kept);
  EXPECT_FALSE(lost);
}

}  // namespace
