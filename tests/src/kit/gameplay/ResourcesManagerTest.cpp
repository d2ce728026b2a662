// Named resources: registration from the store, the change order, purchases, and
// refusal of ids that were never registered.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "src/kit/gameplay/ResourcesManager.hpp"
#include "tests/src/kit/gameplay/KitFixture.hpp"

namespace {

using kit_tests::Store;
using PLGameplay::ResourcesManager;
using Broadcast = std::pair<std::string, int64_t>;

// Drives the resources manager through its singleton and checks three views of an amount against
// one another: the value in memory, the text kept under "Resource_" plus the id, and the
// broadcasts collected in `sent`. The recorder is attached in SetUp, before a test body registers
// anything, so the broadcast made by a registration is recorded too. Tests that need a stored
// amount write it before registering the id, because registration is the moment the text is read.
class ResourcesManagerTest : public kit_tests::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The lambda captures `this`, so the event must not fire into it after the test object is
    // gone.
    ResourcesManager::ResourceValueChanged.Add(
        [this](const std::string& id, int64_t v) { sent.emplace_back(id, v); });
  }
  ResourcesManager& Manager() { return *ResourcesManager::Instance(); }
  std::vector<Broadcast> sent;
};

TEST_F(ResourcesManagerTest, RegisteringOnAnEmptyStoreAnnouncesZeroAndStoresNothing) {
  Manager().RegisterResource("gems");
  EXPECT_EQ(Manager().GetResource("gems"), 0);
  EXPECT_EQ(sent, (std::vector<Broadcast>{{"gems", 0}}));
  // Loading a missing amount yields 0 without writing it back, so the key stays absent until the
  // amount changes.
  EXPECT_FALSE(Store().HasKey("Resource_gems"));
}

TEST_F(ResourcesManagerTest, RegisteringLoadsTheStoredText) {
  // Blanks around the number are accepted, so " 12 " loads as 12.
  Store().SetString("Resource_gems", " 12 ");
  Store().SetString("Resource_wood", "lots");
  Manager().RegisterResource("gems");
  Manager().RegisterResource("wood");
  EXPECT_EQ(Manager().GetResource("gems"), 12);
  EXPECT_EQ(Manager().GetResource("wood"), 0) << "unreadable text loads as 0";
}

TEST_F(ResourcesManagerTest, AddingStoresTextThenBroadcasts) {
  Manager().RegisterResource("gems");
  std::vector<std::string> storedWhenSent;
  // Reads the store from inside the broadcast to pin the order: the text is written first, then
  // listeners run. With the order reversed, the second entry would be "5" instead of "10". It is
  // added after registration and so misses the initial 0.
  ResourcesManager::ResourceValueChanged.Add(
      [&](const std::string&, int64_t) { storedWhenSent.push_back(Store().GetString("Resource_gems")); });
  Manager().Add("gems", 5);
  Manager().Add("gems", 5);
  EXPECT_EQ(sent, (std::vector<Broadcast>{{"gems", 0}, {"gems", 5}, {"gems", 10}}));
  EXPECT_EQ(storedWhenSent, (std::vector<std::string>{"5", "10"}));
  EXPECT_EQ(Store().GetString("Resource_gems"), "10");
}

TEST_F(ResourcesManagerTest, PurchaseOfTheWholeAmountLeavesZeroThenRefuses) {
  Store().SetString("Resource_gems", "10");
  Manager().RegisterResource("gems");
  // Drops the broadcast made by registration, so that the purchase is the one entry left to
  // compare.
  sent.clear();
  EXPECT_TRUE(Manager().CanAfford("gems", 10));
  // The boundary case: 10 out of 10 is affordable and leaves 0, after which even 1 is refused.
  EXPECT_TRUE(Manager().Purchase("gems", 10));
  EXPECT_EQ(Manager().GetResource("gems"), 0);
  EXPECT_FALSE(Manager().CanAfford("gems", 1));
  EXPECT_FALSE(Manager().Purchase("gems", 1));
  EXPECT_EQ(sent, (std::vector<Broadcast>{{"gems", 0}})) << "the refused purchase sends nothing";
  EXPECT_EQ(Store().GetString("Resource_gems"), "0");
}

TEST_F(ResourcesManagerTest, OverridingStoresNegativeText) {
  Manager().RegisterResource("gems");
  // An override is not clamped at zero; -3 is kept in memory, stored and broadcast alike.
  Manager().OverrideValue("gems", -3);
  EXPECT_EQ(Store().GetString("Resource_gems"), "-3");
  EXPECT_EQ(sent.back(), (Broadcast{"gems", -3}));
  EXPECT_EQ(Manager().GetResource("gems"), -3);
}

TEST_F(ResourcesManagerTest, ResourcesAreIndependent) {
  Manager().RegisterResource("gems");
  Manager().RegisterResource("wood");
  Manager().Add("wood", 4);
  EXPECT_EQ(Manager().GetResource("gems"), 0);
  EXPECT_EQ(Manager().GetResource("wood"), 4);
  EXPECT_FALSE(Store().HasKey("Resource_gems"));
}

TEST_F(ResourcesManagerTest, AnIdNeverRegisteredIsRefusedWithAnErrorAndTouchesNothing) {
  engine::LogCapture log;
  ResourcesManager& m = Manager();
  EXPECT_EQ(m.GetResource("gold"), 0);
  m.Add("gold", 5);
  m.OverrideValue("gold", 7);
  // The price is 0, which a balance of 0 would cover, so the refusal can come only from the
  // unknown id.
  EXPECT_FALSE(m.Purchase("gold", 0));
  EXPECT_FALSE(m.CanAfford("gold", 0));
  EXPECT_FALSE(m.IsRegistered("gold"));
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(Store().HasKey("Resource_gold"));
  // The six calls above log five errors between them.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 5) << log.Dump();
  EXPECT_TRUE(log.Contains("Add: resource \"gold\" is not registered")) << log.Dump();
}

TEST_F(ResourcesManagerTest, ASecondRegistrationKeepsTheAmountInMemory) {
  Manager().RegisterResource("gems");
  Manager().Add("gems", 3);
  // Changes the stored text behind the manager's back. If the second registration loaded again,
  // the amount would become 99 instead of staying 3.
  Store().SetString("Resource_gems", "99");
  engine::LogCapture log;
  Manager().RegisterResource("gems");
  EXPECT_EQ(Manager().GetResource("gems"), 3);
  // One broadcast of 0 from the first registration and one of 3 from Add; the repeated
  // registration sends none.
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
}

TEST_F(ResourcesManagerTest, AmountsSurviveARestart) {
  Manager().RegisterResource("gems");
  Manager().Add("gems", 42);
  // Manager() asks for the instance on each call, so no reference from before the reboot is used
  // afterwards. The id has to be registered again for its stored amount to be loaded.
  Reboot();
  Manager().RegisterResource("gems");
  EXPECT_EQ(Manager().GetResource("gems"), 42);
}

}  // namespace
