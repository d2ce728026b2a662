#pragma once
// Shared set-up of the kit's tests: a headless world and an empty in-memory store.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/content/ObjectLoader.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "tests/support/TestWorld.hpp"

namespace kit_tests {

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
