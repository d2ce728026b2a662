#pragma once
// Shared set-up of the kit's tests: a headless world and an empty in-memory store.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/ObjectLoader.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "tests/support/TestWorld.hpp"

namespace kit_tests {

// Sets an authored field the way loaded content would, through the component's Reflect.
template <class T>
void SetField(engine::Component& component, std::string_view name, T value) {
  struct Setter : engine::ReflectVisitor {
    std::string_view wanted;
    T* value = nullptr;
    bool found = false;
    void OnField(const char* fieldName, void* field, const engine::FieldType& type) override {
      if (fieldName != wanted || type.kind != engine::FieldTypeOf<T>::Get().kind) return;
      *static_cast<T*>(field) = *value;
      found = true;
    }
  } setter;
  setter.wanted = name;
  setter.value = &value;
  component.Reflect(setter);
  EXPECT_TRUE(setter.found) << "no field " << name << " of that type";
}

inline engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override { Store().ResetForTests(); }

  engine::World& W() { return world->world(); }
  void Step(int frames = 1) { world->Step(frames); }
  // Builds an object tree from its content description and adds it to the scene (it wakes).
  engine::SceneObject* Load(const char* json) {
    engine::ObjectLoader loader("test");
    return W().ActiveScene()->AttachRoot(loader.LoadObject(nlohmann::json::parse(json)));
  }
  // Builds an object tree outside the world: a template to clone.
  std::unique_ptr<engine::SceneObject> Template(const char* json) {
    engine::ObjectLoader loader("template");
    return loader.LoadObject(nlohmann::json::parse(json));
  }
  // A fresh world, as after an app restart; the store keeps its values.
  void Reboot() {
    world.reset();
    world.emplace();
  }
  // An inactive object, so fields can be set before its behaviours wake.
  engine::SceneObject* Sleeping(const char* name) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->SetActive(false);
    return o;
  }

  std::optional<testing_support::TestWorld> world{std::in_place};
};

}  // namespace kit_tests
