/*
 * Checks that method calls stored as a target, a method name and an argument are looked up and
 * run. A small behaviour records what reaches it as strings, so a test can compare the whole call
 * history in order, while a log capture shows which entries were reported as errors. The first
 * tests fill a list by hand and invoke it. The later ones go through an event that also has
 * runtime listeners, a tapped button, and the type registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/SerializedEvent.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace {

using engine::PersistentCallList;
using engine::SceneObject;

class CallTarget : public engine::Behaviour {
  ENGINE_OBJECT(CallTarget, engine::Behaviour)
 public:
  void Ping() { calls.push_back("Ping"); }
  void SetCount(int32_t n) { calls.push_back("SetCount " + std::to_string(n)); }
  // std::to_string(1.5f) yields "1.500000", and the first four characters leave "1.50".
  void SetScale(float f) { calls.push_back("SetScale " + std::to_string(f).substr(0, 4)); }
  void SetLabel(std::string s) { calls.push_back("SetLabel " + s); }
  void SetFlag(bool b) { calls.push_back(std::string("SetFlag ") + (b ? "true" : "false")); }
  void Take(CallTarget* other) { calls.push_back("Take " + (other ? other->name() : std::string("null"))); }

  void Reflect(engine::ReflectVisitor& v) override {
    Super::Reflect(v);
    // Call entries are matched against these strings, so changing one breaks the entries that
    // still use the old name.
    v.Method("Ping", &CallTarget::Ping);
    v.Method("SetCount", &CallTarget::SetCount);
    v.Method("SetScale", &CallTarget::SetScale);
    v.Method("SetLabel", &CallTarget::SetLabel);
    v.Method("SetFlag", &CallTarget::SetFlag);
    v.Method("Take", &CallTarget::Take);
  }
  std::vector<std::string> calls;
};
ENGINE_REGISTER(CallTarget, "Test.CallTarget")

class PersistentCallTest : public ui_test::UiScene {
 protected:
  // These initialisers run after the UiScene constructor, so the world already exists when the
  // objects are created.
  CallTarget* target = SceneObject::Create("Target")->AddComponent<CallTarget>();
  CallTarget* other = SceneObject::Create("Other")->AddComponent<CallTarget>();
  engine::LogCapture log;
};

TEST_F(PersistentCallTest, EveryArgumentKindReachesItsMethod) {
  PersistentCallList list;
  list.Add(target, "Ping");
  list.AddInt(target, "SetCount", 7);
  list.AddFloat(target, "SetScale", 1.5f);
  list.AddString(target, "SetLabel", "hello");
  list.AddBool(target, "SetFlag", true);
  list.AddObject(target, "Take", other);
  list.Invoke("test");
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Ping", "SetCount 7", "SetScale 1.50", "SetLabel hello",
                                                     "SetFlag true", "Take Other"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST_F(PersistentCallTest, BadEntriesAreLoggedAndTheRestStillRuns) {
  PersistentCallList list;
  list.Add(target, "NoSuchMethod");
  list.AddString(target, "SetCount", "7");  // wrong argument kind
  list.Add(target, "SetCount");             // missing argument
  list.AddInt(target, "SetCount", 3);
  list.Invoke("Canvas/Button");
  EXPECT_EQ(target->calls, (std::vector<std::string>{"SetCount 3"}));
  // One error for each bad entry: the unknown name, the string given to an int method and the
  // missing argument. The fourth entry is valid and still runs.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains("NoSuchMethod"));
  ASSERT_FALSE(log.Entries().empty());
  // The text passed to Invoke comes back as the log context, which ties an error to the list it
  // came from.
  EXPECT_EQ(log.Entries()[0].context, "Canvas/Button");
}

TEST_F(PersistentCallTest, DestroyedOrUnsetTargetsAreSkippedQuietly) {
  PersistentCallList list;
  list.Add(other, "Ping");
  list.Add(nullptr, "Ping");
  list.Add(target, "Ping");
  // The world is stepped after Destroy, so Invoke meets an entry whose target is already gone.
  world->Destroy(other->sceneObject());
  world.Step();
  list.Invoke("test");
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Ping"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST_F(PersistentCallTest, SceneObjectTargetsSetActiveOrReachTheirComponents) {
  PersistentCallList list;
  // SetCount belongs to the CallTarget component, yet the entry names its scene object. SetActive
  // below acts on the scene object itself.
  list.AddInt(target->sceneObject(), "SetCount", 4);
  list.AddBool(other->sceneObject(), "SetActive", false);
  list.Invoke("test");
  EXPECT_EQ(target->calls, (std::vector<std::string>{"SetCount 4"}));
  EXPECT_FALSE(other->sceneObject()->activeSelf());
}

TEST_F(PersistentCallTest, AuthoredCallsRunBeforeRuntimeListeners) {
  engine::SerializedEvent event;
  std::vector<std::string>& calls = target->calls;
  event.AddListener([&calls] { calls.push_back("listener 1"); });
  // Added after listener 1 but expected first: stored calls run ahead of listeners whatever the
  // order of adding.
  event.persistentCalls().AddInt(target, "SetCount", 1);
  // The token identifies this lambda for removal. The Ping listener needs none, as it is removed
  // by the same object and method pointer.
  auto token = event.AddListener([&calls] { calls.push_back("listener 2"); });
  event.AddListener(target, &CallTarget::Ping);
  event.Invoke("test");
  EXPECT_EQ(calls, (std::vector<std::string>{"SetCount 1", "listener 1", "listener 2", "Ping"}));

  calls.clear();
  event.RemoveListener(token);
  event.RemoveListener(target, &CallTarget::Ping);
  event.Invoke("test");
  EXPECT_EQ(calls, (std::vector<std::string>{"SetCount 1", "listener 1"}));
}

TEST_F(PersistentCallTest, ButtonClickRunsItsAuthoredList) {
  engine::Image* image = ui_test::MakeImage("Buy", canvas, 0, 0, 400, 200);
  auto* button = image->sceneObject()->AddComponent<engine::Button>();
  button->onClick().persistentCalls().AddInt(target, "SetCount", 2);
  // The image covers (0, 0) to (400, 200), so the tap lands inside it.
  input.Tap(100, 100);
  world.Step();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"SetCount 2"}));
}

TEST_F(PersistentCallTest, ContentCallableMethodsOfTheUiTypes) {
  // Authored lists often switch labels, fills and buttons directly.
  struct Case {
    const char* type;
    const char* method;
  };
  for (Case c : {Case{"UI.Text", "SetText"}, Case{"UI.Image", "SetFillAmount"}, Case{"UI.Button", "SetInteractable"}}) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(c.type);
    // A missing type ends the test here, because the next check dereferences the pointer.
    ASSERT_NE(type, nullptr) << c.type;
    EXPECT_NE(type->FindMethod(c.method), nullptr) << c.type << "." << c.method;
  }
}

}  // namespace
