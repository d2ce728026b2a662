// The haptics manager: its stored switch, the support and switch checks, the
// Android back end, bursts over fixed frames, and the selection feedback of
// presses on selectable controls (with and without an AutoHaptic).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/PlatformServices.hpp"
#include "src/framework/audio/AutoHaptic.hpp"
#include "src/framework/core/locator/Plimso.hpp"
#include "tests/src/framework/audio/AudioRig.hpp"
#include "tests/src/framework/audio/PressScene.hpp"

namespace {

using audio_rig::RecordingHaptics;
using audio_rig::Rig;
using audio_rig::RigOptions;
using HapticType = PLHaptics::Haptics::HapticsManager::HapticType;
using Pulse = RecordingHaptics::Pulse;

// The back end receives plain integers, so the enum values are converted once for comparing with
// recorded pulses.
constexpr int32_t kMedium = static_cast<int32_t>(HapticType::MEDIUM);
constexpr int32_t kSelection = static_cast<int32_t>(HapticType::SELECTION);

// The back end keeps the pointer and writes through it as long as the rig lives, so callers
// declare the vector before the rig.
RigOptions Recording(std::vector<Pulse>* pulses, bool supported = true) {
  RigOptions options;
  options.haptics = std::make_unique<RecordingHaptics>(supported, pulses);
  return options;
}

int CountOf(const std::vector<Pulse>& pulses, int32_t type) {
  return static_cast<int>(std::count_if(pulses.begin(), pulses.end(), [type](const Pulse& p) { return p.type == type; }));
}

class HapticsTest : public audio_rig::RigTest {};

// The inner scope ends the first world before the second rig starts, and only the settings store
// carries over between them. The fixture does not empty it in between, which is what makes the
// second rig a restart.
TEST_F(HapticsTest, SwitchIsOnAtFirstAndKeptInTheHapticBucketForTheNextRun) {
  {
    Rig run;
    EXPECT_TRUE(run.haptics->Enabled());
    run.haptics->SetEnabled(false);
    EXPECT_FALSE(run.haptics->Enabled());
    ASSERT_NE(run.save.GetBucketForKey("haptic_enabled"), nullptr);
    EXPECT_EQ(run.save.GetBucketForKey("haptic_enabled")->GetBucketKey(), "BUCKET_HAPTIC_MANAGER");
    // The manager keeps no copy: a write to the store is what it reads next.
    PLCore::Plimso::SetBool("haptic_enabled", true);
    EXPECT_TRUE(PLCore::Umbrella::Instance().Haptics()->GetEnabled());
    run.haptics->SetEnabled(false);
    // Saved after the second switch-off, so what the next run finds is off, although the write
    // through Plimso had turned it on for a moment.
    run.save.SaveToDisk();
  }
  // The store holds one entry for the whole bucket; the switch lives inside it and has no key of
  // its own there.
  EXPECT_TRUE(engine::SettingsStore::Instance().HasKey("BUCKET_HAPTIC_MANAGER"));
  EXPECT_FALSE(engine::SettingsStore::Instance().HasKey("haptic_enabled"));
  Rig restarted;
  EXPECT_FALSE(restarted.haptics->Enabled());
}

TEST_F(HapticsTest, AndroidBackEndGivesTheKeyPressFeedbackWhateverTheType) {
  Rig rig;
  // Looked at before the loop below clears the record. The constant is fetched when the manager
  // starts up and not per trigger, as the exact match in the loop shows.
  const auto& calls = engine::platform::RecordedPlatformCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GetStaticIntField(android.view.HapticFeedbackConstants, VIRTUAL_KEY)"),
            calls.end());
  EXPECT_TRUE(rig.haptics->Supported());
  for (int32_t type = 0; type <= static_cast<int32_t>(HapticType::FAIL); ++type) {
    // Cleared for each type, so the comparison sees the calls of a single trigger: exactly one,
    // with the same argument for each type.
    engine::platform::ClearRecordedPlatformCalls();
    PLCore::Plimso::TriggerHaptics(static_cast<HapticType>(type));
    EXPECT_EQ(engine::platform::RecordedPlatformCalls(), std::vector<std::string>{"performHapticFeedback(1)"}) << type;
  }
}

// Support and switch must both hold. The three types triggered give 3 pulses in the first row, and
// one missing condition is enough for 0.
TEST_F(HapticsTest, TriggersReachTheBackEndOnlyWhenSupportedAndSwitchedOn) {
  const struct {
    bool supported;
    bool enabled;
    int expected;
  } table[] = {{true, true, 3}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
  for (const auto& row : table) {
    SCOPED_TRACE(testing::Message() << "supported " << row.supported << ", enabled " << row.enabled);
    engine::SettingsStore::Instance().ResetForTests();
    std::vector<Pulse> pulses;
    Rig rig(Recording(&pulses, row.supported));
    EXPECT_EQ(rig.haptics->Supported(), row.supported);
    rig.haptics->SetEnabled(row.enabled);
    for (HapticType type : {HapticType::LIGHT, HapticType::HEAVY, HapticType::FAIL}) rig.haptics->Trigger(type);
    EXPECT_EQ(static_cast<int>(pulses.size()), row.expected);
    // The single triggers are dropped so that the burst is counted alone. Half a second is 30
    // frames, ample for the three pulses that follow the first.
    pulses.clear();
    rig.haptics->TriggerBurst(4, 0.05f);
    rig.world.StepSeconds(0.5f);
    EXPECT_EQ(static_cast<int>(pulses.size()), row.expected == 0 ? 0 : 4);
  }
}

// The bare manager sits beside the rig's own, which uses the Android back end. The record is
// cleared after start-up, so any call found in it would come from the triggers made here, and the
// five frames give a burst time to show itself.
TEST_F(HapticsTest, ManagerBeforeInitialiseTriggersNothing) {
  Rig rig;
  auto* bare = rig.world->CreateObject("Bare")->AddComponent<PLHaptics::Haptics::HapticsManager>();
  engine::platform::ClearRecordedPlatformCalls();
  bare->Trigger(HapticType::HEAVY);
  bare->TriggerBurst(3, 0.01f);
  rig.world.Step(5);
  EXPECT_FALSE(bare->Supported());
  EXPECT_TRUE(engine::platform::RecordedPlatformCalls().empty());
}

TEST_F(HapticsTest, DefaultBurstGivesFifteenMediumPulsesWithRandomGapsBelowATenth) {
  std::vector<Pulse> pulses;
  Rig rig(Recording(&pulses));
  // Taken before the burst starts, so the first pulse can be shown to fall in the very same frame.
  const uint64_t start = rig.world->clock().frameCount;
  PLCore::Umbrella::Instance().Haptics()->TriggerBurst();
  ASSERT_EQ(pulses.size(), 1u);  // the first pulse comes at once
  // Fifteen pulses have 14 gaps of at most 6 frames, 84 in all, so the burst ends well within
  // these 120 frames and under the limit of 90 checked last.
  rig.world.StepSeconds(2.0f);
  ASSERT_EQ(pulses.size(), 15u);
  EXPECT_EQ(CountOf(pulses, kMedium), 15);
  EXPECT_EQ(pulses.front().frame, start);
  std::set<uint64_t> gaps;
  for (std::size_t i = 1; i < pulses.size(); ++i) {
    const uint64_t gap = pulses[i].frame - pulses[i - 1].frame;
    // At most one pulse per frame, and a wait below 0.1 s ends within six frames of 1/60 s.
    EXPECT_GE(gap, 1u) << i;
    EXPECT_LE(gap, 6u) << i;
    gaps.insert(gap);
  }
  EXPECT_GT(gaps.size(), 1u) << "the gaps are drawn at random";
  EXPECT_LT(pulses.back().frame - start, 90u);
}

// A count of zero has to be caught before the first pulse, which otherwise comes at once. In a
// running burst the switch is asked again for each pulse, so turning it off silences the rest.
TEST_F(HapticsTest, EveryBurstPulseChecksTheSwitchAndAnEmptyBurstGivesNone) {
  std::vector<Pulse> pulses;
  Rig rig(Recording(&pulses));
  rig.haptics->TriggerBurst(0);
  rig.world.Step(10);
  EXPECT_TRUE(pulses.empty());

  // With at most one pulse per frame after the first, no more than 4 of the 30 are out after three
  // frames, so plenty remain to be held back.
  rig.haptics->TriggerBurst(30, 0.05f);
  rig.world.Step(3);
  const std::size_t beforeOff = pulses.size();
  ASSERT_GE(beforeOff, 1u);
  rig.haptics->SetEnabled(false);
  rig.world.StepSeconds(2.0f);
  EXPECT_EQ(pulses.size(), beforeOff);
}

// One frame with a press, as the selection feedback sees it.
struct PressCase {
  // The defaults describe a press on an untagged, interactable button with haptics on, giving one
  // pulse. Rows are filled by position, so each spells out its fields up to the last one that
  // differs, and a new field belongs at the end.
  const char* what;
  const char* tag = "";
  bool interactable = true;
  bool onButton = true;
  bool hapticsOn = true;
  bool withAutoHaptic = false;
  int selections = 1;
};

// The manager gives selection feedback by itself and an AutoHaptic adds its own, hence 2 pulses
// when both are present. The tag and the switch each silence both of them, hence 0.
TEST_F(HapticsTest, PressOnASelectableControlGivesSelectionFeedback) {
  const PressCase table[] = {
      {"plain button"},
      {"button tagged DontTriggerHaptic", "DontTriggerHaptic", true, true, true, false, 0},
      {"other tags do not matter", "DontTriggerAutoButtonSound"},
      {"scenery", "", true, false, true, false, 0},
      {"button that is not interactable", "", false, true, true, false, 0},
      {"haptics switched off", "", true, true, false, false, 0},
      {"manager and AutoHaptic each trigger", "", true, true, true, true, 2},
      {"AutoHaptic leaves tagged buttons out too", "DontTriggerHaptic", true, true, true, true, 0},
      {"AutoHaptic obeys the switch too", "", true, true, false, true, 0},
  };
  for (const PressCase& c : table) {
    SCOPED_TRACE(c.what);
    engine::SettingsStore::Instance().ResetForTests();
    std::vector<Pulse> pulses;
    Rig rig(Recording(&pulses));
    audio_rig::PressScene ui(rig.world.world());
    engine::Button* button = ui.AddButton("Button", 100, 100, c.tag);
    button->SetInteractable(c.interactable);
    ui.AddImage("Scenery", 600, 600);
    if (c.withAutoHaptic) rig.world->CreateObject("AutoHaptic")->AddComponent<PLGameplay::AutoHaptic>();
    rig.haptics->SetEnabled(c.hapticsOn);
    // The controls and the AutoHaptic get a first frame before the press, which is delivered by
    // the step after it.
    rig.world.Step();

    if (c.onButton)
      ui.Press(100, 100);
    else
      ui.Press(600, 600);
    rig.world.Step();
    EXPECT_EQ(CountOf(pulses, kSelection), c.selections);
    // Holding the pointer down gives nothing more; only the frame it went down counts.
    rig.world.Step(5);
    // Counts pulses of every type, so this also shows that nothing but selection feedback was
    // given.
    EXPECT_EQ(static_cast<int>(pulses.size()), c.selections);
  }
}

// The second tap is judged by what lies under it, not by the button pressed before.
TEST_F(HapticsTest, PressOnSceneryAfterAButtonGivesNoFeedback) {
  std::vector<Pulse> pulses;
  Rig rig(Recording(&pulses));
  audio_rig::PressScene ui(rig.world.world());
  ui.AddButton("Button", 100, 100);
  ui.AddImage("Scenery", 600, 600);
  rig.world.Step();
  ui.Tap(100, 100);
  rig.world.Step();
  ASSERT_EQ(CountOf(pulses, kSelection), 1);
  ui.Tap(600, 600);
  rig.world.Step();
  // The pulses are not cleared between the taps, so a total still at 1 means the second tap added
  // none.
  EXPECT_EQ(CountOf(pulses, kSelection), 1);
}

}  // namespace
