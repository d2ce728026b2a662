// Animated counters: the coin and resource counters' integer steps and the
// experience bar's glide, driven frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "src/framework/core/format/Culture.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/kit/gameplay/CoinWidget.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"
#include "src/kit/gameplay/ExperienceWidget.hpp"
#include "src/kit/gameplay/ResourcesManager.hpp"
#include "src/kit/gameplay/ResourcesWidget.hpp"
#include "tests/src/kit/gameplay/KitFixture.hpp"

namespace {

using kit_tests::Store;
using PLGameplay::CoinWidget;
using PLGameplay::ExperienceManager;
using PLGameplay::ResourcesManager;
using PLGameplay::SimpleBank;

using Texts = std::vector<std::string>;

// Counting 0 -> 100 by a quarter of the distance per step.
const Texts kUpTo100 = {"25", "43", "57", "67", "75", "81", "85", "88", "91",
                        "93", "94", "95", "96", "97", "98", "99", "100"};

// Builds counters from content descriptions and records what their labels show. A change of the
// bank or of a resource is broadcast, the counter takes it as a new target, and its routine moves
// the label a step at a time while the test advances frames. Each step is the whole-number
// quotient of the remaining distance and the divisor, but at least 1.
class CountersTest : public kit_tests::KitTest {
 protected:
  // Prefix and suffix are pasted into the JSON as they are, so they must not contain quotes or
  // backslashes. The speed is the divisor of each step: 4 moves a quarter of the remaining
  // distance.
  engine::Text& CoinLabel(const char* prefix = "", const char* suffix = "", int speed = 4) {
    std::string json = R"({"name": "Coins", "components": [{"type": "UI.Text", "id": "label"},
        {"type": "PLGameplay.CoinWidget", "fields": {"m_currentMoney": {"ref": "label"},
         "m_currencyPrefix": ")" + std::string(prefix) + R"(", "m_currencySuffix": ")" + suffix +
                       R"(", "m_valueInterpSpeed": )" + std::to_string(speed) + "}}]}";
    // Loading also wakes the counter, so the label already shows the current balance when it is
    // returned.
    return *Load(json.c_str())->GetComponent<engine::Text>();
  }
  // The same arrangement for a resource, with a fixed prefix "x". Register the resource first, or
  // the counter shows 0 and logs a message.
  engine::Text& ResourceLabel(const char* resource, int speed) {
    std::string json = R"({"name": "Gems", "components": [{"type": "UI.Text", "id": "label"},
        {"type": "PLGameplay.ResourcesWidget", "fields": {"m_currentValue": {"ref": "label"},
         "m_resource": ")" + std::string(resource) + R"(", "m_resourcePrefix": "x",
         "m_valueInterpSpeed": )" + std::to_string(speed) + "}}]}";
    return *Load(json.c_str())->GetComponent<engine::Text>();
  }
  // Every new text the label shows over the next frames.
  Texts Watch(const engine::Text& label, int frames) {
    Texts seen;
    // The text shown at the start is not recorded, so an empty result means that nothing changed.
    std::string last = label.text();
    for (int i = 0; i < frames; ++i) {
      Step();
      if (label.text() != last) seen.push_back(last = label.text());
    }
    return seen;
  }
  // The frame (counted from 1) in which the label changed for the last time.
  int FramesToSettle(const engine::Text& label, int frames) {
    // Stays 0 if the label never changes. All the frames are run even after the count ends, so the
    // limit must leave room for the whole count.
    int last = 0;
    std::string shown = label.text();
    for (int i = 1; i <= frames; ++i) {
      Step();
      if (label.text() != shown) {
        shown = label.text();
        last = i;
      }
    }
    return last;
  }
  SimpleBank& Bank() { return *SimpleBank::Instance(); }
};

// The text is checked before any frame has run, so the balance must be shown during waking.
TEST_F(CountersTest, ACoinCounterShowsTheBalanceAtOnceWhenCreated) {
  Store().SetString("Bank", "1500");
  engine::Text& label = CoinLabel("$", " coins");
  EXPECT_EQ(label.text(), "$1,500 coins");
  EXPECT_TRUE(Watch(label, 30).empty()) << "no counting";
}

TEST_F(CountersTest, ACoinCounterUsesTheCulturesGroupSeparator) {
  // Set before the counter is built, because the text is formatted as the counter wakes.
  PLCore::Format::SetCurrentCulture(PLCore::Format::Culture::German());
  Store().SetString("Bank", "1234567");
  EXPECT_EQ(CoinLabel().text(), "1.234.567");
}

// One count: the balance at the start, the new balance, and every text the label must show on the
// way, the starting one left out.
struct CountCase {
  const char* name;
  int64_t from;
  int64_t to;
  Texts shown;
};

// Runs each count on a fresh coin counter with the default divisor of 4.
class CoinCount : public CountersTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CoinCount, StepsAQuarterOfTheDistanceAtLeastOne) {
  Store().SetString("Bank", std::to_string(GetParam().from).c_str());
  engine::Text& label = CoinLabel();
  Bank().OverrideMoney(GetParam().to);
  EXPECT_EQ(label.text(), std::to_string(GetParam().from)) << "a count starts from the previous balance";
  // 80 frames cover the longest case, whose 30 steps take 60 frames at one step every second
  // frame.
  Texts seen = Watch(label, 80);
  EXPECT_EQ(seen, GetParam().shown);
}

// Division drops the remainder: from 0 to 100 the steps are 100/4 = 25, then 75/4 = 18, giving 43,
// then 57/4 = 14, giving 57. Below a distance of 4 the quotient is 0 and the minimum of 1 takes
// over, so 10 to 13 goes one by one. Falling counts mirror this and pass through zero. The
// function at the end uses the case name as the test name.
INSTANTIATE_TEST_SUITE_P(
    Counts, CoinCount,
    ::testing::Values(CountCase{"UpTo100", 0, 100, kUpTo100},
                      CountCase{"DownTo0", 100, 0, {"75", "57", "43", "33", "25", "19", "15", "12", "9",
                                                     "7", "6", "5", "4", "3", "2", "1", "0"}},
                      CountCase{"GainOfThree", 10, 13, {"11", "12", "13"}},
                      CountCase{"IntoTheNegative", 2, -2, {"1", "0", "-1", "-2"}},
                      CountCase{"Thousands", 0, 4000, {"1,000", "1,750", "2,312", "2,734", "3,050", "3,287",
                                                        "3,465", "3,598", "3,698", "3,773", "3,829", "3,871",
                                                        "3,903", "3,927", "3,945", "3,958", "3,968", "3,976",
                                                        "3,982", "3,986", "3,989", "3,991", "3,993", "3,994",
                                                        "3,995", "3,996", "3,997", "3,998", "3,999", "4,000"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountersTest, OneStepEveryPauseFromTheMomentOfTheChange) {
  engine::Text& label = CoinLabel();
  Bank().AddMoney(100);
  // 17 steps, 0.03 s apart: with 60 frames a second every second frame moves.
  Step(31);
  // Step n falls in frame 2n, so after 31 frames 15 of the 17 steps are done and the label stands
  // at 98. Three more frames reach frame 34 and the last step.
  EXPECT_NE(label.text(), "100");
  Step(3);
  EXPECT_EQ(label.text(), "100");
}

// Two steps in 4 frames bring the label to 43 when the target becomes 200. The count then jumps to
// the old target of 100, and its first step is a quarter of the new distance: 100 + 25 = 125.
TEST_F(CountersTest, AQuickSecondChangeRestartsFromThePreviousTarget) {
  engine::Text& label = CoinLabel();
  Bank().AddMoney(100);
  Step(4);
  ASSERT_EQ(label.text(), "43");
  Bank().AddMoney(100);
  EXPECT_EQ(label.text(), "100") << "restarts from 100, not from the 43 on screen";
  Texts seen = Watch(label, 80);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "125");
  EXPECT_EQ(seen.back(), "200");
}

TEST_F(CountersTest, AnUnchangedTargetKeepsTheCountGoing) {
  engine::Text& label = CoinLabel();
  Bank().AddMoney(100);
  Step(4);
  CoinWidget* widget = label.sceneObject()->GetComponent<CoinWidget>();
  // The target is already 100, so this call must change nothing. A restart would jump to the
  // previous target and show 100 instead of 43.
  widget->SetValue(100, true);
  EXPECT_EQ(label.text(), "43");
  // Without animation the value shows at once, and the count towards 100 must end too, or the
  // label would move away from 7 in the next frames.
  widget->SetValue(7, false);
  EXPECT_EQ(label.text(), "7");
  EXPECT_TRUE(Watch(label, 10).empty()) << "a value set without animation ends the count";
}

// A divisor of 0 must never reach the division; the counter covers the whole distance in one step
// instead.
TEST_F(CountersTest, ADivisorBelowOneShowsAGainInOneStep) {
  engine::Text& label = CoinLabel("", "", 0);
  Bank().AddMoney(100);
  EXPECT_EQ(Watch(label, 10), Texts{"100"});
}

TEST_F(CountersTest, ADestroyedCounterStopsListening) {
  engine::Text& label = CoinLabel();
  W().Destroy(label.sceneObject());
  // The frame lets the destruction take effect before the listeners are checked. The label must
  // not be used after this point.
  Step();
  // The counter was the only listener in this test, so none may be left. The change that follows
  // would otherwise call into a destroyed object.
  EXPECT_FALSE(SimpleBank::MoneyValueChanged.HasListeners());
  Bank().AddMoney(5);
}

// Hiding the object halts the count at 43, and showing it again must resume it, since no new
// balance arrives to start it.
TEST_F(CountersTest, ACounterHiddenAndShownAgainFinishesItsCount) {
  engine::Text& label = CoinLabel();
  Bank().AddMoney(100);
  Step(4);
  label.sceneObject()->SetActive(false);
  Step(10);
  EXPECT_EQ(label.text(), "43");
  label.sceneObject()->SetActive(true);
  EXPECT_EQ(Watch(label, 80).back(), "100");
}

// Switching a counter off and on must not add a second counting routine: each
// count takes as many frames as on a counter never switched.
TEST_F(CountersTest, ACounterSwitchedOffAndOnCountsAtTheSamePace) {
  ResourcesManager::Instance()->RegisterResource("gems");
  // Makers and gains are kept as functions because each round needs a new counter and its own
  // change.
  struct Kind {
    const char* name;
    std::function<engine::Text&()> make;
    std::function<void()> gain;
  };
  const Kind kinds[] = {
      {"coins", [&]() -> engine::Text& { return CoinLabel(); }, [&] { Bank().AddMoney(100); }},
      {"gems", [&]() -> engine::Text& { return ResourceLabel("gems", 4); },
       [] { ResourcesManager::Instance()->Add("gems", 100); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    std::vector<int> frames;
    // 0 is the undisturbed count that the others are compared with.
    for (int switches : {0, 1, 3}) {
      engine::Text& label = kind.make();
      // The counter is the last component in both descriptions, so it can be reached through the
      // common base without knowing its type.
      auto* widget = dynamic_cast<engine::Behaviour*>(label.sceneObject()->components().back().get());
      for (int i = 0; i < switches; ++i) {
        widget->SetEnabled(false);
        widget->SetEnabled(true);
      }
      kind.gain();
      frames.push_back(FramesToSettle(label, 120));
      // Removed at once so that only one counter listens in each round. The balance is not reset:
      // the rounds run 0 to 100, 100 to 200 and 200 to 300. The distance stays the same, so the
      // frame count does too, though the texts differ.
      W().DestroyImmediate(label.sceneObject());
    }
    // A leftover second routine would add steps of its own and settle the label before frame 34.
    EXPECT_EQ(frames, (std::vector<int>{34, 34, 34})) << "17 steps, one every second frame";
  }
}

TEST_F(CountersTest, ASwitchedOffCounterPausesAndFinishesWhenSwitchedOn) {
  engine::Text& label = CoinLabel();
  auto* widget = label.sceneObject()->GetComponent<CoinWidget>();
  Bank().AddMoney(100);
  Step(4);
  widget->SetEnabled(false);
  EXPECT_TRUE(Watch(label, 20).empty());
  widget->SetEnabled(true);
  // Checked without running a frame: switching on takes the third step, from 43 to 57, right away.
  EXPECT_EQ(label.text(), "57") << "the restarted routine steps at once";
  // The first three texts have been shown by now, so the rest starts with the fourth, 67.
  EXPECT_EQ(Watch(label, 80), Texts(kUpTo100.begin() + 3, kUpTo100.end()));
}

TEST_F(CountersTest, AResourceCounterFollowsOnlyItsOwnResource) {
  ResourcesManager& m = *ResourcesManager::Instance();
  // Written before the resource is registered, so that the stored 5 is there to be loaded.
  Store().SetString("Resource_gems", "5");
  m.RegisterResource("gems");
  m.RegisterResource("wood");
  engine::Text& label = ResourceLabel("gems", 1);
  EXPECT_EQ(label.text(), "x5");
  // Both resources report through the same manager, so the counter has to pick out its own; a gain
  // of wood must leave the gems label alone.
  m.Add("wood", 50);
  EXPECT_TRUE(Watch(label, 10).empty());
  m.Add("gems", 1000);
  EXPECT_EQ(Watch(label, 10), Texts{"x1,005"}) << "a divisor of 1 shows a gain in one step";
}

TEST_F(CountersTest, AResourceCounterCountsWithItsDivisor) {
  ResourcesManager& m = *ResourcesManager::Instance();
  m.RegisterResource("gems");
  engine::Text& label = ResourceLabel("gems", 2);
  m.Add("gems", 8);
  // From 0 to 8 with divisor 2 the steps are 4, 2, 1, and then 1/2 = 0 raised to 1.
  EXPECT_EQ(Watch(label, 20), (Texts{"x4", "x6", "x7", "x8"}));
}

TEST_F(CountersTest, AResourceCounterOfAnUnregisteredIdShowsZeroAndLogs) {
  // The capture must begin before the counter is built, because the message is logged while it
  // wakes.
  engine::LogCapture log;
  engine::Text& label = ResourceLabel("gold", 4);
  EXPECT_EQ(label.text(), "x0");
  EXPECT_TRUE(log.Contains("resource \"gold\" is not registered")) << log.Dump();
}

// The experience bar ------------------------------------------------------------

class ExperienceBarTest : public kit_tests::KitTest {
 protected:
  // A manager over targets 100, 250, 500, then the bar with its two labels.
  void MakeBar(const char* suffix = "") {
    // The first number of each entry is the experience total that ends the level, so level two
    // runs from 100 to 250.
    auto table = std::make_shared<PLGameplay::ExpData>();
    table->levelData = {{100, 10}, {250, 20}, {500, 30}};
    // Created inactive so that the table is in place before the components wake; activating the
    // object then wakes them with their data.
    engine::SceneObject* holder = Sleeping("Experience");
    holder->AddComponent<PLGameplay::Experience>()->SetXPData(table);
    holder->AddComponent<ExperienceManager>();
    holder->SetActive(true);
    // The bar refers to the ids "level" and "next", which are only declared further down in its
    // children, so it relies on the loader resolving references across the whole tree.
    std::string json = R"({"name": "Bar", "components": [{"type": "UI.Image", "id": "fill"},
        {"type": "PLGameplay.ExperienceWidget", "fields": {"m_progressImage": {"ref": "fill"},
         "m_levelText": {"ref": "level"}, "m_nextLevelText": {"ref": "next"}, "m_prefix": "LV",
         "m_suffix": ")" + std::string(suffix) + R"("}}],
        "children": [{"name": "Level", "components": [{"type": "UI.Text", "id": "level"}]},
                     {"name": "Next", "components": [{"type": "UI.Text", "id": "next"}]}]})";
    // The manager already exists here, so the labels can show its level as soon as the bar wakes.
    bar = Load(json.c_str());
    fill = bar->GetComponent<engine::Image>();
    level = bar->Find("Level")->GetComponent<engine::Text>();
    next = bar->Find("Next")->GetComponent<engine::Text>();
  }
  // Every new fill the bar shows over the next frames.
  std::vector<float> Watch(int frames) {
    std::vector<float> seen;
    // The fill at the start is left out, as with the label texts; an empty list means the bar
    // stood still.
    float last = fill->fillAmount();
    for (int i = 0; i < frames; ++i) {
      Step();
      if (fill->fillAmount() != last) seen.push_back(last = fill->fillAmount());
    }
    return seen;
  }
  // Null until MakeBar has run, so each test calls it first. The scene owns these objects, and
  // destroying one leaves its pointer here unusable.
  engine::SceneObject* bar = nullptr;
  engine::Image* fill = nullptr;
  engine::Text* level = nullptr;
  engine::Text* next = nullptr;
};

// The text is prefix, blank, number, blank, suffix. The blank after the number stays even when the
// suffix is empty.
TEST_F(ExperienceBarTest, LabelsCountLevelsFromOneWithBlanksAroundTheNumber) {
  MakeBar();
  EXPECT_EQ(level->text(), "LV 1 ");
  EXPECT_EQ(next->text(), "LV 2 ");
  EXPECT_EQ(fill->fillAmount(), 0.0f);
}

TEST_F(ExperienceBarTest, ARiseGlidesByAQuarterOfTheDistanceAtLeastTheStep) {
  MakeBar();
  ExperienceManager::SendXPChangedEvent(1.0f);
  // A quarter of the distance gives 0.25, then 0.75/4 = 0.1875 and so 0.4375. From 0.9249 a
  // quarter would be about 0.0188, below the smallest step of 0.02, so the bar moves by 0.02 three
  // times and then stops exactly at 1. The floats are compared exactly, so even reordering the
  // arithmetic can change the result.
  const std::vector<float> glide = {0.25f, 0.4375f, 0.578125f, 0.68359375f, 0.7626953125f, 0.822021484375f,
                                    0.86651611328125f, 0.8998870849609375f, 0.9249153137207031f,
                                    0.9449152946472168f, 0.9649152755737305f, 0.9849152565002441f, 1.0f};
  EXPECT_EQ(Watch(60), glide);
}

TEST_F(ExperienceBarTest, ABarSwitchedOffAndOnGlidesAtTheSamePace) {
  MakeBar();
  auto* widget = bar->GetComponent<PLGameplay::ExperienceWidget>();
  // Gives the last frame with a change, or 0 if there was none. 90 frames leave ample room for 13
  // steps at one every second frame.
  auto framesToSettle = [&] {
    int last = 0;
    float shown = fill->fillAmount();
    for (int i = 1; i <= 90; ++i) {
      Step();
      if (fill->fillAmount() != shown) {
        shown = fill->fillAmount();
        last = i;
      }
    }
    return last;
  };
  ExperienceManager::SendXPChangedEvent(1.0f);
  const int unswitched = framesToSettle();
  // Brings the bar back to 0, and the frames after it let the fall show. The second glide then
  // covers the same distance as the first, which makes the two times comparable.
  ExperienceManager::SendXPChangedEvent(0.0f);
  Step(4);
  for (int i = 0; i < 3; ++i) {
    widget->SetEnabled(false);
    widget->SetEnabled(true);
  }
  ExperienceManager::SendXPChangedEvent(1.0f);
  // The routine may start a frame earlier or later in the pause after a switch.
  EXPECT_NEAR(framesToSettle(), unswitched, 1) << "the same 13 steps, one every second frame";
}

TEST_F(ExperienceBarTest, AFallIsShownAtOnce) {
  MakeBar();
  ExperienceManager::SendXPChangedEvent(0.8f);
  Watch(60);
  // Equal to the exact float because the last step lands on the target instead of passing it.
  ASSERT_EQ(fill->fillAmount(), 0.8f);
  ExperienceManager::SendXPChangedEvent(0.3f);
  EXPECT_EQ(fill->fillAmount(), 0.8f) << "starts from the previous target";
  // One entry only: a fall is a single jump in the next step, with no values in between.
  EXPECT_EQ(Watch(3), std::vector<float>{0.3f});
}

TEST_F(ExperienceBarTest, ALevelUpRewritesTheLabelsAndSnapsTheBar) {
  MakeBar("!");
  // 120 passes the first target of 100, so the bar shows the part of the second level already
  // gained: (120 - 100) / (250 - 100) = 20/150.
  ExperienceManager::Instance()->GiveXP(120);
  EXPECT_EQ(level->text(), "LV 2 !");
  EXPECT_EQ(next->text(), "LV 3 !");
  EXPECT_FLOAT_EQ(fill->fillAmount(), 20.0f / 150.0f);
  // A glide still running towards an older target would move the fill away from the snapped value.
  EXPECT_TRUE(Watch(10).empty()) << "no glide after the snap";
}

TEST_F(ExperienceBarTest, ProgressAboveOneFillsTheBarOnly) {
  MakeBar();
  ExperienceManager::SendXPChangedEvent(3.0f);
  // The followed value has to travel all the way to 3, not only to 1, hence the longer watch.
  Watch(120);
  EXPECT_EQ(fill->fillAmount(), 1.0f);
  // Only the picture is limited to 1; the widget keeps following the full value.
  EXPECT_EQ(bar->GetComponent<PLGameplay::ExperienceWidget>()->FollowValue(), 3.0f);
}

// Both label objects are gone before the level-up, so the widget must skip them and still set the
// fill. The level and next pointers must not be used after this.
TEST_F(ExperienceBarTest, TheLevelLabelsAreOptional) {
  MakeBar();
  W().DestroyImmediate(level->sceneObject());
  W().DestroyImmediate(next->sceneObject());
  ExperienceManager::Instance()->GiveXP(120);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 20.0f / 150.0f);
}

}  // namespace
