// The ranking: rank order, one re-sort and broadcast per frame with changes, and
// the list's membership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/StaticState.hpp"
#include "src/framework/core/format/Culture.hpp"
#include "src/kit/gameplay/RankedPlayer.hpp"
#include "src/kit/gameplay/Ranking.hpp"
#include "tests/src/kit/gameplay/KitFixture.hpp"

namespace {

using PLGameplay::RankedPlayer;
using PLGameplay::Ranking;

class RankingTest : public kit_tests::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The ranking object must exist before players are made, because changes without one are
    // ignored. The listener then counts every broadcast of the test.
    Ranking::Instance();
    Ranking::RankingChanged.Add([this] { ++broadcasts; });
  }
  // Creating a player and setting its points both happen before the next Step(), so several
  // players still cost one sort and one broadcast.
  RankedPlayer* Player(const std::string& name, int32_t points, bool local = false) {
    auto* p = engine::SceneObject::Create(name)->AddComponent<RankedPlayer>();
    p->Init(name, local);
    p->SetPoints(points);
    return p;
  }
  // Reads the shared list as it stands and never sorts it, so a test can see the old order before
  // a Step(). Names are read live from the players.
  static std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (const RankedPlayer* p : Ranking::RankedPlayers()) names.push_back(p->Name());
    return names;
  }
  int broadcasts = 0;
};

TEST_F(RankingTest, PointsThenTheLocalPlayerThenNames) {
  // A and B tie on 10 points. By name alone B would come first, so A's place above it comes from
  // being the local player.
  Player("A", 10, true);
  RankedPlayer* b = Player("B", 10);
  Player("C", 12);
  Step();
  EXPECT_EQ(Order(), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(broadcasts, 1);

  // 10 + 3 + 2 = 15 lifts B above C's 12, in two changes within one frame.
  b->AddPoints(3);
  b->AddPoints(2);
  EXPECT_EQ(Order(), (std::vector<std::string>{"C", "A", "B"})) << "not before the end of the frame";
  Step();
  EXPECT_EQ(Order(), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(broadcasts, 2) << "one re-sort and one broadcast for the frame";
  Step(3);
  EXPECT_EQ(broadcasts, 2) << "nothing in frames without changes";
}

// `expected` is the exact result for (x, y): -1 puts x above y, 1 below it, and 0 means neither
// goes first.
struct CompareCase {
  const char* name;
  int32_t xPoints;
  bool xLocal;
  const char* xName;
  int32_t yPoints;
  bool yLocal;
  const char* yName;
  int expected;
};

class RankingCompare : public RankingTest, public ::testing::WithParamInterface<CompareCase> {};

// The sort needs a consistent order, so swapping the arguments must flip the sign and a player
// compared with itself must give 0.
TEST_P(RankingCompare, OrdersBothWaysConsistently) {
  const CompareCase& c = GetParam();
  RankedPlayer* x = Player(c.xName, c.xPoints, c.xLocal);
  RankedPlayer* y = Player(c.yName, c.yPoints, c.yLocal);
  EXPECT_EQ(Ranking::Compare(x, y), c.expected);
  EXPECT_EQ(Ranking::Compare(y, x), -c.expected);
  EXPECT_EQ(Ranking::Compare(x, x), 0);
}

// Points decide first, so 12 beats a local player's 10. The local player decides next, and last
// the name in descending order, where "Annabel" goes above "Anna" because the longer text sorts
// after its prefix.
INSTANTIATE_TEST_SUITE_P(
    Pairs, RankingCompare,
    ::testing::Values(CompareCase{"MorePointsFirst", 12, false, "A", 10, true, "B", -1},
                      CompareCase{"FewerPointsAfter", 3, true, "A", 4, false, "B", 1},
                      CompareCase{"LocalWinsTies", 10, true, "Anna", 10, false, "Zoe", -1},
                      CompareCase{"NamesDescend", 10, false, "Zoe", 10, false, "Anna", -1},
                      CompareCase{"NamesDescendAfterPrefix", 10, false, "Annabel", 10, false, "Anna", -1},
                      CompareCase{"TwoLocalPlayersByName", 5, true, "Zoe", 5, true, "Anna", -1},
                      CompareCase{"EqualNames", 5, false, "Sam", 5, false, "Sam", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankingTest, EqualPointsRankZoeAboveAnna) {
  Player("Anna", 10);
  Player("Zoe", 10);
  Step();
  EXPECT_EQ(Order(), (std::vector<std::string>{"Zoe", "Anna"}));
}

TEST_F(RankingTest, TheCulturesTextOrderDecidesBetweenNames) {
  // Orders by length: the longer name sorts after, so it ranks higher among equal points.
  struct LongerLast : std::collate<char> {
    int do_compare(const char* a1, const char* a2, const char* b1, const char* b2) const override {
      // Only texts of equal length reach the normal comparison. "Annabel" has 7 characters and
      // "Zoe" 3, so Annabel sorts after and ranks above, the reverse of the usual order.
      if (a2 - a1 != b2 - b1) return a2 - a1 < b2 - b1 ? -1 : 1;
      return std::collate<char>::do_compare(a1, a2, b1, b2);
    }
  };
  PLCore::Format::Culture c = PLCore::Format::Culture::English();
  // The locale takes ownership of the facet and deletes it, so the bare `new` needs no matching
  // delete.
  c.collation = std::locale(std::locale::classic(), new LongerLast);
  PLCore::Format::SetCurrentCulture(c);
  Player("Zoe", 10);
  Player("Annabel", 10);
  Step();
  EXPECT_EQ(Order(), (std::vector<std::string>{"Annabel", "Zoe"}));
}

TEST_F(RankingTest, DestroyingAPlayerRemovesItWithoutAReSort) {
  RankedPlayer* a = Player("A", 1);
  Player("B", 2);
  Step();
  // The count stays at the 1 of the first frame: leaving the list neither marks the ranking nor
  // tells listeners.
  W().Destroy(a->sceneObject());
  Step();
  EXPECT_EQ(Order(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(broadcasts, 1);
}

TEST_F(RankingTest, NameChangesAndResetsShowOnlyAfterTheNextMarkedFrame) {
  RankedPlayer* a = Player("A", 5);
  RankedPlayer* b = Player("B", 3);
  Step();
  // Neither Reset() nor ChangeName() marks the ranking, so the order stays although the new name
  // can already be read. AddPoints(0) does mark it, even with the total unchanged, and the next
  // frame sorts by the current values.
  a->Reset();
  b->ChangeName("Bea");
  Step();
  EXPECT_EQ(broadcasts, 1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"A", "Bea"})) << "still the old order";
  b->AddPoints(0);
  Step();
  EXPECT_EQ(Order(), (std::vector<std::string>{"Bea", "A"}));
}

TEST_F(RankingTest, RegisteringTwiceKeepsOneEntryAndDeregisteringAStrangerDoesNothing) {
  RankedPlayer* a = Player("A", 1);
  // The player is already in the list from its creation, so this is the second registration.
  // Removing null, or a player that has already left, must change nothing.
  Ranking::RegisterElement(a);
  Ranking::DeregisterElement(nullptr);
  EXPECT_EQ(Ranking::RankedPlayers().size(), 1u);
  Ranking::DeregisterElement(a);
  Ranking::DeregisterElement(a);
  EXPECT_TRUE(Ranking::RankedPlayers().empty());
}

TEST_F(RankingTest, TheListOutlivesTheRankingObjectAndClearEmptiesItQuietly) {
  Player("A", 1);
  Player("B", 2);
  Step();
  // The list does not belong to the ranking object, so both players remain after it is destroyed.
  // Clear() works without that object and sends no broadcast, which leaves the count at 1.
  W().Destroy(Ranking::Instance()->sceneObject());
  Step();
  EXPECT_EQ(Ranking::RankedPlayers().size(), 2u);
  Ranking::Clear();
  EXPECT_TRUE(Ranking::RankedPlayers().empty());
  EXPECT_EQ(broadcasts, 1);
}

TEST_F(RankingTest, ListenersThatChangePointsDuringTheBroadcastGetTheNextFrame) {
  RankedPlayer* a = Player("A", 1);
  Player("B", 2);
  bool once = true;
  Ranking::RankingChanged.Add([&] {
    // The guard stops the chain: without it each broadcast would mark another frame. The first
    // frame sorts B (2) above A (1), the listener raises A to 6, and the second frame sorts A
    // first and broadcasts again.
    if (once) a->AddPoints(5);
    once = false;
  });
  Step();
  Step();
  EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(broadcasts, 2);
}

// Unlike RankingTest, this fixture creates no ranking object in its set-up.
class RankingWithoutObjectTest : public kit_tests::KitTest {};

TEST_F(RankingWithoutObjectTest, ChangesWithoutARankingObjectAreIgnoredAndCreateNone) {
  auto* p = engine::SceneObject::Create("P")->AddComponent<RankedPlayer>();
  p->AddPoints(3);
  Step();
  // A points change must not bring a ranking into being, neither registered nor in the scene. The
  // player still enters the shared list by itself.
  EXPECT_EQ(Ranking::RegisteredInstance(), nullptr);
  EXPECT_EQ(W().FindFirstObjectOfType<Ranking>(), nullptr);
  EXPECT_EQ(Ranking::RankedPlayers().size(), 1u);
}

TEST_F(RankingWithoutObjectTest, ARankingInTheSceneNotYetAwakeIsMarkedToo) {
  engine::SceneObject* holder = engine::SceneObject::Create("Ranking");
  holder->SetActive(false);
  auto* ranking = holder->AddComponent<Ranking>();
  holder->SetActive(true);
  // Activating the ranking does not mark it. Creating a player is enough to do so, before any
  // points are set and before any frame runs.
  EXPECT_FALSE(ranking->NeedsSort());
  engine::SceneObject::Create("P")->AddComponent<RankedPlayer>();
  EXPECT_TRUE(ranking->NeedsSort());
}

}  // namespace
