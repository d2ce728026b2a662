// The animator's state machine, driven by frames of a headless world (1/60 s): when
// plays take effect, how normalized time runs, transitions, events, speed, stepping
// by hand, disabling and deactivating.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>

#include "engine/core/Log.hpp"
#include "tests/engine/animation/AnimatorTestSupport.hpp"

namespace engine::animation_test {
namespace {

// Step length in seconds. Expected times are written as multiples of it because a clip of length 1
// at speed 1 gains exactly this much normalized time per step: 3 * kFrame is 0.05.
constexpr float kFrame = testing_support::TestWorld::kStep;

// Layer 0 "Base Layer" (default "Loop") and layer 1 "Head" (default "New State").
std::shared_ptr<AnimatorController> TableController() {
  auto c = std::make_shared<AnimatorController>();
  const int32_t base = c->AddLayer("Base Layer");
  // The clip lasts 1 s, so on this state normalized time equals seconds played. The arm rises from
  // y 0 to y 1 over that second.
  c->AddState(base, "Loop", MoveClip(1, true, "Arm", {0, 0, 0}, {0, 1, 0}));
  c->AddState(base, "Once", AnimationClip::Make(1, false));
  c->AddState(base, "Intro", AnimationClip::Make(0.5f, false));
  // Exit time is in normalized units, so 1.0 on a 0.5 s clip is 30 steps. The case on this state
  // finds Intro at 29/30 after 29 advancing steps; the next step enters Loop at 0, and two more
  // bring Loop to 2/60.
  c->AddTransition(base, "Intro", "Loop", 1.0f);
  c->AddState(base, "LoopOut", AnimationClip::Make(1, true));
  // On a looping state the exit point comes round in every loop. A play from 0.755 has already
  // passed 0.5, so it leaves at 1.5: 44 steps reach about 1.488 and stay, the 45th reaches 1.505
  // and enters Once at 0. The 0.005 of overshoot is dropped, since five further steps are expected
  // to read exactly 5/60.
  c->AddTransition(base, "LoopOut", "Once", 0.5f);
  c->AddState(base, "Pass", AnimationClip::Make(1, false));
  // The last argument turns the exit time off, so the 0 before it is no threshold. Pass is still
  // seen at time 0 on the step that enters it and is left on the following one.
  c->AddTransition(base, "Pass", "Once", 0, false);
  auto events = AnimationClip::Make(1, false);
  // Events are added latest first on purpose for the check: the recorder must still read Mark,
  // Note, Ping, so firing follows event time and not the order of these calls.
  events->AddEvent(1.0f, "Ping");
  events->AddEvent(0.5f, "Note", 0, 0, "half");
  // An event at time 0 fires on the step that enters the state at 0. A play from 0.6 skips it,
  // along with the one at 0.5.
  events->AddEvent(0.0f, "Mark", 1);
  c->AddState(base, "Events", events);
  auto loopEvents = AnimationClip::Make(1, true);
  loopEvents->AddEvent(0.0f, "Mark", 0);
  // With the Mark at 0 this gives two calls per loop. After the entering step, 140 steps reach
  // 2.33, which covers Mark at 0, 1 and 2 and Scale at 0.5 and 1.5.
  loopEvents->AddEvent(0.5f, "Scale", 0, 0.5f);
  c->AddState(base, "EventsLoop", loopEvents);
  // Normalized time cannot be had by dividing by a length of 0; the expected result is that such a
  // state reads 1.0 from its first step. Its event still fires, and fires once however long the
  // state is kept.
  auto zero = AnimationClip::Make(0, false);
  zero->AddEvent(0, "Ping");
  c->AddState(base, "Zero", zero);
  c->AddState(base, "ZeroOut", AnimationClip::Make(0, false));
  // Since a zero-length state is complete when entered, exit time 1.0 is already met, yet the
  // state is shown for one step before Loop takes over.
  c->AddTransition(base, "ZeroOut", "Loop", 1.0f);
  // A state without a clip also reports 1.0 at once and stays there.
  c->AddState(base, "New State");
  // The state's own speed multiplies the animator's. With both at 2, six steps give 6/60 * 4 =
  // 0.4.
  c->AddState(base, "Fast", AnimationClip::Make(1, false), 2.0f);
  c->SetDefaultState(base, "Loop");
  const int32_t head = c->AddLayer("Head");
  // No default is set for this layer; the tests rely on its first state being the one that runs.
  // The name also exists on layer 0, so lookups have to respect the layer.
  c->AddState(head, "New State");
  c->AddState(head, "Big", AnimationClip::Make(1, true));
  std::string error;
  // A mistake in the table above shows up here with the builder's own message, before it can
  // confuse the cases that use the controller.
  EXPECT_TRUE(c->Build(&error)) << error;
  return c;
}

// One step of a scripted case. The kind decides which fields count: value holds a normalized time,
// a number of steps, seconds, a speed, an on/off flag or a warning count, and is read back
// accordingly in the Runs test. Fields a kind does not use keep their defaults.
struct Action {
  enum class Kind { Play, Frames, Advance, Speed, Enabled, Active, KeepState, Expect, Events, Warnings };
  Kind kind;
  std::string state;
  int32_t layer = 0;
  float value = 0;
  std::string text;
};

// The play is only a request: it takes effect at the next step or Advance, and until then the old
// state is still reported. Of several requests before that step the last one wins, except that an
// unknown state leaves an earlier request standing.
Action PlayAt(std::string state, float normalizedTime, int32_t layer = 0) {
  return {Action::Kind::Play, std::move(state), layer, normalizedTime};
}
// Sends the kKeepTime marker in place of a time. If the state is already running it carries on (30
// steps, then one more, gives 31/60); any other state starts at 0, and so does the same state when
// a restart is due after deactivation.
Action PlayKeep(std::string state, int32_t layer = 0) {
  return {Action::Kind::Play, std::move(state), layer, Animator::kKeepTime};
}
// The count travels in the float field and is cast back when run, which is exact for the small
// whole numbers used here.
Action Frames(int n) { return {Action::Kind::Frames, {}, 0, static_cast<float>(n)}; }
// Moves the animator by hand without stepping the world. The seconds are scaled by the animator's
// speed (0.25 at speed 2 adds 0.5), zero seconds is enough to apply a pending play, and it works
// on a disabled animator too.
Action AdvanceBy(float dt) { return {Action::Kind::Advance, {}, 0, dt}; }
// A negative speed runs time backwards: 12 steps at -1 go from 0.6 to 0.4, and the event passed at
// 0.5 must not fire.
Action SetSpeed(float s) { return {Action::Kind::Speed, {}, 0, s}; }
// Disabling the component only pauses it: time stands still, a pending play waits, and enabling
// resumes from the same time. Compare Active, which restarts the state.
Action Enabled(bool on) { return {Action::Kind::Enabled, {}, 0, on ? 1.0f : 0.0f}; }
// Switches the whole object. Deactivating drops a pending play and makes the default state
// restart, but only at the first step after reactivation; until then the old state and time are
// still reported. A play requested after the deactivation wins over that restart.
Action Active(bool on) { return {Action::Kind::Active, {}, 0, on ? 1.0f : 0.0f}; }
// Can only turn the setting on, so a case that uses it keeps it to its end. With it, time
// continues over a deactivation: 10 steps before and one after give 11/60.
Action KeepState() { return {Action::Kind::KeepState}; }
Action Expect(std::string state, float normalizedTime, int32_t layer = 0) {
  return {Action::Kind::Expect, std::move(state), layer, normalizedTime};
}
// Compares the complete record since the start of the case, not just what is new since the last
// check, so each later expectation repeats the earlier calls.
Action Events(std::string joined) { return {Action::Kind::Events, {}, 0, 0, std::move(joined)}; }
// Also a running total for the case. Playing the same unknown state twice must leave it at 1.
Action Warnings(int n) { return {Action::Kind::Warnings, {}, 0, static_cast<float>(n)}; }

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
struct Case {
  const char* name;
  std::vector<Action> actions;
};

// Counts are often written as 1 + n because the first step only applies the pending play, or
// starts the default state, at its start time; the n steps after it each add 1/60 s. So Frames(1 +
// 150) on the 1 s Loop reads 2.5, not 151/60. Normalized time is not wrapped for looping clips nor
// stopped at 1 for the others. Each row starts from a fresh character on layer 0's Loop, so rows
// do not depend on their order.
const Case kCases[] = {
    {"PlayTakesEffectAtTheNextStep",
     {Expect("Loop", 0), Frames(1), Expect("Loop", 0), Frames(6), Expect("Loop", 0.1f), PlayAt("Once", 0),
      Expect("Loop", 0.1f), Frames(1), Expect("Once", 0), Frames(30), Expect("Once", 0.5f)}},
    {"LoopingTimeGrowsPastOne", {Frames(1 + 150), Expect("Loop", 2.5f)}},
    {"NonLoopingTimeGrowsPastOne", {PlayAt("Once", 0), Frames(1 + 120), Expect("Once", 2.0f)}},
    {"TransitionAtExitTime",
     {PlayAt("Intro", 0), Frames(1 + 29), Expect("Intro", 29 * kFrame / 0.5f), Frames(3), Expect("Loop", 2 * kFrame)}},
    {"LoopingExitTimeCountsFromEntry",
     {PlayAt("LoopOut", 0.755f), Frames(1), Expect("LoopOut", 0.755f), Frames(44), Expect("LoopOut", 0.755f + 44 * kFrame),
      Frames(6), Expect("Once", 5 * kFrame)}},
    {"TransitionWithoutExitTimeLeavesAtTheFirstStep",
     {PlayAt("Pass", 0), Frames(1), Expect("Pass", 0), Frames(1), Expect("Once", 0)}},
    {"EventsFireOnceAtTheirTimes",
     {PlayAt("Events", 0), Frames(1), Events("Mark 1"), Frames(29), Events("Mark 1"), Frames(2),
      Events("Mark 1|Note half"), Frames(30), Events("Mark 1|Note half|Ping"), Frames(60),
      Events("Mark 1|Note half|Ping")}},
    {"LoopingEventsRepeatEachLoop",
     {PlayAt("EventsLoop", 0), Frames(1), Events("Mark 0"), Frames(140),
      Events("Mark 0|Scale 0.50|Mark 0|Scale 0.50|Mark 0")}},
    {"ZeroLengthClipIsCompleteAtOnce",
     {PlayAt("Zero", 0), Frames(1), Expect("Zero", 1.0f), Events("Ping"), Frames(30), Expect("Zero", 1.0f),
      Events("Ping")}},
    {"ZeroLengthStateLeavesAtTheNextStep",
     {PlayAt("ZeroOut", 0), Frames(1), Expect("ZeroOut", 1.0f), Frames(1), Expect("Loop", 0)}},
    {"EmptyStateReportsComplete",
     {PlayAt("New State", 0), Frames(1), Expect("New State", 1.0f), Frames(10), Expect("New State", 1.0f)}},
    {"UnknownStateIsIgnoredAndReportedOnce",
     {Frames(1), PlayAt("Missing", 0), Frames(3), Expect("Loop", 3 * kFrame), Warnings(1), PlayAt("Missing", 0),
      Frames(1), Warnings(1)}},
    {"UnknownStateKeepsAnEarlierPlayPending", {PlayAt("Once", 0), PlayAt("Missing", 0), Frames(1), Expect("Once", 0)}},
    {"LastPlayBeforeTheStepWins", {PlayAt("Once", 0), PlayAt("Intro", 0), Frames(1), Expect("Intro", 0)}},
    {"AnimatorSpeedTwoHalvesTheTime", {SetSpeed(2), PlayAt("Once", 0), Frames(1 + 15), Expect("Once", 0.5f)}},
    {"StateSpeedMultipliesAnimatorSpeed", {SetSpeed(2), PlayAt("Fast", 0), Frames(1 + 6), Expect("Fast", 0.4f)}},
    {"NegativeSpeedRunsBackWithoutEvents",
     {PlayAt("Events", 0.6f), Frames(1), Events(""), SetSpeed(-1), Frames(12), Expect("Events", 0.4f), Events("")}},
    {"AdvanceByHand",
     {PlayAt("Once", 0), AdvanceBy(0), Expect("Once", 0), AdvanceBy(0.25f), Expect("Once", 0.25f), SetSpeed(2),
      AdvanceBy(0.25f), Expect("Once", 0.75f)}},
    {"AdvanceWorksWhileDisabled",
     {Enabled(false), PlayAt("Once", 0), Frames(5), Expect("Loop", 0), AdvanceBy(0), Expect("Once", 0),
      AdvanceBy(0.5f), Frames(10), Expect("Once", 0.5f)}},
    {"DisabledAnimatorPauses",
     {Frames(1 + 6), Expect("Loop", 0.1f), Enabled(false), Frames(30), Expect("Loop", 0.1f), Enabled(true), Frames(6),
      Expect("Loop", 0.2f)}},
    {"KeepTimeLetsTheCurrentStateRun",
     {Frames(1 + 30), PlayKeep("Loop"), Frames(1), Expect("Loop", 31 * kFrame), PlayAt("Loop", 0), Frames(1),
      Expect("Loop", 0)}},
    {"KeepTimeStartsAnotherStateAtZero", {Frames(31), PlayKeep("Once"), Frames(1), Expect("Once", 0)}},
    {"PlayFromTheMiddle", {PlayAt("Once", 0.5f), Frames(1), Expect("Once", 0.5f), Frames(30), Expect("Once", 1.0f)}},
    {"DeactivationRestartsTheDefaultStateAtTheNextStep",
     {PlayAt("Once", 0), Frames(1 + 10), Active(false), Frames(5), Expect("Once", 10 * kFrame), Active(true),
      Expect("Once", 10 * kFrame), Frames(1), Expect("Loop", 0)}},
    {"KeepStateOnDisableResumesWhereItWas",
     {KeepState(), PlayAt("Once", 0), Frames(1 + 10), Active(false), Frames(5), Active(true), Frames(1),
      Expect("Once", 11 * kFrame)}},
    {"PlayOnReactivationWinsOverTheRestart",
     {PlayAt("Once", 0), Frames(1 + 10), Active(false), Active(true), PlayAt("Once", 0.5f), Frames(1),
      Expect("Once", 0.5f)}},
    {"KeepTimePlayWhileARestartIsDueStartsTheStateAgain",
     {PlayAt("Once", 0), Frames(1 + 10), Active(false), PlayKeep("Once"), Active(true), Frames(1),
      Expect("Once", 0)}},
    {"PlayBeforeDeactivationIsDropped",
     {PlayAt("Once", 0), Active(false), Active(true), Frames(1), Expect("Loop", 0)}},
    {"AnyLayerPlaysOnTheFirstLayerWithTheState",
     {PlayAt("Big", 0, Animator::kAnyLayer), Frames(1), Expect("Big", 0, 1), Expect("Loop", 0, 0)}},
    {"LayersRunSideBySide",
     {PlayAt("Big", 0, 1), PlayAt("Once", 0, 0), Frames(1 + 30), Expect("Once", 0.5f, 0), Expect("Big", 0.5f, 1)}},
    {"PlayOnAMissingLayerIsIgnored", {PlayAt("Once", 0, 5), Frames(1), Expect("Loop", 0), Warnings(1)}},
    {"StateOfAnotherLayerIsUnknownHere", {PlayAt("Big", 0, 0), Frames(1), Expect("Loop", 0), Warnings(1)}},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AnimatorCase : public ::testing::TestWithParam<Case> {};

TEST_P(AnimatorCase, Runs) {
  // Declared before the character so that it is in place while the world and animator are built,
  // and outlives them.
  LogCapture log;
  Character c(TableController());
  int step = 0;
  for (const Action& a : GetParam().actions) {
    // Adds the zero-based position in the action list to any failure inside this pass of the loop,
    // since many actions share the same check below.
    SCOPED_TRACE(::testing::Message() << "action " << step++);
    switch (a.kind) {
      case Action::Kind::Play: c.animator->Play(a.state, a.layer, a.value); break;
      case Action::Kind::Frames: c.Frames(static_cast<int>(a.value)); break;
      case Action::Kind::Advance: c.animator->Advance(a.value); break;
      case Action::Kind::Speed: c.animator->SetSpeed(a.value); break;
      case Action::Kind::Enabled: c.animator->SetEnabled(a.value != 0); break;
      case Action::Kind::Active: c.object->SetActive(a.value != 0); break;
      case Action::Kind::KeepState: c.animator->SetKeepStateOnDisable(true); break;
      case Action::Kind::Expect: {
        AnimatorStateInfo info = c.animator->GetCurrentAnimatorStateInfo(a.layer);
        EXPECT_EQ(info.shortNameHash, Animator::StringToHash(a.state)) << "expected state " << a.state;
        // The tolerance absorbs rounding added up over many steps but is far below one step (about
        // 0.0167), so being a single step early or late still fails.
        EXPECT_NEAR(info.normalizedTime, a.value, 1e-4f) << "in state " << a.state;
        // The short query must agree with the full one at every expectation in the table, which
        // covers it for all these situations at no extra cost.
        const AnimatorStateTime brief = c.animator->GetCurrentStateTime(a.layer);
        EXPECT_EQ(brief.shortNameHash, info.shortNameHash);
        // Compares bits because float equality would accept 0 for -0 and reject a NaN against
        // itself; both queries have to return the very same value.
        EXPECT_EQ(std::bit_cast<uint32_t>(brief.normalizedTime), std::bit_cast<uint32_t>(info.normalizedTime));
        break;
      }
      case Action::Kind::Events: EXPECT_EQ(c.recorder->Joined(), a.text); break;
      case Action::Kind::Warnings:
        EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(a.value)) << log.Dump();
        break;
    }
  }
  // No case may log an error. Unknown states and layers are expected to be warnings only.
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

// The generator replaces GoogleTest's numeric suffixes with the row names, so a single row can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Table, AnimatorCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });


TEST(AnimatorQueries, StateInfoDescribesTheCurrentState) {
  Character c(TableController());
  c.animator->Play("Fast", 0, 0);
  c.Frames(1);
  AnimatorStateInfo info = c.animator->GetCurrentAnimatorStateInfo(0);
  // The full path is the layer name, a dot and the state name; IsName accepts either this or the
  // short form.
  EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Fast"));
  EXPECT_TRUE(info.IsName("Fast"));
  EXPECT_TRUE(info.IsName("Base Layer.Fast"));
  EXPECT_FALSE(info.IsName("Once"));
  // Length is the clip's own. The state speed of 2 is reported separately and does not halve it.
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_FLOAT_EQ(info.speed, 2.0f);
  EXPECT_FALSE(info.loop);
  EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(1).IsName("New State"));
  // The Head layer is in its state without a clip, which means length 0 and a null clip, even
  // though its normalized time reads as complete.
  EXPECT_EQ(c.animator->GetCurrentAnimatorStateInfo(1).length, 0.0f);
  EXPECT_EQ(c.animator->GetCurrentAnimatorClip(1), nullptr);
  EXPECT_NE(c.animator->GetCurrentAnimatorClip(0), nullptr);
  // A layer that does not exist reports nothing.
  EXPECT_EQ(c.animator->GetCurrentAnimatorStateInfo(2).shortNameHash, 0);
  EXPECT_EQ(c.animator->GetCurrentAnimatorStateInfo(-1).shortNameHash, 0);
  EXPECT_EQ(c.animator->GetCurrentStateTime(2).shortNameHash, 0);
  EXPECT_EQ(c.animator->GetCurrentStateTime(-1).shortNameHash, 0);
}

TEST(AnimatorQueries, LayersAndStatesAreFoundByNameAndHash) {
  Character c(TableController());
  EXPECT_EQ(c.animator->layerCount(), 2);
  EXPECT_EQ(c.animator->GetLayerName(1), "Head");
  EXPECT_EQ(c.animator->GetLayerIndex("Head"), 1);
  EXPECT_EQ(c.animator->GetLayerIndex("Legs"), -1);
  EXPECT_TRUE(c.animator->HasState(0, Animator::StringToHash("Intro")));
  EXPECT_TRUE(c.animator->HasState(0, Animator::StringToHash("Base Layer.Intro")));
  // A hash is looked up only in the layer asked for: Intro exists on layer 0 and must not be found
  // from layer 1.
  EXPECT_FALSE(c.animator->HasState(1, Animator::StringToHash("Intro")));
  EXPECT_TRUE(c.animator->HasState(1, Animator::StringToHash("Big")));
  EXPECT_FALSE(c.animator->HasState(2, Animator::StringToHash("Big")));
  // Uses the overload that takes a hash. One step applies the play without advancing, so the time
  // asked for can be read back unchanged.
  c.animator->Play(Animator::StringToHash("Big"), 1, 0.25f);
  c.Frames(1);
  EXPECT_NEAR(c.animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.25f, 1e-5f);
}

TEST(AnimatorQueries, DefaultStateIsReportedBeforeAnyStep) {
  testing_support::TestWorld world;
  auto* animator = SceneObject::Create("Fresh")->AddComponent<Animator>();
  // With no controller there are no layers, and a state query answers hash 0.
  EXPECT_EQ(animator->layerCount(), 0);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
  animator->SetController(AssetRef<AnimatorController>(TableController()));
  // No step has run since the controller was set, yet the default state must already be visible at
  // time 0.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_EQ(animator->GetCurrentStateTime(0).shortNameHash, Animator::StringToHash("Loop"));
}

TEST(AnimatorQueries, PlayByHashFindsTheStateOfTheCurrentController) {
  Character c(TableController());
  const int32_t once = Animator::StringToHash("Once");
  c.animator->Play(once, 0, 0);
  c.Frames(1);
  EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(0).IsName("Once"));
  // The same name at another index.
  auto other = std::make_shared<AnimatorController>();
  other->AddLayer("Base Layer");
  // Once is state 0 here but state 1 in the first controller. If the animator kept an index from
  // the earlier play, it would land on Idle; the length of 2 also proves which controller's clip
  // is in use.
  other->AddState(0, "Once", AnimationClip::Make(2, false));
  other->AddState(0, "Idle", AnimationClip::Make(1, true));
  // Makes Idle the default, so ending in Once can only come from the play and not from the
  // controller's start.
  other->SetDefaultState(0, "Idle");
  c.animator->SetController(AssetRef<AnimatorController>(other));
  c.animator->Play(once, 0, 0.5f);
  c.Frames(1);
  const AnimatorStateInfo info = c.animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Once"));
  EXPECT_EQ(info.length, 2.0f);
}

// Hashes may be stored with content, so the function must never change.
TEST(AnimatorHash, IsThirtyTwoBitFnv1aReadAsSigned) {
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int32_t>(2166136261u));
  // The top bit of this value is set, so the signed result is negative. Code that stores or
  // compares hashes must not treat negative values as invalid.
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int32_t>(0xe40c292cu));
  EXPECT_EQ(Animator::StringToHash("foobar"), static_cast<int32_t>(0xbf9cf968u));
  EXPECT_NE(Animator::StringToHash("char_walk_ill"), Animator::StringToHash("char_idle_ill"));
  // Both sides are the same call, so this says nothing about the value; it fails to compile if the
  // function stops being usable in constant expressions.
  static_assert(AnimatorStringToHash("New State") == AnimatorStringToHash("New State"));
}

TEST(AnimatorWithoutController, IgnoresPlaysAndReportsOnce) {
  LogCapture log;
  testing_support::TestWorld world;
  SceneObject* object = SceneObject::Create("Bare");
  auto* animator = object->AddComponent<Animator>();
  animator->Play("Idle", 0, 0);
  // The repeated play, the steps and the manual advance below must not add to the one warning.
  animator->Play("Idle", 0, 0);
  world.Step(2);
  animator->Advance(0.5f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
  EXPECT_TRUE(log.Contains("no usable controller"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
}

TEST(AnimatorWithoutController, ABrokenControllerIsReportedAndActsAsNone) {
  LogCapture log;
  auto controller = std::make_shared<AnimatorController>();
  controller->AddLayer("Base Layer");
  controller->AddState(0, "Walk");
  // Run is never added, so the controller cannot be built. The animator has to report the reason
  // and then behave as if it had no controller, with 0 layers.
  controller->SetDefaultState(0, "Run");
  Character c(controller);
  c.Frames(2);
  EXPECT_TRUE(log.Contains("default state 'Run' does not exist")) << log.Dump();
  EXPECT_EQ(c.animator->layerCount(), 0);
}

// Each entry pairs a defective controller with a piece of text its error must contain. The text
// includes the offending name or value, so a vague message fails as well.
TEST(AnimatorController, BuildNamesWhatIsWrong) {
  struct BadCase {
    const char* what;
    std::function<void(AnimatorController&)> make;
  } cases[] = {
      {"transition to unknown state 'Nowhere'",
       [](AnimatorController& c) {
         c.AddLayer("L");
         c.AddState(0, "A");
         c.AddTransition(0, "A", "Nowhere");
       }},
      {"two states named 'A'",
       [](AnimatorController& c) {
         c.AddLayer("L");
         c.AddState(0, "A");
         c.AddState(0, "A");
       }},
      {"exit time -1",
       [](AnimatorController& c) {
         c.AddLayer("L");
         c.AddState(0, "A");
         c.AddState(0, "B");
         c.AddTransition(0, "A", "B", -1.0f);
       }},
  };
  for (const auto& bad : cases) {
    // A new controller for every entry keeps one defect from hiding another.
    AnimatorController c;
    bad.make(c);
    std::string error;
    EXPECT_FALSE(c.Build(&error)) << bad.what;
    EXPECT_NE(error.find(bad.what), std::string::npos) << "error was: " << error;
    EXPECT_FALSE(c.IsBuilt());
  }
}

// A controller changed after an animator started on it restarts that animator's layers.
TEST(AnimatorController, RebuildingRestartsTheAnimatorsOnIt) {
  auto controller = TableController();
  Character c(controller);
  // Moves away from the default state first; otherwise a restart could not be told from simply
  // staying in Loop.
  c.animator->Play("Once", 0, 0);
  c.Frames(10);
  // The controller is already built and in use when this state is added, and the test does not
  // call Build again. The next step has to notice the change and return to Loop.
  controller->AddState(0, "Later", AnimationClip::Make(1, false));
  c.Frames(1);
  EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  // Shows that the restarted layer knows the added state, not merely that it was reset.
  c.animator->Play("Later", 0, 0);
  c.Frames(1);
  EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(0).IsName("Later"));
}

}  // namespace
}  // namespace engine::animation_test
