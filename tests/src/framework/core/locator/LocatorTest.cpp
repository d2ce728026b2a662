// The service locator before and after its services exist, and the core access
// object's defaults without a save store.
#include <gtest/gtest.h>

#include "engine/storage/SettingsStore.hpp"
#include "src/framework/core/locator/Plimso.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/framework/core/save/SaveDataManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLCore::Umbrella;

struct LocatorFixture : ::testing::Test {
  // Members are built before this body runs, so the world already exists when the settings store
  // is cleared. The tests count on a locator that starts empty in each world.
  LocatorFixture() { engine::SettingsStore::Instance().ResetForTests(); }
  testing_support::TestWorld tw;
};

TEST_F(LocatorFixture, AccessObjectsAreEmptyUntilInitialisedOnTheSameLocator) {
  // Taken before any service exists and used again after initialisation, to show that a reference
  // held early sees the services once they arrive.
  Umbrella& before = Umbrella::Instance();
  EXPECT_EQ(before.Audio(), nullptr);
  EXPECT_EQ(before.Core(), nullptr);
  EXPECT_EQ(before.Haptics(), nullptr);
  PLCore::SaveData::SaveDataManager save;
  save.Initialise(nullptr);
  Umbrella::Instance().InitialiseCoreUmbrella(&save, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(&Umbrella::Instance(), &before);
  ASSERT_NE(before.Core(), nullptr);
  EXPECT_EQ(before.Core()->SaveData(), &save);
}

TEST_F(LocatorFixture, SecondCoreInitialisationKeepsTheFirstButAudioIsReplaced) {
  // Neither manager is initialised, since the test compares addresses and reads no saved values.
  PLCore::SaveData::SaveDataManager first, second;
  Umbrella::Instance().InitialiseCoreUmbrella(&first, nullptr, nullptr, nullptr, nullptr, nullptr);
  PLCore::CoreAccess* core = Umbrella::Instance().Core();
  Umbrella::Instance().InitialiseCoreUmbrella(&second, nullptr, nullptr, nullptr, nullptr, nullptr);
  // A repeated core initialisation is ignored as a whole: both the access object and the save
  // manager behind it are still the first. Audio behaves differently, and the later manager takes
  // over.
  EXPECT_EQ(Umbrella::Instance().Core(), core);
  EXPECT_EQ(Umbrella::Instance().Core()->SaveData(), &first);

  PLAudio::AudioManager a, b;
  Umbrella::Instance().InitialiseAudioUmbrella(&a);
  Umbrella::Instance().InitialiseAudioUmbrella(&b);
  EXPECT_EQ(Umbrella::Instance().Audio()->Manager(), &b);
}

TEST_F(LocatorFixture, CoreAccessWithoutServicesGivesTheDefaults) {
  // The access object is created even when each service is null, so callers can use Core() and get
  // the defaults they pass in.
  Umbrella::Instance().InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  PLCore::CoreAccess& core = *Umbrella::Instance().Core();
  EXPECT_TRUE(core.GetBool("X", true));
  core.SetBool("X", false);
  // With no save store the write of false goes nowhere, so this read returns the passed default
  // again.
  EXPECT_TRUE(core.GetBool("X", true));
  EXPECT_EQ(core.GetInt("N", 4), 4);
  EXPECT_EQ(core.GetString("S", "d"), "d");
  EXPECT_TRUE(core.GetList<int32_t>("L").empty());
  EXPECT_FALSE(core.DeviceGetLanguageCode().has_value());
  EXPECT_EQ(core.GetCanvas(), nullptr);
  EXPECT_FALSE(core.IsAirplaneMode());
  // With no service to ask, the check lets play go on.
  EXPECT_TRUE(core.CheckForConnectionToPlay({}));
  core.ShowPopUpInfo({});  // nothing to show it with: no effect
}

TEST_F(LocatorFixture, LongValuesGoThroughTheSaveStoreAsDecimalText) {
  PLCore::SaveData::SaveDataManager save;
  save.Initialise(nullptr);
  Umbrella::Instance().InitialiseCoreUmbrella(&save, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Plimso takes no store argument; it finds the save manager through the locator, so the
  // initialisation above must come first. The value is stored as the text "-5".
  PLCore::Plimso::SetLong("stats_install_time", -5);
  EXPECT_EQ(save.GetString("stats_install_time"), "-5");
  // The default 7 differs from the stored -5, so a failed parse or a missing key would show.
  EXPECT_EQ(PLCore::Plimso::GetLong("stats_install_time", 7), -5);
}

}  // namespace
