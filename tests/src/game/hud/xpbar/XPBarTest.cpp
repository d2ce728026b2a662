// The experience bar over the hospital's experience: labels, the snap at set-up,
// the timed glide towards each new progress, falls shown at once, the level-up
// state while full, and the level-up pop-up with its reward text.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "src/framework/core/uianimator/UIAnimator.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"
#include "src/game/hud/xpbar/LevelUpPopUp.hpp"
#include "src/game/hud/xpbar/XPBar.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLGameplay::ExpData;
using PLGameplay::ExperienceManager;

// Follows experience from the manager to the bar and to the level-up pop-up. Experience given to
// the manager is broadcast as progress; the bar takes it as its target and steps its fill towards
// it over the following frames, while a level-up snaps it. The helpers record the fill frame by
// frame, so a test can compare the whole course of a glide and not only its end. The manager must
// exist before the bar, because the bar's set-up in its first frame shows the current progress.
// The pop-up tests reuse the same fixture.
class XPBarTest : public ::testing::Test {
 protected:
  XPBarTest() {
    engine::SettingsStore::Instance().ResetForTests();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
  }
  ~XPBarTest() override { engine::Resources::Clear(); }

  // The hospital's experience with per-level targets of 100 each, starting at `level`
  // with `xp` points.
  XPManager& Experience(int32_t level = 0, int32_t xp = 0) {
    auto table = std::make_shared<ExpData>();
    table->levelData = {{100, 0}, {100, 250}, {100, 500}, {100, 750}, {100, 1000}, {100, 1250}};
    // Level and points are written before the manager is created, so that it starts from them.
    engine::SettingsStore::Instance().SetInt("CURRENT_LEVEL", level);
    engine::SettingsStore::Instance().SetInt("CURRENT_XP", xp);
    engine::SceneObject* holder = engine::SceneObject::Create("XPManager");
    auto* manager = holder->AddComponent<XPManager>();
    manager->SetButton(engine::SceneObject::Create("LevelUpButton"));
    manager->SetXPData(table);
    manager->SetAccumulativeXP(false);
    return *XPManager::Instance();
  }

  // The bar from its template; its set-up runs in the first frame.
  engine::SceneObject* Bar(const char* path = "Prefabs/XPBar") {
    // A second call points the fixture at the new bar, and the helpers then read that one; the
    // earlier bar stays in the scene.
    bar = engine::Instantiate(engine::Resources::Load(path));
    world.Step();
    return bar;
  }
  float Fill() const { return bar->Find("Fill")->GetComponent<engine::Image>()->fillAmount(); }
  std::string Label(const char* child) const { return bar->Find(child)->GetComponent<engine::Text>()->text(); }
  std::string BarState() const { return bar->GetComponent<PLCore::UI::UIAnimator>()->GetCurrentAnim(); }

  // The new fills shown over `frames` frames, each value once.
  std::vector<float> Glide(int frames) {
    std::vector<float> shown;
    // Starting from the current fill keeps an unchanged bar out of the list, so an empty result
    // means that nothing moved.
    float last = Fill();
    for (int i = 0; i < frames; ++i) {
      world.Step();
      // Records the new value and makes it the one to compare with next. Frames between two steps
      // leave no entry, so the list holds steps and not frames.
      if (Fill() != last) shown.push_back(last = Fill());
    }
    return shown;
  }
  // 120 frames are 2 s. Even the longest glide tested, 13 steps at two frames each, is over well
  // before that.
  void StepUntilSettled() { Glide(120); }
  // The fill after the next step that changes it.
  float NextStep() {
    const float before = Fill();
    // Limited to 10 frames, so a bar that does not move gives its old fill back and fails the
    // check instead of hanging the test.
    for (int i = 0; i < 10 && Fill() == before; ++i) world.Step();
    return Fill();
  }

  testing_support::TestWorld world;
  engine::SceneObject* bar = nullptr;
};

// Checks only the beginning of the recorded list, so extra steps pass unless the test compares the
// size as well. The ASSERT on the size keeps the loop from reading past the end.
void ExpectSequence(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_GE(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "step " << i;
}

TEST_F(XPBarTest, BarCreatedHalfwayShowsItAtOnceWithLabelsAndIdleState) {
  Experience(0, 50);
  Bar();
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
  EXPECT_EQ(Label("Level"), "LVL 1 ");
  EXPECT_EQ(Label("Next"), "LVL 2 ");
  EXPECT_TRUE(Glide(30).empty()) << "no glide from the template's fill";
  EXPECT_EQ(BarState(), "XPBarIdle");
}

TEST_F(XPBarTest, RiseFromEmptyToFullTakesThirteenSteps) {
  XPManager& xp = Experience();
  Bar();
  // Each step covers a quarter of what is left: 0 + 1 / 4 = 0.25, then 0.25 + 0.75 / 4 = 0.4375.
  // From 0.925 on a quarter is less than the smallest step of 0.02, so the fill climbs by 0.02
  // until the last step ends at 1.
  xp.GiveXP(100);
  const std::vector<float> shown = Glide(60);
  ExpectSequence(shown, {0.25f, 0.4375f, 0.578f, 0.684f, 0.763f, 0.822f, 0.867f, 0.900f, 0.925f, 0.945f, 0.965f,
                         0.985f, 1.0f});
  EXPECT_EQ(shown.size(), 13u);
  EXPECT_EQ(shown.back(), 1.0f);
}

TEST_F(XPBarTest, StepsComeEveryValueDelay) {
  XPManager& xp = Experience(0, 20);
  Bar();
  xp.GiveXP(40);
  // The new glide shows the previous target until the next step; 0.03 s between steps
  // at 1/60 s frames gives a new value every second frame.
  std::vector<float> perFrame;
  for (int i = 0; i < 5; ++i) {
    world.Step();
    perFrame.push_back(Fill());
  }
  // 0.2 + 0.4 / 4 = 0.3, then 0.3 + 0.3 / 4 = 0.375, each held for two frames.
  ExpectSequence(perFrame, {0.2f, 0.3f, 0.3f, 0.375f, 0.375f});
}

TEST_F(XPBarTest, FallIsShownAtTheNextStepWithoutGliding) {
  Experience(0, 60);
  Bar();
  // Sent as an event, past the manager, because the test needs a lower progress without a
  // level-up.
  ExperienceManager::SendXPChangedEvent(0.1f);
  EXPECT_FLOAT_EQ(Fill(), 0.6f) << "the previous target stays until the next step";
  // A single recorded value means that the fill went straight to 0.1 with nothing in between.
  EXPECT_EQ(Glide(10), std::vector<float>{0.1f});
}

TEST_F(XPBarTest, UpdateDuringAGlideRestartsFromThePreviousTarget) {
  XPManager& xp = Experience(0, 20);
  Bar();
  xp.GiveXP(30);  // 0.2 -> 0.5
  // The first step covers a quarter of the 0.3 to go: 0.2 + 0.075.
  EXPECT_NEAR(NextStep(), 0.275f, 1e-4f);
  xp.GiveXP(5);  // -> 0.55 while the fill is still short of 0.5
  EXPECT_NEAR(Fill(), 0.5f, 1e-4f) << "the new glide starts from the old target at once";
  // Steps below the smallest step of 0.02 are raised to it.
  ExpectSequence(Glide(40), {0.52f, 0.54f, 0.55f});
}

TEST_F(XPBarTest, ZeroDivisorClosesTheDistanceInsteadOfFillingTheBar) {
  XPManager& xp = Experience(0, 20);
  Bar("Prefabs/XPBarNoDivisor");
  xp.GiveXP(40);
  // Without a divisor the whole distance is covered in one step, from 0.2 to 0.6. An unlimited
  // step would have run on to a full bar and its level-up state.
  EXPECT_EQ(Glide(20), std::vector<float>{0.6f});
  EXPECT_EQ(BarState(), "XPBarIdle");
}

TEST_F(XPBarTest, RepeatedProgressChangesNothingVisible) {
  XPManager& xp = Experience(0, 20);
  Bar();
  xp.GiveXP(40);
  world.Step(3);
  const float during = Fill();
  // The glide is still under way here. Treating the repeat as a new target would restart it from
  // the previous one and make the fill jump to 0.6.
  xp.GiveXP(0);  // the same 0.6 again
  EXPECT_FLOAT_EQ(Fill(), during);
  StepUntilSettled();
  EXPECT_NEAR(Fill(), 0.6f, 1e-6f);
}

TEST_F(XPBarTest, FullBarPlaysLevelUpWithoutRestartsAndIdlesAfterTheDrop) {
  XPManager& xp = Experience(0, 90);
  Bar();
  xp.GiveXP(30);  // 1.2: the target stays 1.2, the fill stops at 1
  // Progress beyond 1 leaves the fill at exactly 1, while the bar's target keeps the excess.
  StepUntilSettled();
  EXPECT_EQ(Fill(), 1.0f);
  EXPECT_FLOAT_EQ(bar->GetComponent<XPBar>()->Value(), 1.2f) << "the target is kept unclamped";
  EXPECT_EQ(BarState(), "XPBarLevelUp");
  auto* animator = bar->GetComponent<engine::Animator>();
  const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  world.Step(20);
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before) << "not restarted while full";

  // The 20 points above the level's 100 do not reappear in the bar: it falls to 0 and returns to
  // idle within four frames, enough for two steps.
  xp.OnLevelUpPressed();
  world.Step(4);
  EXPECT_EQ(Fill(), 0.0f);
  EXPECT_EQ(BarState(), "XPBarIdle");
}

TEST_F(XPBarTest, LevelUpRewritesTheLabelsAndSnapsTheBar) {
  XPManager& xp = Experience(3, 100);
  Bar("Prefabs/XPBarPlain");
  EXPECT_EQ(Fill(), 1.0f);
  xp.OnLevelUpPressed();
  // Checked without a step in between, so the snap has to happen inside the level-up call itself.
  EXPECT_EQ(Fill(), 0.0f) << "snapped in the same frame";
  // Sends the progress again and runs a frame, to show that no leftover glide brings the old fill
  // back.
  xp.GiveXP(0);
  world.Step();
  EXPECT_EQ(Fill(), 0.0f);
  EXPECT_EQ(xp.Level(), 4);
}

TEST_F(XPBarTest, LabelsWithoutSuffixKeepBothBlanks) {
  Experience(4, 0);
  Bar();
  // Stored levels count from 0 and labels from 1, so level 4 reads 5 and the next one 6. The final
  // blank would separate a suffix and stays when there is none.
  EXPECT_EQ(Label("Level"), "LVL 5 ");
  EXPECT_EQ(Label("Next"), "LVL 6 ");
}

TEST_F(XPBarTest, MissingLabelsAreSkippedAndAMissingImageIsReported) {
  engine::LogCapture log;
  Experience(0, 50);
  Bar("Prefabs/XPBarPlain");
  // Checked before the second bar is created, because the same capture goes on to collect that
  // bar's error.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_FLOAT_EQ(Fill(), 0.5f);

  Bar("Prefabs/XPBarNoImage");
  EXPECT_EQ(Label("Level"), " 1 ") << "no prefix counts as empty text";
  EXPECT_GT(log.Count(engine::LogLevel::Error), 0);
  // Keeps the bar running without an image, to show that its later frames cope with that.
  world.Step(10);
}

TEST_F(XPBarTest, DestroyedBarStopsListening) {
  XPManager& xp = Experience();
  Bar();
  const std::size_t withBar = ExperienceManager::XPChanged.ListenerCount();
  world->Destroy(bar);
  world.Step();
  EXPECT_EQ(ExperienceManager::XPChanged.ListenerCount(), withBar - 1);
  // The bar is the only listener for level-ups here, so the count must reach zero. The calls below
  // then raise both events without it.
  EXPECT_EQ(ExperienceManager::LevelUp.ListenerCount(), 0u);
  xp.GiveXP(50);
  xp.OnLevelUpPressed();
  world.Step(5);
}

class LevelUpPopUpTest : public XPBarTest {
 protected:
  LevelUpPopUp* PopUp(int32_t reward) {
    engine::SceneObject* clone = engine::Instantiate(engine::Resources::Load("Prefabs/LevelUpPopUp"));
    // A reference that turns false once the object is destroyed, which is how the lifetime test
    // notices the removal.
    popUp = engine::Ref<engine::SceneObject>(clone);
    auto* component = clone->GetComponent<LevelUpPopUp>();
    // The reward is set straight after creation, before the pop-up has seen a frame.
    component->Config(reward);
    return component;
  }
  std::string Money() const { return popUp->Find("Money")->GetComponent<engine::Text>()->text(); }

  engine::Ref<engine::SceneObject> popUp;
};

TEST_F(LevelUpPopUpTest, RewardTextIsPlusDollarAndTheAmount) {
  struct Case {
    int32_t reward;
    const char* text;
  };
  // The digits are not grouped, and a negative amount keeps its sign after the dollar. No frame
  // runs between the set-up and the check, so the text must be written at once.
  for (const Case& c : {Case{250, "+ $250"}, Case{0, "+ $0"}, Case{1234567, "+ $1234567"}, Case{-5, "+ $-5"}}) {
    PopUp(c.reward);
    EXPECT_EQ(Money(), c.text);
  }
}

TEST_F(LevelUpPopUpTest, PopUpLivesExactlyAsLongAsItsIntro) {
  PopUp(250);
  world.Step(2);
  EXPECT_EQ(popUp->GetComponent<PLCore::UI::UIAnimator>()->GetCurrentAnim(), "LevelUpIntro");
  // 57 frames so far are 0.95 s, just inside the intro; the next 10 bring it to about 1.12 s, past
  // its end.
  world.Step(55);
  EXPECT_TRUE(popUp) << "still showing during its 1 s intro";
  world.Step(10);
  EXPECT_FALSE(popUp) << "removed once the intro has finished";
}

}  // namespace
