// The three upgrade buttons over a real upgrade manager and bank: price and level
// labels per track, "MAX" at the cap, the greyed overlay and the first-time hint
// from affordability and level, purchases with their animation and effect, and the
// refresh of every button after any balance change or upgrade.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "src/framework/core/format/Culture.hpp"
#include "src/framework/core/uianimator/UIAnimator.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/hud/buttons/UpgradeButton.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLGameplay::SimpleBank;
using UpgradeType = UpgradeManager::UpgradeType;

// Runs the real upgrade buttons from their prefab against a real upgrade manager and bank, and
// checks what the player would see and what a press changes. A test first writes levels into the
// settings store and sets the balance, then creates the panel and runs one frame, and only then
// reads labels or presses. From then on the buttons refresh through two static events, one for
// balance changes and one for upgrades. Store, bank and events are reached statically, so the
// fixture resets the store for each test and destroyed buttons must unsubscribe.
engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// Builds the settings of one track from base and multiplier pairs. Price grows with the square of
// the level and benefit linearly: Track(20, 10, 1, 0.25f) at level 2 costs 20 + 10 * 4 = 60 and
// gives 1 + 0.25 * 2 = 1.5. The cap counts only when capped is true, so the default 0 sets no
// limit.
UpgradeManager::TrackSettings Track(float cost, float costMult, float benefit, float benefitMult, bool capped = false,
                                    int32_t cap = 0) {
  UpgradeManager::TrackSettings t;
  t.cost = {cost, costMult};
  t.benefit = {benefit, benefitMult};
  t.levelSettings = {capped, cap};
  return t;
}

class UpgradeButtonTest : public ::testing::Test {
 protected:
  UpgradeButtonTest() {
    // Levels live in the store, so it is cleared before the manager is set up; otherwise a level
    // bought in one test would carry over to the next.
    Store().ResetForTests();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
    // Size: 10 + 2.5 L², benefit 1 + L, capped at 4. Price: 100 + 50 L², benefit 5 + 1.5 L.
    // Speed: 20 + 10 L², benefit 1 + 0.25 L. Tracks start at level 1.
    auto* manager = engine::SceneObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    manager->SetTrackSettings(UpgradeType::HOSPITAL_SIZE, Track(10, 2.5f, 1, 1, true, 4));
    manager->SetTrackSettings(UpgradeType::PRICE, Track(100, 50, 5, 1.5f));
    manager->SetTrackSettings(UpgradeType::SPEED, Track(20, 10, 1, 0.25f));
    manager->SetLevels(99, 1);
    upgrades = UpgradeManager::Instance();
  }
  // The world is a member and is destroyed after this body, so the resources are cleared while it
  // still exists.
  ~UpgradeButtonTest() override { engine::Resources::Clear(); }

  // Writes the level under the manager's own key, with no purchase and no charge. Tests call it
  // before Buttons(), so the first refresh already reads it.
  static void SetLevel(UpgradeType type, int32_t level) { Store().SetInt(UpgradeManager::LevelKey(type), level); }
  // Sets the balance outright and returns the shared bank, so that a test can go on to add money
  // or check what was spent.
  SimpleBank& Bank(int64_t money) {
    SimpleBank::Instance()->OverrideMoney(money);
    return *SimpleBank::Instance();
  }
  // The three buttons, set up by their first frame.
  void Buttons() {
    panel = engine::Instantiate(engine::Resources::Load("Prefabs/UpgradeButtons"));
    world.Step();
  }
  // The names are those of the child objects in the prefab, so they serve for lookup as well as
  // for messages. The switch has no default, which lets the compiler warn when an enumerator is
  // added; the return after it covers values outside the enum.
  static const char* NameOf(UpgradeType type) {
    switch (type) {
      case UpgradeType::HOSPITAL_SIZE: return "HospitalSize";
      case UpgradeType::PRICE: return "Price";
      case UpgradeType::SPEED: return "Speed";
    }
    return "";
  }
  // Needs the panel, so Buttons() must have run first; the helpers below all go through here.
  engine::SceneObject* ButtonObject(UpgradeType type) const { return panel->Find(NameOf(type)); }
  UpgradeButton& Button(UpgradeType type) const { return *ButtonObject(type)->GetComponent<UpgradeButton>(); }
  std::string Cost(UpgradeType type) const { return Label(type, "Cost"); }
  std::string Level(UpgradeType type) const { return Label(type, "Level"); }
  std::string Label(UpgradeType type, const char* child) const {
    return ButtonObject(type)->Find(child)->GetComponent<engine::Text>()->text();
  }
  bool Greyed(UpgradeType type) const { return ButtonObject(type)->Find("GreyedOut")->activeSelf(); }
  bool Hint(UpgradeType type) const { return ButtonObject(type)->Find("FTUE")->activeSelf(); }
  std::string AnimState(UpgradeType type) const {
    return ButtonObject(type)->GetComponent<PLCore::UI::UIAnimator>()->GetCurrentAnim();
  }
  // The name is the one a copy of the effect template gets when a press creates it. The result is
  // null before a successful press and again once the effect has expired.
  engine::SceneObject* Effect(UpgradeType type) const { return ButtonObject(type)->Find("Vfx(Clone)"); }

  testing_support::TestWorld world;
  UpgradeManager* upgrades = nullptr;
  engine::SceneObject* panel = nullptr;
};

TEST_F(UpgradeButtonTest, LabelsShowThePriceAndWhereEachTrackStands) {
  struct Case {
    UpgradeType type;
    int32_t level;
    const char* cost;
    const char* label;
  };
  // Size at level 2 costs 10 + 2.5 * 4 = 20 and shows the benefit 1 + 2 = 3. Level 0 counts as 1
  // in the benefit but not in the price, so speed at level 0 shows x1.25 for only $20.
  const Case cases[] = {
      {UpgradeType::HOSPITAL_SIZE, 2, "$20", "Size: 3"},
      {UpgradeType::HOSPITAL_SIZE, 3, "$32", "Size: 4"},  // 32.5 truncated
      {UpgradeType::PRICE, 4, "$900", "Level: 4"},       // the level, not the benefit
      {UpgradeType::PRICE, 0, "$100", "Level: 0"},
      {UpgradeType::SPEED, 2, "$60", "x1.5"},
      {UpgradeType::SPEED, 0, "$20", "x1.25"},  // levels 0 and 1 give the same benefit
  };
  Bank(0);
  for (const Case& c : cases) {
    SetLevel(c.type, c.level);
    Buttons();
    EXPECT_EQ(Cost(c.type), c.cost) << NameOf(c.type) << " at level " << c.level;
    EXPECT_EQ(Level(c.type), c.label) << NameOf(c.type) << " at level " << c.level;
    // The old panel is removed before the next case, whose new panel then reads the new level in
    // its first frame.
    world->Destroy(panel);
    world.Step();
  }
}

TEST_F(UpgradeButtonTest, FloatLabelsUseTheDeviceDecimalSeparator) {
  // The culture is set before the panel exists, because the labels are written in its first frame.
  PLCore::Format::SetCurrentCulture(PLCore::Format::Culture::German());
  SetLevel(UpgradeType::SPEED, 2);
  Bank(1234567);
  Buttons();
  EXPECT_EQ(Level(UpgradeType::SPEED), "x1,5");
  EXPECT_EQ(Cost(UpgradeType::SPEED), "$60") << "prices have no group separators";
}

TEST_F(UpgradeButtonTest, BalanceEqualToThePriceCanBuy) {
  SetLevel(UpgradeType::PRICE, 2);  // $300
  SimpleBank& bank = Bank(300);
  Buttons();
  EXPECT_FALSE(Greyed(UpgradeType::PRICE));
  // No frame runs between the press and the checks, so purchase, charge and label refresh must all
  // happen within this call. The price moves from 100 + 50 * 4 = 300 to 100 + 50 * 9 = 550.
  Button(UpgradeType::PRICE).OnButtonPress();
  EXPECT_EQ(upgrades->GetLevel(UpgradeType::PRICE), 3);
  EXPECT_EQ(bank.Money(), 0);
  EXPECT_EQ(Level(UpgradeType::PRICE), "Level: 3");
  EXPECT_EQ(Cost(UpgradeType::PRICE), "$550");
  EXPECT_TRUE(Greyed(UpgradeType::PRICE)) << "the next level is out of reach";
}

TEST_F(UpgradeButtonTest, BalanceOneBelowThePriceIsGreyedAndIgnoresPresses) {
  SetLevel(UpgradeType::PRICE, 1);  // $150
  SimpleBank& bank = Bank(149);
  Buttons();
  world.Step(2);
  EXPECT_TRUE(Greyed(UpgradeType::PRICE));
  EXPECT_FALSE(Hint(UpgradeType::PRICE));
  Button(UpgradeType::PRICE).OnButtonPress();
  // Gives a wrongly started animation or effect time to show before its absence is checked.
  world.Step(2);
  EXPECT_EQ(upgrades->GetLevel(UpgradeType::PRICE), 1);
  EXPECT_EQ(bank.Money(), 149);
  EXPECT_EQ(AnimState(UpgradeType::PRICE), "ButtonIdle") << "no press animation";
  EXPECT_EQ(Effect(UpgradeType::PRICE), nullptr) << "no effect";
}

TEST_F(UpgradeButtonTest, CappedTrackShowsMaxWithTheOverlayWhateverTheBalance) {
  SetLevel(UpgradeType::HOSPITAL_SIZE, 4);
  SimpleBank& bank = Bank(1000000);
  Buttons();
  EXPECT_EQ(Cost(UpgradeType::HOSPITAL_SIZE), "MAX");
  EXPECT_EQ(Level(UpgradeType::HOSPITAL_SIZE), "MAX");
  EXPECT_TRUE(Greyed(UpgradeType::HOSPITAL_SIZE));
  // The balance would cover any price here, so only the cap can turn this press down.
  Button(UpgradeType::HOSPITAL_SIZE).OnButtonPress();
  world.Step(2);
  EXPECT_EQ(upgrades->GetLevel(UpgradeType::HOSPITAL_SIZE), 4);
  EXPECT_EQ(bank.Money(), 1000000);
  EXPECT_EQ(Effect(UpgradeType::HOSPITAL_SIZE), nullptr);
}

TEST_F(UpgradeButtonTest, CappedTrackLeavesTheHintAsItWas) {
  SetLevel(UpgradeType::HOSPITAL_SIZE, 4);
  SimpleBank& bank = Bank(1000);
  Buttons();
  // The hint is switched on by hand, since a capped track would not show it. Dropping the balance
  // to 1 then triggers a refresh that would hide the hint on an uncapped track.
  ButtonObject(UpgradeType::HOSPITAL_SIZE)->Find("FTUE")->SetActive(true);
  bank.AddMoney(-999);
  EXPECT_TRUE(Hint(UpgradeType::HOSPITAL_SIZE)) << "the capped refresh stops before the hint";
  EXPECT_EQ(Cost(UpgradeType::HOSPITAL_SIZE), "MAX");
}

TEST_F(UpgradeButtonTest, LastPurchaseBeforeTheCapEndsOnMax) {
  SetLevel(UpgradeType::HOSPITAL_SIZE, 3);  // $32
  SimpleBank& bank = Bank(1000);
  Buttons();
  Button(UpgradeType::HOSPITAL_SIZE).OnButtonPress();
  // The charge is the truncated price, the same $32 the label shows for 32.5.
  EXPECT_EQ(bank.Money(), 968);
  EXPECT_EQ(Cost(UpgradeType::HOSPITAL_SIZE), "MAX");
  EXPECT_EQ(Level(UpgradeType::HOSPITAL_SIZE), "MAX");
  EXPECT_TRUE(Greyed(UpgradeType::HOSPITAL_SIZE));
}

TEST_F(UpgradeButtonTest, HintShowsOnlyAtLevelOneWhileAffordable) {
  struct Case {
    int32_t level;
    int64_t money;
    bool hint;
  };
  // The hint needs both conditions: 1000 covers the price at each level but only level 1 shows it,
  // and 29 is one short of the $30 that level 1 costs.
  for (const Case& c : {Case{1, 1000, true}, Case{0, 1000, false}, Case{2, 1000, false}, Case{1, 29, false}}) {
    SetLevel(UpgradeType::SPEED, c.level);  // $20, $30 or $60
    Bank(c.money);
    Buttons();
    EXPECT_EQ(Hint(UpgradeType::SPEED), c.hint) << "level " << c.level << ", balance " << c.money;
    world->Destroy(panel);
    world.Step();
  }
}

TEST_F(UpgradeButtonTest, BuyingOneTrackRefreshesTheOthers) {
  // Size $12.5 -> 12 at level 1, price $150 at level 1: enough for both, not after one.
  SimpleBank& bank = Bank(160);
  Buttons();
  EXPECT_FALSE(Greyed(UpgradeType::HOSPITAL_SIZE));
  EXPECT_FALSE(Greyed(UpgradeType::PRICE));
  EXPECT_TRUE(Hint(UpgradeType::PRICE));
  // Paying 12 leaves 148, two short of the price track's 150. That button was not pressed, so it
  // can only grey out by hearing of the change.
  Button(UpgradeType::HOSPITAL_SIZE).OnButtonPress();
  EXPECT_EQ(bank.Money(), 148);
  EXPECT_TRUE(Greyed(UpgradeType::PRICE));
  EXPECT_FALSE(Hint(UpgradeType::PRICE));
  EXPECT_FALSE(Greyed(UpgradeType::SPEED)) << "$30 still affordable";
  EXPECT_FALSE(Hint(UpgradeType::HOSPITAL_SIZE)) << "size is at level 2 now";
  EXPECT_EQ(Level(UpgradeType::HOSPITAL_SIZE), "Size: 3");

  // Money from elsewhere refreshes them too.
  bank.AddMoney(2);
  EXPECT_FALSE(Greyed(UpgradeType::PRICE));
  EXPECT_TRUE(Hint(UpgradeType::PRICE));
}

TEST_F(UpgradeButtonTest, PressPlaysTheAnimationAndAnEffectThatLivesOneSecond) {
  Bank(1000);
  Buttons();
  world.Step(2);
  EXPECT_EQ(AnimState(UpgradeType::SPEED), "ButtonIdle") << "played when the button was created";
  Button(UpgradeType::SPEED).OnButtonPress();
  // A Ref and not a plain pointer, because the effect destroys itself while the test still watches
  // it.
  engine::Ref<engine::SceneObject> effect(Effect(UpgradeType::SPEED));
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->parent(), ButtonObject(UpgradeType::SPEED));
  EXPECT_FLOAT_EQ(effect->transform()->localPosition().y, 2.0f) << "keeps the template's local placement";
  world.Step(2);
  EXPECT_EQ(AnimState(UpgradeType::SPEED), "ButtonPressed");
  // With the two frames before it this is about 0.93 seconds after the press, just short of the
  // effect's life; the next wait takes it to about 1.13.
  world.StepSeconds(0.9f);
  EXPECT_TRUE(effect);
  world.StepSeconds(0.2f);
  EXPECT_FALSE(effect);
  EXPECT_EQ(upgrades->GetLevel(UpgradeType::SPEED), 2);
}

TEST_F(UpgradeButtonTest, AuthoredClickBuysALevel) {
  SimpleBank& bank = Bank(1000);
  Buttons();
  // Goes through the click event wired in the prefab and not through OnButtonPress directly, so a
  // missing connection there would fail the test.
  ButtonObject(UpgradeType::PRICE)->GetComponent<engine::Button>()->onClick().Invoke("test");
  EXPECT_EQ(upgrades->GetLevel(UpgradeType::PRICE), 2);
  EXPECT_EQ(bank.Money(), 850);
}

TEST_F(UpgradeButtonTest, ButtonWithoutEffectIgnoresPressesAndWithoutOverlayStillWorks) {
  // Starts capturing before the button is created, so errors from its setup and first refresh
  // count too.
  engine::LogCapture log;
  SimpleBank& bank = Bank(0);
  engine::SceneObject* bare = engine::Instantiate(engine::Resources::Load("Prefabs/BareButton"));
  world.Step();
  EXPECT_EQ(bare->Find("Cost")->GetComponent<engine::Text>()->text(), "$12");
  EXPECT_FALSE(bare->Find("FTUE")->activeSelf()) << "unaffordable: the hint goes";
  bank.AddMoney(100);
  EXPECT_TRUE(bare->Find("FTUE")->activeSelf());
  // The balance of 100 covers the $12, so the missing effect alone must stop the press, before any
  // level or money changes.
  bare->GetComponent<UpgradeButton>()->OnButtonPress();
  world.Step(2);
  EXPECT_EQ(upgrades->GetLevel(UpgradeType::HOSPITAL_SIZE), 1);
  EXPECT_EQ(bank.Money(), 100);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(UpgradeButtonTest, DestroyedButtonsStopListening) {
  SimpleBank& bank = Bank(1000);
  // Others may already listen to the bank, so its count is compared with this starting value. The
  // upgrade event is expected to have the three buttons as its only listeners.
  const std::size_t before = SimpleBank::MoneyValueChanged.ListenerCount();
  Buttons();
  EXPECT_EQ(SimpleBank::MoneyValueChanged.ListenerCount(), before + 3);
  EXPECT_EQ(UpgradeManager::Upgraded.ListenerCount(), 3u);
  world->Destroy(panel);
  world.Step();
  EXPECT_EQ(SimpleBank::MoneyValueChanged.ListenerCount(), before);
  EXPECT_EQ(UpgradeManager::Upgraded.ListenerCount(), 0u);
  // Raises both events after the buttons are gone; a listener left behind would now run on a
  // destroyed button.
  upgrades->Upgrade(UpgradeType::SPEED);
  bank.AddMoney(1);
}

}  // namespace
