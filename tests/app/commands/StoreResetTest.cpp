// Starting a new game moves the old store aside, whole and under a new name, never
// deleting it, and leaves a store that a running game holds alone.
#include "app/StoreReset.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/SettingsStore.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

// The settings store is one instance for the whole process, so each helper closes and resets it
// before returning. The destructor resets it again for a test that stopped early with the store
// open, and its body runs before dir is destroyed.
struct StoreResetTest : ::testing::Test {
  ~StoreResetTest() override { engine::SettingsStore::Instance().ResetForTests(); }
  void WriteStore(int32_t money) {
    auto& store = engine::SettingsStore::Instance();
    // A failed ASSERT here ends only this helper; the calling test carries on.
    ASSERT_TRUE(store.Open(dir.path()));
    store.SetInt("money", money);
    store.Save();
    store.Close();
    store.ResetForTests();
  }
  int32_t ReadMoney(const std::string& dataDir) {
    auto& store = engine::SettingsStore::Instance();
    EXPECT_TRUE(store.Open(dataDir));
    // The fallback of -1 tells a store without money apart from one that holds an amount.
    const int32_t money = store.GetInt("money", -1);
    store.Close();
    store.ResetForTests();
    return money;
  }
  testing_support::TempDir dir;
};

// A directory without a store and a directory that does not exist both count as nothing to move,
// not as a failure.
TEST_F(StoreResetTest, NothingToMoveInAnEmptyDirectory) {
  std::string moved, error;
  EXPECT_EQ(app::MoveStoreAside(dir.path(), &moved, &error), app::StoreReset::NothingThere);
  EXPECT_EQ(app::MoveStoreAside(dir.File("missing"), &moved, &error), app::StoreReset::NothingThere);
}

TEST_F(StoreResetTest, TheOldStoreIsKeptUnderANewNameAndTheNextStartIsEmpty) {
  WriteStore(250);
  std::string moved, error;
  ASSERT_EQ(app::MoveStoreAside(dir.path(), &moved, &error), app::StoreReset::MovedAside) << error;
  EXPECT_FALSE(fs::exists(dir.File("settings.db")));
  EXPECT_TRUE(fs::exists(moved));
  EXPECT_NE(fs::path(moved).filename().string().find("settings.db.old-"), std::string::npos) << moved;
  EXPECT_EQ(ReadMoney(dir.path()), -1);

  // The kept file is the old store, data and all.
  testing_support::TempDir elsewhere;
  // Open takes a directory, so the kept file gets the name settings.db back in a directory of its
  // own before it is read.
  fs::copy_file(moved, elsewhere.File("settings.db"));
  EXPECT_EQ(ReadMoney(elsewhere.path()), 250);
}

// The moves follow each other without a wait, so a name made from whole seconds alone could
// repeat. Different names with both files present show that the second move did not replace the
// first.
TEST_F(StoreResetTest, ASecondNewGameInTheSameSecondKeepsBothOldStores) {
  WriteStore(1);
  std::string first, second, error;
  ASSERT_EQ(app::MoveStoreAside(dir.path(), &first, &error), app::StoreReset::MovedAside) << error;
  WriteStore(2);
  ASSERT_EQ(app::MoveStoreAside(dir.path(), &second, &error), app::StoreReset::MovedAside) << error;
  EXPECT_NE(first, second);
  EXPECT_TRUE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
}

TEST_F(StoreResetTest, AStoreInUseIsLeftAlone) {
  WriteStore(7);
  auto& store = engine::SettingsStore::Instance();
  // The store stays open across the call, which is what makes the move fail.
  ASSERT_TRUE(store.Open(dir.path()));
  std::string moved, error;
  EXPECT_EQ(app::MoveStoreAside(dir.path(), &moved, &error), app::StoreReset::Failed);
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(dir.File("settings.db")));
  EXPECT_EQ(store.GetInt("money"), 7);
  store.Close();
  store.ResetForTests();
  EXPECT_EQ(ReadMoney(dir.path()), 7);
}

}  // namespace
