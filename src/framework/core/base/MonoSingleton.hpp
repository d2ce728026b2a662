#pragma once
// Base of every scene singleton. `Instance()` returns the registered T, finding the
// first active T in the loaded scenes or creating a bare one on an object named
// after T's full type name; `Init()` runs once per type for the life of the process.
// The creation hook (Awake) registers the first instance and removes the component
// of any later one. A subclass that declares its own Awake replaces that hook; it
// is then registered and initialised on the first read of Instance().
#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/core/World.hpp"
#include "src/framework/core/base/BaseBehaviour.hpp"

namespace PLCore::Utils {

// Set when the application quits, per singleton type.
struct ApplicationQuitting {
  bool quitting = false;
};

template <class T>
class MonoSingleton : public BaseBehaviour {
 public:
  static T* Instance() {
    if (T* live = S().instance.get()) return live;
    return FindOrCreate();
  }

  // One-time set-up of the registered instance.
  virtual void Init() = 0;

  // Static state of this singleton type, for tests and diagnostics.
  static bool IsInitialized() { return S().isInitialized; }
  static bool IsQuitting() { return S().isQuitting.quitting; }
  static T* RegisteredInstance() { return S().instance.get(); }

 protected:
  void Awake() override {
    Statics& s = S();
    T* self = static_cast<T*>(this);
    if (!s.instance) {
      s.instance = engine::Ref<T>(self);
    } else if (s.instance.get() != self) {
      engine::World::Current()->DestroyImmediate(this);
      return;
    }
    if (!s.isInitialized) InitialiseRegistered(*s.instance.get());
  }

  void OnApplicationQuit() override { S().isQuitting.quitting = true; }

 private:
  struct Statics {
    engine::Ref<T> instance;
    bool isInitialized = false;
    ApplicationQuitting isQuitting;
  };
  static Statics& S() {
    static Statics statics;
    static const bool registered = (engine::StaticState::OnReset([] { statics = Statics{}; }), true);
    (void)registered;
    return statics;
  }
  // Instance() without a live registered one. Kept out of line: some singletons are
  // asked for many times a frame, and their read is then only the handle's.
  [[gnu::noinline]] static T* FindOrCreate() {
    Statics& s = S();
    if (s.isQuitting.quitting) return nullptr;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    T* found = world->FindFirstObjectOfType<T>();
    if (found) {
      s.instance = engine::Ref<T>(found);
    } else {
      // A fresh instance; its own creation hook may register it right away.
      engine::SceneObject* holder = world->CreateObject(T::StaticType().Name());
      T* created = holder->AddComponent<T>();
      if (!s.instance) s.instance = engine::Ref<T>(created);
    }
    T* registered = s.instance.get();
    if (!s.isInitialized && registered) InitialiseRegistered(*registered);
    return registered;
  }
  static void InitialiseRegistered(T& instance) {
    Statics& s = S();
    if (engine::World* w = instance.sceneObject() ? instance.sceneObject()->world() : nullptr)
      w->DontDestroyOnLoad(instance.sceneObject());
    s.isInitialized = true;
    instance.Init();
  }
};

}  // namespace PLCore::Utils
