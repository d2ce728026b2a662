// The UI animator over a real animator controller loaded from content: the life of
// a played state, completion callbacks, takeovers by authored transitions, the
// plays that do nothing, and the two position modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "src/framework/core/uianimator/UIAnimator.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLCore::UI::UIAnimator;

class UIAnimatorTest : public ::testing::Test {
 protected:
  UIAnimatorTest() {
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
    panel = engine::Instantiate(engine::Resources::Load("Prefabs/Panel"));
    ui = panel->GetComponent<UIAnimator>();
    animator = panel->GetComponent<engine::Animator>();
  }
  ~UIAnimatorTest() override { engine::Resources::Clear(); }

  // A callback that writes its name down when it runs.
  UIAnimator::Callback Note(const char* name) {
    return [this, name] { calls.push_back(name); };
  }
  float NormalizedTime() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
  engine::Vec3 Position() const { return panel->transform()->localPosition(); }

  testing_support::TestWorld world;
  engine::LogCapture log;
  engine::SceneObject* panel = nullptr;
  UIAnimator* ui = nullptr;
  engine::Animator* animator = nullptr;
  std::vector<std::string> calls;
};

void ExpectNear(engine::Vec3 actual, engine::Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(UIAnimatorTest, PlayedStateIsIncomingThenActiveThenFinishedOnce) {
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(ui->GetAnimator(), animator);
  EXPECT_EQ(ui->GetCurrentAnim(), "");

  EXPECT_TRUE(ui->PlayAnimation("Intro", Note("intro")));
  EXPECT_TRUE(ui->HasIncomingState());
  world.Step();  // the engine shows the state at this frame's animation step
  EXPECT_TRUE(ui->HasIncomingState());
  EXPECT_EQ(ui->GetCurrentAnim(), "");
  world.Step();  // the next update sees it
  EXPECT_FALSE(ui->HasIncomingState());
  EXPECT_EQ(ui->GetCurrentAnim(), "Intro");
  EXPECT_FALSE(ui->ActiveAnimHasFinished());

  world.Step(58);  // 0.95 s into a 1 s clip
  EXPECT_TRUE(calls.empty());
  world.Step(4);
  EXPECT_EQ(calls, std::vector<std::string>{"intro"});
  EXPECT_TRUE(ui->ActiveAnimHasFinished());
  world.Step(60);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(ui->GetCurrentAnim(), "Intro");
}

TEST_F(UIAnimatorTest, StartTimeHalfwayFinishesAfterTheSecondHalf) {
  ui->PlayAnimation("Intro", Note("intro"), 0.5f);
  world.Step();
  EXPECT_NEAR(NormalizedTime(), 0.5f, 1e-4f);
  world.Step(26);
  EXPECT_TRUE(calls.empty());
  world.Step(6);
  EXPECT_EQ(calls, std::vector<std::string>{"intro"});
}

TEST_F(UIAnimatorTest, SecondPlayInTheSameFrameWinsAndTheFirstCallbackIsDropped) {
  ui->PlayAnimation("Intro", Note("intro"));
  ui->PlayAnimation("Outro", Note("outro"));
  world.Step(2);
  EXPECT_EQ(ui->GetCurrentAnim(), "Outro");
  world.Step(120);
  EXPECT_EQ(calls, std::vector<std::string>{"outro"});
}

TEST_F(UIAnimatorTest, CheckIsPlayingFirstKeepsTheRunningStateAndItsCallback) {
  ui->PlayAnimation("Intro", Note("first"));
  world.Step(20);
  const float before = NormalizedTime();
  EXPECT_FALSE(ui->PlayAnimation("Intro", Note("second"), 0.0f, true));
  world.Step();
  EXPECT_GT(NormalizedTime(), before);  // not restarted
  world.Step(60);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});

  // Without the check the same state starts over with the new callback.
  ui->PlayAnimation("Intro", Note("again"));
  world.Step(2);
  EXPECT_LT(NormalizedTime(), 0.1f);
  world.Step(62);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "again"}));
}

TEST_F(UIAnimatorTest, ZeroLengthStateFinishesInTheFirstFrameAfterItBecomesActive) {
  // The callback plays the next state: it runs after the pending one was cleared.
  ui->PlayAnimation("Flash", [this] {
    calls.push_back("flash");
    ui->PlayAnimation("Outro", Note("outro"));
  });
  world.Step(2);
  EXPECT_EQ(ui->GetCurrentAnim(), "Flash");
  EXPECT_TRUE(calls.empty());
  world.Step();
  EXPECT_EQ(calls, std::vector<std::string>{"flash"});
  world.Step(40);
  EXPECT_EQ(ui->GetCurrentAnim(), "Outro");
  EXPECT_EQ(calls, (std::vector<std::string>{"flash", "outro"}));
}

TEST_F(UIAnimatorTest, AuthoredTransitionFinishesTheStateThenTheTargetTakesOverWithoutCallback) {
  std::string activeDuringCallback;
  ui->PlayAnimation("A", [&] {
    activeDuringCallback = ui->GetCurrentAnim();
    calls.push_back("a");
  });
  world.Step(2);
  ASSERT_EQ(ui->GetCurrentAnim(), "A");
  int frames = 0;
  while (ui->GetCurrentAnim() == "A" && frames++ < 60) world.Step();
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
  EXPECT_EQ(activeDuringCallback, "A");  // completion first, takeover after it
  EXPECT_EQ(ui->GetCurrentAnim(), "B");
  EXPECT_FALSE(ui->ActiveAnimHasFinished());
  // B loops; it reports completion once, at its first full pass, with nobody to call.
  world.Step(65);
  EXPECT_TRUE(ui->ActiveAnimHasFinished());
  world.Step(120);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(ui->GetCurrentAnim(), "B");
}

TEST_F(UIAnimatorTest, TransitionIntoAnUnlistedStateFinishesWithoutTakeover) {
  ui->GetAnimationList().pop_back();  // "Ghost"
  ui->ChangeAnimaState(8, "Unlisted");  // "B" is no longer known by this name
  ui->PlayAnimation("A", Note("a"));
  world.Step(50);
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
  EXPECT_EQ(ui->GetCurrentAnim(), "A");
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

// The takeover check remembers a state it found unlisted; each way of listing it
// again must be noticed at the next update.
TEST_F(UIAnimatorTest, StateListedAfterBeingFoundUnlistedTakesOver) {
  struct ListCase {
    const char* label;
    void (*list)(UIAnimator& ui);
  };
  const ListCase cases[] = {
      {"added", [](UIAnimator& ui) { ui.AddState("B"); }},
      {"renamed back", [](UIAnimator& ui) { ui.ChangeAnimaState(8, "B"); }},
      {"edited in the list",
       [](UIAnimator& ui) {
         PLCore::UI::UIAnimState& state = ui.GetAnimationList()[8];
         state.animationName = "B";
         state.ResetHash();
       }},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.label);
    UIAnimator* fresh = engine::Instantiate(engine::Resources::Load("Prefabs/Panel"))->GetComponent<UIAnimator>();
    fresh->GetAnimationList().pop_back();  // "Ghost"
    fresh->ChangeAnimaState(8, "Unlisted");
    fresh->PlayAnimation("A");
    world.Step(50);  // the engine has been in the unlisted "B" for a while
    ASSERT_TRUE(fresh->GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName("B"));
    ASSERT_EQ(fresh->GetCurrentAnim(), "A");
    c.list(*fresh);
    world.Step();
    EXPECT_EQ(fresh->GetCurrentAnim(), "B");
  }
}

TEST_F(UIAnimatorTest, ClipEventCallsAnimationFinishedOnce) {
  ui->PlayAnimation("Evented", Note("evented"));
  world.Step(10);  // 0.15 s
  EXPECT_TRUE(calls.empty());
  world.Step(10);  // the event at 0.25 s has fired
  EXPECT_EQ(calls, std::vector<std::string>{"evented"});
  world.Step(60);  // the end of the state finds nothing pending
  EXPECT_EQ(calls.size(), 1u);
}

struct NoPlayCase {
  const char* label;
  const char* state;
  void (*prepare)(engine::SceneObject& panel, UIAnimator& ui);
};

TEST_F(UIAnimatorTest, PlaysThatDoNothingNeverCallBack) {
  const NoPlayCase cases[] = {
      {"state not listed", "Idle", [](engine::SceneObject&, UIAnimator&) {}},
      {"name differs in case", "intro", [](engine::SceneObject&, UIAnimator&) {}},
      {"state machine stopped", "Intro", [](engine::SceneObject&, UIAnimator& ui) { ui.StopAnimator(); }},
      {"object inactive", "Intro", [](engine::SceneObject& panel, UIAnimator&) { panel.SetActive(false); }},
      {"parent inactive", "Intro",
       [](engine::SceneObject& panel, UIAnimator&) {
         engine::SceneObject* parent = engine::SceneObject::Create("Parent");
         panel.SetParent(parent);
         parent->SetActive(false);
       }},
  };
  for (const NoPlayCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::SceneObject* object = engine::Instantiate(engine::Resources::Load("Prefabs/Panel"));
    auto* animatorUnderTest = object->GetComponent<UIAnimator>();
    c.prepare(*object, *animatorUnderTest);
    bool called = false;
    EXPECT_FALSE(animatorUnderTest->PlayAnimation(c.state, [&] { called = true; }));
    world.Step(90);
    EXPECT_FALSE(called);
    EXPECT_EQ(animatorUnderTest->GetCurrentAnim(), "");
    world->DestroyImmediate(object->parent() ? object->parent() : object);
  }
}

TEST_F(UIAnimatorTest, StateTheEngineDoesNotHaveStaysIncomingForever) {
  bool called = false;
  EXPECT_TRUE(ui->PlayAnimation("Ghost", [&] { called = true; }));
  world.Step(120);
  EXPECT_TRUE(ui->HasIncomingState());
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.Contains("Ghost"));
}

TEST_F(UIAnimatorTest, TurnedOffOnEnableTheStateMachineRefusesPlays) {
  engine::SceneObject* object = engine::Instantiate(engine::Resources::Load("Prefabs/PanelStaysOff"));
  EXPECT_FALSE(object->GetComponent<engine::Animator>()->enabled());
  EXPECT_FALSE(object->GetComponent<UIAnimator>()->PlayAnimation("Intro"));
}

TEST_F(UIAnimatorTest, ReactivatedObjectResumesTheActiveStateWhereItWas) {
  ui->PlayAnimation("Intro", Note("intro"));
  world.Step(31);
  const float before = NormalizedTime();
  ASSERT_NEAR(before, 0.5f, 0.02f);
  panel->SetActive(false);
  world.Step(10);
  panel->SetActive(true);
  world.Step();
  EXPECT_EQ(ui->GetCurrentAnim(), "Intro");
  // Resumed from the time read at the last update, one frame behind the engine.
  EXPECT_NEAR(NormalizedTime(), before, 0.02f);
  world.Step(35);
  EXPECT_EQ(calls, std::vector<std::string>{"intro"});
}

TEST_F(UIAnimatorTest, AddStateAndRenameMakeStatesPlayable) {
  EXPECT_FALSE(ui->HasAnimationStateWithName("Idle"));
  ui->AddState("Idle");
  ui->AddState("Idle");
  EXPECT_EQ(ui->GetAnimationList().size(), 11u);
  // Renaming after the hash was used: the new name's hash counts.
  ui->PlayAnimation("Outro");
  world.Step(2);
  ui->ChangeAnimaState(1, "Intro");  // now two entries named Intro; the first wins
  ui->ChangeAnimaState(0, "Outro");
  ui->PlayAnimation("Outro", Note("renamed"));
  world.Step(2);
  EXPECT_EQ(ui->GetCurrentAnim(), "Outro");
  world.Step(61);
  EXPECT_EQ(calls, std::vector<std::string>{"renamed"});
}

TEST_F(UIAnimatorTest, RelativeStateMovesFromWhereTheObjectStood) {
  ExpectNear(Position(), {2, 0, 0});
  ui->PlayAnimation("Rise");
  world.Step(31);
  ExpectNear(Position(), {2, 0.5f, 0});
  world.Step(40);
  ExpectNear(Position(), {2, 1, 0});
  EXPECT_EQ(ui->StartPosition(), (engine::Vec3{2, 0, 0}));
}

TEST_F(UIAnimatorTest, RelativeStateWithoutPositionTrackDoesNotDrift) {
  ui->PlayAnimation("Hold");
  world.Step(2);
  const engine::Vec3 settled = Position();
  world.Step(30);
  ExpectNear(Position(), settled);
}

TEST_F(UIAnimatorTest, OverrideStateBlendsFromTheStartIntoTheAnimatedPath) {
  ui->PlayAnimation("Slide");
  world.Step();  // shown but not yet active: held at the start
  ExpectNear(Position(), {2, 0, 0});
  world.Step(30);  // normalized time 0.5: the clip is at (0, 6, 0)
  ASSERT_NEAR(NormalizedTime(), 0.5f, 1e-3f);
  ExpectNear(Position(), {1, 3, 0});
  world.Step(40);
  ExpectNear(Position(), {0, 8, 0});
}

}  // namespace
