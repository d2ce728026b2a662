// The bank: loading, the change order (memory, store, broadcast), purchases and
// their refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/storage/SettingsStore.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLGameplay::SimpleBank;

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// The world is a member, so it exists before SetUp runs. The bank is created by the first call to
// Instance in a test, which is also when it loads, so the store must be filled and any listener
// for the load attached before that.
class SimpleBankTest : public ::testing::Test {
 protected:
  void SetUp() override { Store().ResetForTests(); }

  // Records every broadcast; attach before the bank exists to see Init's.
  void Listen() {
    // The event belongs to the class and not to a bank object, which is why a listener can be
    // added before there is a bank.
    SimpleBank::MoneyValueChanged.Add([this](int64_t v) { sent.push_back(v); });
  }
  // Works only as the first use of the bank in a test, since the text is read when the bank is
  // created.
  SimpleBank& BankWithStored(const char* text) {
    Store().SetString("Bank", text);
    return *SimpleBank::Instance();
  }

  testing_support::TestWorld world;
  std::vector<int64_t> sent;
};

// Comparing the whole list, not just its last entry, also catches a second broadcast during
// loading.
TEST_F(SimpleBankTest, FirstStartWithAnEmptyStoreAnnouncesZeroOnce) {
  Listen();
  SimpleBank& bank = *SimpleBank::Instance();
  EXPECT_EQ(bank.Money(), 0);
  EXPECT_EQ(sent, std::vector<int64_t>{0});
  EXPECT_FALSE(Store().HasKey("Bank")) << "loading writes nothing";
}

// A text found in the store and the balance it must load as; unreadable or empty text loads as 0.
struct LoadCase {
  const char* stored;
  int64_t money;
};

class SimpleBankLoad : public SimpleBankTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SimpleBankLoad, LoadsTheStoredTextAndAnnouncesIt) {
  Listen();
  SimpleBank& bank = BankWithStored(GetParam().stored);
  EXPECT_EQ(bank.Money(), GetParam().money);
  EXPECT_EQ(sent, std::vector<int64_t>{GetParam().money});
}

INSTANTIATE_TEST_SUITE_P(StoredTexts, SimpleBankLoad,
                         ::testing::Values(LoadCase{"abc", 0}, LoadCase{" 42 ", 42}, LoadCase{"-7", -7},
                                           LoadCase{"", 0}, LoadCase{"1500", 1500}));

// The listener looks at memory and store from inside the broadcast, which is the only moment that
// shows the order: 20 - 50 must already be -30 in both. It is added after the bank was created, so
// the load is not among the values seen.
TEST_F(SimpleBankTest, AddMoneyMayGoNegativeAndStoresBeforeItSends) {
  SimpleBank& bank = BankWithStored("20");
  std::vector<int64_t> seenInStore;
  SimpleBank::MoneyValueChanged.Add([&](int64_t v) {
    EXPECT_EQ(bank.Money(), v);
    seenInStore.push_back(std::stoll(Store().GetString("Bank")));
  });
  bank.AddMoney(-50);
  EXPECT_EQ(bank.Money(), -30);
  EXPECT_EQ(Store().GetString("Bank"), "-30");
  EXPECT_EQ(seenInStore, std::vector<int64_t>{-30});
}

TEST_F(SimpleBankTest, OverrideMoneySetsStoresAndSends) {
  SimpleBank& bank = BankWithStored("100");
  // Attached after loading, so only the override is recorded and not the 100.
  Listen();
  bank.OverrideMoney(-3);
  EXPECT_EQ(bank.Money(), -3);
  EXPECT_EQ(Store().GetString("Bank"), "-3");
  EXPECT_EQ(sent, std::vector<int64_t>{-3});
}

// The one flag is expected from both CanAfford and Purchase, so the two must agree on each cost.
struct PurchaseCase {
  int64_t cost;
  bool succeeds;
  int64_t moneyAfter;
};

class SimpleBankPurchase : public SimpleBankTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(SimpleBankPurchase, SpendsOnlyWhatTheBalanceCovers) {
  SimpleBank& bank = BankWithStored("100");
  Listen();
  EXPECT_EQ(bank.CanAfford(GetParam().cost), GetParam().succeeds);
  EXPECT_EQ(bank.Purchase(GetParam().cost), GetParam().succeeds);
  EXPECT_EQ(bank.Money(), GetParam().moneyAfter);
  EXPECT_EQ(Store().GetString("Bank"), std::to_string(GetParam().moneyAfter));
  if (GetParam().succeeds) {
    EXPECT_EQ(sent, std::vector<int64_t>{GetParam().moneyAfter});
  } else {
    EXPECT_TRUE(sent.empty()) << "a refused purchase sends nothing";
  }
}

// The edge lies at the full balance: 100 out of 100 is allowed and leaves 0, 101 is refused. A
// cost of 0 still succeeds and broadcasts the unchanged 100, and a cost of -5 adds money, giving
// 105.
INSTANTIATE_TEST_SUITE_P(Costs, SimpleBankPurchase,
                         ::testing::Values(PurchaseCase{100, true, 0}, PurchaseCase{101, false, 100},
                                           PurchaseCase{1, true, 99}, PurchaseCase{0, true, 100},
                                           PurchaseCase{-5, true, 105}));

// The store starts without the key, so even writing back an unchanged 0 would show.
TEST_F(SimpleBankTest, ARefusedPurchaseDoesNotTouchTheStore) {
  SimpleBank& bank = *SimpleBank::Instance();
  EXPECT_FALSE(bank.Purchase(1));
  EXPECT_FALSE(Store().HasKey("Bank"));
}

// The first balance is 807 below the upper limit, so adding 10,000 must stop there. From 5 above
// the lower limit, taking 10 stops at that limit. The last purchase subtracts the lowest value,
// whose negation does not fit in 64 bits, so the bank cannot simply add the negated cost.
TEST_F(SimpleBankTest, SumsStopAtTheLimitsInsteadOfWrappingAround) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  SimpleBank& bank = BankWithStored("9223372036854775000");
  bank.AddMoney(10'000);
  EXPECT_EQ(bank.Money(), kMax);
  EXPECT_EQ(Store().GetString("Bank"), "9223372036854775807");
  bank.OverrideMoney(kMin + 5);
  bank.AddMoney(-10);
  EXPECT_EQ(bank.Money(), kMin);
  bank.OverrideMoney(kMax - 1);
  EXPECT_TRUE(bank.Purchase(kMin));
  EXPECT_EQ(bank.Money(), kMax) << "spending a negative cost cannot wrap either";
}

// The first change reaches both listeners and the second only the one left, hence 1, 2, 2. Add
// returns the token that Remove needs.
TEST_F(SimpleBankTest, ListenersRunInTheOrderTheyWereAddedAndCanLeave) {
  SimpleBank& bank = *SimpleBank::Instance();
  std::vector<int> order;
  engine::EventToken first = SimpleBank::MoneyValueChanged.Add([&](int64_t) { order.push_back(1); });
  SimpleBank::MoneyValueChanged.Add([&](int64_t) { order.push_back(2); });
  bank.AddMoney(1);
  SimpleBank::MoneyValueChanged.Remove(first);
  bank.AddMoney(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

// The 5 sent by hand is only announced: the bank created afterwards starts from 0, and reaches 5
// through AddMoney alone.
TEST_F(SimpleBankTest, SendingWithoutListenersIsSilent) {
  SimpleBank::SendMoneyValueChanged(5);
  SimpleBank& bank = *SimpleBank::Instance();
  bank.AddMoney(5);
  EXPECT_EQ(bank.Money(), 5);
}

}  // namespace
