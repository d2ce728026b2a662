// The settings store over the page's local storage, driven through the store as
// the game uses it: what a frame committed is there after a reload, a refused
// write loses nothing, and an unreadable or unusable storage never stops the game.
#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/SettingsStore.hpp"
#include "engine/web/LocalStorageSettingsBackend.hpp"
#include "tests/engine/web/MemoryWebStorage.hpp"

namespace {

using testing_web::MemoryWebStorage;
using testing_web::StorageArea;

// Exercises a SettingsStore whose back end keeps its text as one item, under this key, in a
// StorageArea held by the fixture. Each Load() builds a new store and a new back end over that
// same area, so a second Load() sees just what earlier stores wrote. The tests set values, commit
// them with EndFrame() or Save(), then look at a reloaded store or directly at the area's items
// and write counter. The area's flags stand for a full quota and for disabled storage.
constexpr const char* kKey = "hospital/settings";

class LocalStorageStore : public ::testing::Test {
 protected:
  // A page load: a new store over the same origin's storage.
  std::unique_ptr<engine::SettingsStore> Load() {
    auto store = std::make_unique<engine::SettingsStore>();
    store->OpenWith(std::make_unique<engine::LocalStorageSettingsBackend>(std::make_unique<MemoryWebStorage>(area), kKey));
    return store;
  }
  // Shared with the storage objects made in Load(), so it outlives each store and a test can flip
  // its flags while a store is open.
  std::shared_ptr<StorageArea> area = std::make_shared<StorageArea>();
};

TEST_F(LocalStorageStore, WhatAFrameCommittedIsThereAfterAReload) {
  {
    auto store = Load();
    ASSERT_TRUE(store->IsOpen());
    store->SetInt("money", 1500);
    store->SetFloat("tap", 1.25f);
    store->SetString("bucket", "{\"level\":3}");
    store->SetInt("gone", 1);
    store->EndFrame();
    // The first commit already stored this key, so the second one has to take it out again, not
    // merely leave it unwritten.
    store->DeleteKey("gone");
    store->SetInt("money", 1700);
    store->EndFrame();
    // Changes after the last frame's commit: a killed page loses them.
    store->SetInt("money", 9999);
    // Must not commit the pending 9999, or the reload below would read it instead of 1700.
    store->ResetForTests();
  }
  auto store = Load();
  EXPECT_EQ(store->GetInt("money"), 1700);
  EXPECT_EQ(store->GetFloat("tap"), 1.25f);
  EXPECT_EQ(store->GetString("bucket"), "{\"level\":3}");
  EXPECT_FALSE(store->HasKey("gone"));
}

TEST_F(LocalStorageStore, OneWritePerFrameWithChangesAndNoneWithout) {
  auto store = Load();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->SetString("c", "x");
  store->EndFrame();
  // Three setters but one commit: the counter rises once per accepted Set() on the storage, so it
  // is 1 and not 3.
  EXPECT_EQ(area->writes, 1);
  store->EndFrame();
  store->EndFrame();
  EXPECT_EQ(area->writes, 1);
  store->Save();
  EXPECT_EQ(area->writes, 1);
}

TEST_F(LocalStorageStore, DeleteAllThenNewValuesInOneFrameKeepsOnlyTheNewOnes) {
  {
    auto store = Load();
    store->SetInt("old", 1);
    store->SetInt("kept", 1);
    store->EndFrame();
    // Both keys are in storage by now. The deletion has to take effect before the new value of
    // "kept", or the reload would miss the 2.
    store->DeleteAll();
    store->SetInt("kept", 2);
    store->Save();
  }
  auto store = Load();
  EXPECT_FALSE(store->HasKey("old"));
  EXPECT_EQ(store->GetInt("kept"), 2);
}

TEST_F(LocalStorageStore, ARefusedWriteKeepsTheStoredTextAndTheChangesQueued) {
  auto store = Load();
  store->SetInt("money", 10);
  store->EndFrame();
  const std::string before = area->items.at(kKey);

  area->refuseWrites = true;
  store->SetInt("money", 20);
  store->SetInt("level", 2);
  store->EndFrame();
  EXPECT_EQ(area->items.at(kKey), before);
  EXPECT_EQ(store->GetInt("money"), 20) << "the game goes on from memory";

  area->refuseWrites = false;
  // The next accepted commit must carry money 20 and level 2 from the refused frame along with
  // this new note.
  store->SetString("note", "later");
  store->EndFrame();
  auto reloaded = Load();
  EXPECT_EQ(reloaded->GetInt("money"), 20);
  EXPECT_EQ(reloaded->GetInt("level"), 2);
  EXPECT_EQ(reloaded->GetString("note"), "later");
}

TEST_F(LocalStorageStore, AnUnreadableItemIsKeptAsideAndTheGameStartsFresh) {
  area->items[kKey] = "{\"not\":\"ours\"}";
  {
    auto store = Load();
    ASSERT_TRUE(store->IsOpen());
    EXPECT_FALSE(store->HasKey("not"));
    store->SetInt("money", 5);
    store->Save();
  }
  // The foreign text must survive unchanged under the suffixed key, because Save() has put the new
  // settings under kKey itself.
  EXPECT_EQ(area->items.at(std::string(kKey) + engine::LocalStorageSettingsBackend::kUnreadableSuffix),
            "{\"not\":\"ours\"}");
  EXPECT_EQ(Load()->GetInt("money"), 5);
}

TEST_F(LocalStorageStore, WithoutUsableStorageTheStoreRunsFromMemory) {
  area->unavailable = true;
  auto store = Load();
  EXPECT_FALSE(store->IsOpen());
  store->SetInt("money", 3);
  store->EndFrame();
  EXPECT_EQ(store->GetInt("money"), 3);
  EXPECT_TRUE(area->items.empty());
}

}  // namespace
