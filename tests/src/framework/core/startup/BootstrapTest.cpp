// Start-up order, the locator before and after start-up, pause/resume/quit order
// and the one-time permission request.
#include <gtest/gtest.h>

#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/platform/PlatformServices.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/core/base/CoreEvents.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/framework/core/startup/Bootstrap.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

// Shared by the probes and the tests. The static is built on first use and lives until the program
// ends, so entries would carry over between tests if the fixture did not clear it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Notes, when it wakes, which services the locator already offers.
class ServiceProbe : public engine::Behaviour {
  ENGINE_OBJECT(ServiceProbe, engine::Behaviour)
 public:
  std::string m_label;
  void Reflect(engine::ReflectVisitor& v) override {
    Super::Reflect(v);
    v.Field("m_label", m_label);
  }
  void Awake() override {
    // The label is a reflected field, so each probe in a scene can have its own. A probe labelled
    // "second" writes "second:services" only if all three services are there when it wakes; a
    // single absent one gives "second:missing".
    auto& u = PLCore::Umbrella::Instance();
    Journal().push_back(m_label + (u.Core() && u.Audio() && u.Haptics() ? ":services" : ":missing"));
  }
};
ENGINE_REGISTER(ServiceProbe, "Tests.ServiceProbe")

struct StartupFixture : ::testing::Test {
  // Stored settings and the journal outlive a single test. Without the resets, a boot count or
  // permission flag left by an earlier test would change the results, such as the expected
  // BootCount of 1.
  StartupFixture() {
    engine::SettingsStore::Instance().ResetForTests();
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
    Journal().clear();
  }
  ~StartupFixture() override { engine::Resources::Clear(); }
  engine::Scene* Load() { return engine::SceneManager::LoadSceneNow("Startup"); }
  testing_support::TestWorld tw;
};

TEST_F(StartupFixture, ServicesExistBeforeTheListedObjectsWakeInListOrder) {
  // Shows that the locator starts out empty, so the services found later come from loading the
  // scene.
  EXPECT_EQ(PLCore::Umbrella::Instance().Core(), nullptr);
  ASSERT_NE(Load(), nullptr);
  // The list order puts "second" before "first", so the labels prove that waking follows the list
  // and not the names.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"second:services", "first:services"}));
  auto& u = PLCore::Umbrella::Instance();
  ASSERT_NE(u.Core(), nullptr);
  EXPECT_NE(u.Core()->SaveData(), nullptr);
  EXPECT_NE(u.Core()->GetUseStats(), nullptr);
  EXPECT_EQ(u.Core()->GetUseStats()->BootCount(), 1);
  EXPECT_NE(tw->FindObject("AppDelegateLoudspeaker"), nullptr);
  EXPECT_NE(tw->FindObject("Haptics"), nullptr);
  EXPECT_NE(tw->FindObject("DeviceSettingsManager"), nullptr);
}

TEST_F(StartupFixture, ASecondStartUpObjectRemovesItself) {
  ASSERT_NE(Load(), nullptr);
  PLCore::Bootstrap* first = PLCore::Bootstrap::Instance();
  ASSERT_NE(engine::SceneManager::LoadSceneNow("Startup", engine::LoadSceneMode::Additive), nullptr);
  // The extra object is looked for after a frame, since destruction takes effect when the frame
  // ends.
  tw.Step();
  EXPECT_EQ(PLCore::Bootstrap::Instance(), first);
  EXPECT_EQ(tw->FindObjectsOfType<PLCore::Bootstrap>().size(), 1u);
}

TEST_F(StartupFixture, PauseResumeAndQuitRunTheirStepsInOrder) {
  ASSERT_NE(Load(), nullptr);
  using PLCore::Events::CoreEvents;
  std::vector<std::string> order;
  CoreEvents::highPriorityPause.Add([&](bool p) { order.push_back(p ? "high pause" : "high resume"); });
  CoreEvents::lowPriorityPause.Add([&](bool p) { order.push_back(p ? "low pause" : "low resume"); });
  CoreEvents::highPriorityQuit.Add([&] { order.push_back("high quit"); });
  CoreEvents::lowPriorityQuit.Add([&] { order.push_back("low quit"); });
  tw->SendApplicationPause(true);
  // Checked before the quit is sent, so the stored key can only come from the pause or something
  // earlier.
  EXPECT_TRUE(engine::SettingsStore::Instance().HasKey("BUCKET_USE_STATS")) << "the save store wrote on pause";
  tw->SendApplicationPause(false);
  tw->SendApplicationQuit();
  // High priority runs before low priority on resume too; the order is not reversed.
  EXPECT_EQ(order, (std::vector<std::string>{"high pause", "low pause", "high resume", "low resume", "high quit",
                                             "low quit"}));
}

TEST_F(StartupFixture, StoragePermissionIsAskedOnceOnly) {
  ASSERT_NE(Load(), nullptr);
  // Drops calls recorded while the scene loaded, so the count covers the following frame only.
  engine::platform::ClearRecordedPlatformCalls();
  tw.Step();
  auto requests = [] {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; its bool result adds 0 or 1.
    for (const auto& c : engine::platform::RecordedPlatformCalls()) n += c.rfind("RequestUserPermission", 0) == 0;
    return n;
  };
  EXPECT_EQ(requests(), 1);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("permissions_asked"), 1);
}

TEST_F(StartupFixture, AStoredPermissionsFlagSkipsTheRequest) {
  // Must be set before the scene loads, so that start-up already finds it.
  engine::SettingsStore::Instance().SetInt("permissions_asked", 1);
  ASSERT_NE(Load(), nullptr);
  engine::platform::ClearRecordedPlatformCalls();
  tw.Step();
  for (const auto& c : engine::platform::RecordedPlatformCalls())
    EXPECT_NE(c.rfind("RequestUserPermission", 0), 0u) << c;
}

}  // namespace
