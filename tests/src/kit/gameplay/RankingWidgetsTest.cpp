// Ranking rows: a cell's texts and colours, the list built once, and the
// real-time rows with the extra row of the local player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "src/kit/gameplay/RankedPlayer.hpp"
#include "src/kit/gameplay/Ranking.hpp"
#include "src/kit/gameplay/RankingCell.hpp"
#include "src/kit/gameplay/RankingWidget.hpp"
#include "src/kit/gameplay/RealTimeRankingWidget.hpp"
#include "tests/src/kit/gameplay/KitFixture.hpp"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Text;
using PLGameplay::RankedPlayer;
using PLGameplay::Ranking;
using PLGameplay::RankingCell;

// Each "ref" in the cell's fields names the "id" of a component elsewhere in the tree, so the two
// must be changed together. m_colorWinningPositions is left out and keeps its default, under which
// the rank colours below appear.
constexpr const char* kCell = R"({"name": "Cell", "components": [
    {"type": "UI.Image", "id": "bg"},
    {"type": "PLGameplay.RankingCell", "fields": {"m_renderer": {"ref": "bg"}, "m_name": {"ref": "n"},
     "m_points": {"ref": "p"}, "m_position": {"ref": "r"}, "m_colorLocalPlayerDifferent": true}}],
  "children": [{"name": "Name", "components": [{"type": "UI.Text", "id": "n"}]},
               {"name": "Points", "components": [{"type": "UI.Text", "id": "p"}]},
               {"name": "Rank", "components": [{"type": "UI.Text", "id": "r"}]}]})";

// Both the child and its Text must exist, since neither pointer is checked.
Text& Label(const SceneObject& o, const char* child) { return *o.Find(child)->GetComponent<Text>(); }

class RankingWidgetsTest : public kit_tests::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // Without a ranking object the points set by Player() would mark nothing, and the players
    // would never be sorted.
    Ranking::Instance();
  }
  RankedPlayer* Player(const std::string& name, int32_t points, bool local = false) {
    auto* p = SceneObject::Create(name)->AddComponent<RankedPlayer>();
    p->Init(name, local);
    p->SetPoints(points);
    return p;
  }
};

// `position` counts from 0 and `rank` is the text shown, one higher: position 41 reads "42".
struct CellCase {
  int32_t position;
  bool isPlayer;
  const char* rank;
  Color rankColor;
  Color background;
};

class RankingCellRow : public RankingWidgetsTest, public ::testing::WithParamInterface<CellCase> {};

// The points text of a cell has a leading "$", while the real-time rows further down show the same
// figure without it.
TEST_P(RankingCellRow, ShowsNamePointsAndARankFromOne) {
  SceneObject* cell = Load(kCell);
  cell->GetComponent<RankingCell>()->Init("Zoe", 120, GetParam().position, GetParam().isPlayer);
  EXPECT_EQ(Label(*cell, "Name").text(), "Zoe");
  EXPECT_EQ(Label(*cell, "Points").text(), "$120pts");
  EXPECT_EQ(Label(*cell, "Rank").text(), GetParam().rank);
  EXPECT_TRUE(Label(*cell, "Rank").color() == GetParam().rankColor);
  EXPECT_TRUE(cell->GetComponent<engine::Image>()->color() == GetParam().background);
}

// The rank's colour depends on the position alone: yellow, grey and magenta for the first three,
// black from the fourth on. The background depends on the player alone: grey for the local one,
// black for others. The rows mix both so that neither can stand in for the other.
INSTANTIATE_TEST_SUITE_P(
    Positions, RankingCellRow,
    ::testing::Values(CellCase{0, false, "1", RankingCell::kYellow, Color::Black()},
                      CellCase{1, true, "2", RankingCell::kGrey, RankingCell::kGrey},
                      CellCase{2, false, "3", RankingCell::kMagenta, Color::Black()},
                      CellCase{3, false, "4", Color::Black(), Color::Black()},
                      CellCase{41, true, "42", Color::Black(), RankingCell::kGrey}));

TEST_F(RankingWidgetsTest, ACellWithoutColoursOrPointsLabelWritesWhatItHas) {
  SceneObject* cell = Load(R"({"name": "Cell", "components": [{"type": "UI.Image", "id": "bg"},
      {"type": "PLGameplay.RankingCell", "fields": {"m_renderer": {"ref": "bg"}, "m_name": {"ref": "n"},
       "m_position": {"ref": "r"}, "m_colorWinningPositions": false}}],
    "children": [{"name": "Name", "components": [{"type": "UI.Text", "id": "n"}]},
                 {"name": "Rank", "components": [{"type": "UI.Text", "id": "r"}]}]})");
  engine::LogCapture log;
  // A local player in first place would get both colourings if they were on, so white shows that
  // neither was applied. The missing points label is allowed and logs no error.
  cell->GetComponent<RankingCell>()->Init("Ann", 5, 0, true);
  EXPECT_EQ(Label(*cell, "Rank").text(), "1");
  EXPECT_TRUE(Label(*cell, "Rank").color() == Color::White()) << "rank colours are off";
  EXPECT_TRUE(cell->GetComponent<engine::Image>()->color() == Color::White()) << "local colouring is off";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST_F(RankingWidgetsTest, ACellMissingItsRequiredLabelsLogs) {
  SceneObject* cell = Load(R"({"name": "Cell", "components": [{"type": "PLGameplay.RankingCell"}]})");
  // The capture starts after loading, so it counts only what Init() logs. Two errors are expected,
  // whereas a cell that lacks just its points label logs none.
  engine::LogCapture log;
  cell->GetComponent<RankingCell>()->Init("Ann", 5, 0, true);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << log.Dump();
}

TEST_F(RankingWidgetsTest, TheListIsBuiltOnceInRankOrder) {
  Player("Anna", 10);
  Player("Me", 10, true);
  Player("Carl", 30);
  Step();
  // The model lives outside the world and is only copied from, so it is not counted among the
  // rows. It is held here for the whole test because the widget refers to it.
  std::unique_ptr<SceneObject> model = Template(kCell);
  SceneObject* holder = SceneObject::Create("Ranking List");
  auto* layout = holder->AddComponent<engine::VerticalLayoutGroup>();
  auto* widget = holder->AddComponent<PLGameplay::RankingWidget>();
  // The widget sits on an active object, yet its fields can still be set here because the rows are
  // built in the Step() that follows.
  kit_tests::SetField(*widget, "m_cellModel", engine::Ref<RankingCell>(model->GetComponent<RankingCell>()));
  kit_tests::SetField(*widget, "m_layout", engine::Ref<engine::VerticalLayoutGroup>(layout));
  Step();
  ASSERT_EQ(holder->childCount(), 3u);
  // Carl leads with 30. Me and Anna tie on 10, and the local player goes first.
  const char* expected[][3] = {{"Carl", "$30pts", "1"}, {"Me", "$10pts", "2"}, {"Anna", "$10pts", "3"}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Label(*holder->child(i), "Name").text(), expected[i][0]);
    EXPECT_EQ(Label(*holder->child(i), "Points").text(), expected[i][1]);
    EXPECT_EQ(Label(*holder->child(i), "Rank").text(), expected[i][2]);
  }
  EXPECT_TRUE(holder->child(1)->GetComponent<engine::Image>()->color() == RankingCell::kGrey);
  // With 99 points this player would lead the list, and its arrival does cause a new sort. The
  // widget must still keep its three rows.
  Player("Late", 99);
  Step(2);
  EXPECT_EQ(holder->childCount(), 3u) << "never refreshed";
}

// Real-time rows -------------------------------------------------------------------

class RealTimeRankingTest : public RankingWidgetsTest {
 protected:
  // Three rows and, unless told otherwise, the extra row.
  void MakeWidget(bool colouring = true, bool extraRow = true) {
    // Three rows are wired but only two points labels, so the third row shows a name without
    // points. Leaving out the extra row drops only "m_extraElement"; its object and its three
    // labels stay in the tree, so a test can check that they are not touched.
    std::string json = R"({"name": "Live", "components": [{"type": "PLGameplay.RealTimeRankingWidget", "fields": {
        "m_elements": [{"ref": "row0"}, {"ref": "row1"}, {"ref": "row2"}],
        "m_rankingNames": [{"ref": "n0"}, {"ref": "n1"}, {"ref": "n2"}],
        "m_rankingPoints": [{"ref": "p0"}, {"ref": "p1"}],
        "m_rankingRenderers": [{"ref": "bg0"}, {"ref": "bg1"}, {"ref": "bg2"}],
        "m_colorLocalPlayerDifferent": )" +
                       std::string(colouring ? "true" : "false") + R"(,)" +
                       (extraRow ? R"("m_extraElement": {"ref": "extra"},)" : "") + R"(
        "m_rankingExtraName": {"ref": "xn"}, "m_rankingExtraPoints": {"ref": "xp"}, "m_extraRank": {"ref": "xr"}}}],
      "children": [)" + Row(0) + "," + Row(1) + "," + Row(2) + R"(,
        {"name": "Extra", "id": "extra", "children": [
          {"name": "Name", "components": [{"type": "UI.Text", "id": "xn"}]},
          {"name": "Points", "components": [{"type": "UI.Text", "id": "xp"}]},
          {"name": "Rank", "components": [{"type": "UI.Text", "id": "xr"}]}]}]})";
    // The widget draws while it is loaded, from the ranking as last sorted. Tests therefore create
    // their players and call Step() before this, and can check the rows right after it.
    live = Load(json.c_str());
  }
  // The ids carry the row number (row0, bg0, n0, p0) and must match the refs in MakeWidget().
  static std::string Row(int i) {
    std::string n = std::to_string(i);
    return R"({"name": "Row)" + n + R"(", "id": "row)" + n + R"(", "components": [{"type": "UI.Image", "id": "bg)" + n +
           R"("}], "children": [{"name": "Name", "components": [{"type": "UI.Text", "id": "n)" + n + R"("}]},
             {"name": "Points", "components": [{"type": "UI.Text", "id": "p)" + n + R"("}]}]})";
  }
  SceneObject& RowObject(int i) { return *live->Find("Row" + std::to_string(i)); }
  std::string RowName(int i) { return Label(RowObject(i), "Name").text(); }
  SceneObject& Extra() { return *live->Find("Extra"); }
  // Null until MakeWidget() runs. The scene owns the object, so the helpers above must not be used
  // once it has been destroyed.
  SceneObject* live = nullptr;
};

TEST_F(RealTimeRankingTest, RowsWithoutAPlayerAreHidden) {
  Player("A", 5, true);
  Player("B", 3);
  Step();
  MakeWidget();
  // Two players fill two of the three rows, and the row left over is switched off rather than
  // shown empty.
  EXPECT_TRUE(RowObject(0).activeSelf());
  EXPECT_TRUE(RowObject(1).activeSelf());
  EXPECT_FALSE(RowObject(2).activeSelf());
  EXPECT_EQ(RowName(0), "A");
  EXPECT_EQ(Label(RowObject(1), "Points").text(), "3pts");
  EXPECT_FALSE(Extra().activeSelf()) << "the local player is visible";
}

TEST_F(RealTimeRankingTest, RowsColourTheLocalPlayer) {
  Player("Me", 5, true);
  Player("B", 3);
  Step();
  MakeWidget();
  // The local player gets a black name on yellow, any other player a grey name on black.
  EXPECT_TRUE(Label(RowObject(0), "Name").color() == Color::Black());
  EXPECT_TRUE(Label(RowObject(1), "Name").color() == RankingCell::kGrey);
  EXPECT_TRUE(RowObject(0).GetComponent<engine::Image>()->color() == RankingCell::kYellow);
  EXPECT_TRUE(RowObject(1).GetComponent<engine::Image>()->color() == Color::Black());
}

TEST_F(RealTimeRankingTest, ALocalPlayerBelowTheRowsGetsTheExtraRowWithItsRankFromOne) {
  // P0 to P3 hold 100 down to 97, so Me with 1 point comes fifth, below the three rows. Its index
  // of 4 is shown as "5".
  for (int i = 0; i < 4; ++i) Player("P" + std::to_string(i), 100 - i);
  Player("Me", 1, true);
  Step();
  MakeWidget();
  EXPECT_TRUE(Extra().activeSelf());
  EXPECT_EQ(Label(Extra(), "Name").text(), "Me");
  EXPECT_EQ(Label(Extra(), "Points").text(), "1pts");
  EXPECT_EQ(Label(Extra(), "Rank").text(), "5") << "fifth, numbered like the rows";
}

TEST_F(RealTimeRankingTest, TheExtraRowFollowsTheLocalPlayerOnBroadcasts) {
  for (int i = 0; i < 4; ++i) Player("P" + std::to_string(i), 10 + i);
  RankedPlayer* me = Player("Me", 1, true);
  Step();
  MakeWidget();
  ASSERT_TRUE(Extra().activeSelf());
  // Me rises from 1 to 101, above P3's 13. The re-sort in the next frame broadcasts, and the
  // widget redraws: Me moves to the first row and the extra row is no longer needed.
  me->AddPoints(100);
  Step();
  EXPECT_FALSE(Extra().activeSelf());
  EXPECT_EQ(RowName(0), "Me");
}

TEST_F(RealTimeRankingTest, WithoutColouringAVisibleLocalPlayerIsStillRecognised) {
  Player("Me", 5, true);
  Player("B", 3);
  Step();
  MakeWidget(/*colouring=*/false);
  // Finding the local player among the rows must not depend on the colouring flag. Otherwise the
  // extra row would appear here for a player who is already visible.
  EXPECT_FALSE(Extra().activeSelf());
  EXPECT_TRUE(RowObject(0).GetComponent<engine::Image>()->color() == Color::White()) << "not coloured";
}

TEST_F(RealTimeRankingTest, WithoutALocalPlayerTheExtraRowIsHidden) {
  // Five players leave two below the rows, but neither is local, so there is nobody to show in the
  // extra row.
  for (int i = 0; i < 5; ++i) Player("P" + std::to_string(i), i);
  Step();
  MakeWidget();
  EXPECT_FALSE(Extra().activeSelf());
}

TEST_F(RealTimeRankingTest, WithoutAnExtraRowOnlyTheRowsAreDrawn) {
  for (int i = 0; i < 4; ++i) Player("P" + std::to_string(i), 100 - i);
  Player("Me", 1, true);
  Step();
  MakeWidget(true, /*extraRow=*/false);
  // Here an active object is the right result: the widget has no reference to it, so it neither
  // hides it nor fills its labels, although Me ranks below the rows.
  EXPECT_TRUE(Extra().activeSelf()) << "untouched";
  EXPECT_EQ(Label(Extra(), "Name").text(), "");
}

TEST_F(RealTimeRankingTest, ADestroyedPlayerStaysOnTheRowsUntilTheNextReSort) {
  RankedPlayer* a = Player("A", 5);
  RankedPlayer* b = Player("B", 3);
  Step();
  MakeWidget();
  // Destroying a player takes it off the list without a broadcast, so the row keeps the text it
  // was last given. The points added to B cause the next sort and with it the redraw, which moves
  // B up and hides the second row.
  W().Destroy(a->sceneObject());
  Step();
  EXPECT_EQ(RowName(0), "A") << "no broadcast, so no redraw";
  b->AddPoints(1);
  Step();
  EXPECT_EQ(RowName(0), "B");
  EXPECT_FALSE(RowObject(1).activeSelf());
}

TEST_F(RealTimeRankingTest, ADestroyedWidgetStopsListening) {
  MakeWidget();
  W().Destroy(live);
  Step();
  // This fixture adds no listener of its own, so any left over would be the widget's.
  EXPECT_FALSE(Ranking::RankingChanged.HasListeners());
  // A new player forces one more broadcast, which would reach the destroyed widget if it were
  // still subscribed.
  Player("A", 1);
  Step();
}

}  // namespace
