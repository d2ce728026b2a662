// The settings on the real game: the gear button opens them, each switch changes
// the framework's stored switch and what it controls (the mixer's snapshot, the
// vibrations), "hold to boost" turns a resting finger into taps, and "new game"
// starts over only once it is confirmed; "copy progress" puts the current code on
// the clipboard, "paste progress" shows what a code holds and replaces the
// progress only once that is confirmed, and refuses bad codes without a change.
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioMixer.hpp"
#include "engine/platform/Clipboard.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/audio/AudioInterface.hpp"
#include "src/framework/core/locator/Plimso.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/framework/core/base/CoreEvents.hpp"
#include "src/game/settings/NewGame.hpp"
#include "src/game/settings/SettingsPopUp.hpp"
#include "src/game/transfer/ReplaceProgress.hpp"
#include "tests/content/stories/StoryScene.hpp"

namespace stories {
namespace {

class SettingsStory : public StoryScene {
 protected:
  engine::SceneObject& OpenSettings() {
    Click(ObjectAt(Hud(), "Settings Button"));
    Step(30);
    auto popUps = world().FindObjectsOfType<SettingsPopUp>();
    EXPECT_EQ(popUps.size(), 1u);
    return *popUps.at(0)->sceneObject();
  }
  void Press(engine::SceneObject& popUp, std::string_view path) {
    Click(ObjectAt(popUp, path));
    Step(2);
  }
  std::string CurrentSnapshot() {
    auto interfaces = world().FindObjectsOfType<PLAudio::Interface::AudioInterface>();
    EXPECT_EQ(interfaces.size(), 1u);
    engine::AudioMixer* mixer = interfaces.at(0)->GetAudioMixer();
    for (const char* name : {"All", "None", "Music", "SFX"})
      if (mixer->FindSnapshot(name)->IsCurrent()) return name;
    return "none current";
  }
};

TEST_F(SettingsStory, EachSwitchChangesItsStoredSwitchAndWhatItControls) {
  Start();
  engine::SceneObject& popUp = OpenSettings();
  PLCore::Umbrella& umbrella = PLCore::Umbrella::Instance();
  EXPECT_EQ(TextAt(popUp, "Panel/Music Row/Switch/State"), "On");
  EXPECT_EQ(CurrentSnapshot(), "All");

  Press(popUp, "Panel/Music Row/Switch");
  EXPECT_FALSE(umbrella.Core()->GetBool("MUSIC_ENABLED", true));
  EXPECT_EQ(CurrentSnapshot(), "SFX") << "music silenced, effects still on";
  EXPECT_EQ(TextAt(popUp, "Panel/Music Row/Switch/State"), "Off");

  Press(popUp, "Panel/Effects Row/Switch");
  EXPECT_FALSE(umbrella.Core()->GetBool("SFX_ENABLED", true));
  EXPECT_EQ(CurrentSnapshot(), "None");
  Press(popUp, "Panel/Music Row/Switch");
  EXPECT_EQ(CurrentSnapshot(), "Music");

  Press(popUp, "Panel/Vibration Row/Switch");
  EXPECT_FALSE(umbrella.Core()->GetBool("haptic_enabled", true));
  pulses_.clear();
  PLCore::Plimso::TriggerHaptics(PLCore::Plimso::HapticType::HEAVY);
  EXPECT_TRUE(pulses_.empty()) << "vibration is off";
  EXPECT_EQ(TextAt(popUp, "Panel/Vibration Row/Switch/State"), "Off");

  // Open settings pause nothing: the hospital goes on.
  const double before = Time();
  Step(60);
  EXPECT_GT(Time(), before);
  // The back event closes them.
  PLCore::Events::CoreEvents::SystemBackPressed.Invoke();
  Step(30);
  EXPECT_TRUE(world().FindObjectsOfType<SettingsPopUp>().empty());
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(SettingsStory, HoldToBoostCountsAHeldFingerAsThreeTapsASecond) {
  Start();
  auto heldFor = [&](float seconds) {
    input_->Press(kWidth * 0.5f, kHeight * 0.5f);
    StepSeconds(seconds);
    const float mult = Upgrades().TapMult();
    input_->Release(kWidth * 0.5f, kHeight * 0.5f);
    Step(600);  // the multiplier falls back to its floor
    return mult;
  };
  const float withoutBoost = heldFor(2.0f);
  engine::SceneObject& popUp = OpenSettings();
  Press(popUp, "Panel/Hold to boost Row/Switch");
  EXPECT_EQ(TextAt(popUp, "Panel/Hold to boost Row/Switch/State"), "On");
  Press(popUp, "Panel/Close");
  Step(30);
  const float withBoost = heldFor(2.0f);
  // One press, then 3 a second for 2 s: 7 presses of +0.1, less 2 s of decay.
  EXPECT_NEAR(withoutBoost, 1.0f, 0.01f) << "a press held without the option is one tap, long decayed";
  EXPECT_GT(withBoost, 1.0f + 0.1f * 6 - 0.24f * 2 - 0.05f);
}

TEST_F(SettingsStory, NewGameStartsOverOnlyWhenConfirmed) {
  int requests = 0;
  NewGame::SetHandler([&] { ++requests; });
  Start();
  engine::SceneObject& popUp = OpenSettings();
  Press(popUp, "Panel/New Game");
  EXPECT_TRUE(ObjectAt(popUp, "Panel/Confirm New Game").activeSelf());
  Press(popUp, "Panel/Confirm New Game/No");
  EXPECT_FALSE(ObjectAt(popUp, "Panel/Confirm New Game").activeSelf());
  EXPECT_EQ(requests, 0);
  Press(popUp, "Panel/New Game");
  Press(popUp, "Panel/Confirm New Game/Yes");
  EXPECT_EQ(requests, 1);
  NewGame::SetHandler(nullptr);
}

// The clipboard's text as the game would read it.
std::string ClipboardText() {
  std::string text;
  engine::platform::SystemClipboard().Read([&](const engine::platform::ClipboardResult& r) { text = r.text; });
  return text;
}

void PutOnClipboard(const std::string& text) { engine::platform::SystemClipboard().Write(text, nullptr); }

// The progress the store holds, as the player is shown it.
std::string StoredProgress() {
  return ProgressCode::Describe(ProgressCode::Summarise(ProgressCode::Collect(engine::SettingsStore::Instance())));
}

// A host that can restart with pasted progress, for as long as the test runs.
struct RecordingHost {
  std::optional<ProgressCode::Values> replacedWith;
  int requests = 0;
  RecordingHost() {
    ReplaceProgress::SetHandler([this](ProgressCode::Values values) {
      replacedWith = std::move(values);
      ++requests;
    });
  }
  ~RecordingHost() { ReplaceProgress::SetHandler(nullptr); }
};

TEST_F(SettingsStory, CopyPutsTheCodeOfTheProgressAsItIsNowOnTheClipboard) {
  Start();
  SetMoney(4321);
  Step(2);
  engine::SceneObject& popUp = OpenSettings();
  // The switch waits in the framework's bucket until a save: the code must carry it.
  Press(popUp, "Panel/Music Row/Switch");
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  const std::string audioBefore = store.GetString("Audio");
  // Without a host that can restart, progress can be copied but not pasted here.
  EXPECT_TRUE(ObjectAt(popUp, "Panel/Copy Progress").activeSelf());
  EXPECT_FALSE(ObjectAt(popUp, "Panel/Paste Progress").activeSelf());

  Press(popUp, "Panel/Copy Progress");
  EXPECT_EQ(TextAt(popUp, "Panel/Transfer Status"), "Copied");
  const ProgressCode::Reading reading = ProgressCode::Read(ClipboardText());
  ASSERT_TRUE(reading.values) << reading.error;
  EXPECT_EQ(ProgressCode::Summarise(*reading.values).money, 4321);
  EXPECT_NE(store.GetString("Audio"), audioBefore) << "the switch was saved before the copy";
  EXPECT_EQ(reading.values->at("Audio"), engine::SettingValue(store.GetString("Audio")));
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(SettingsStory, PasteShowsWhatTheCodeHoldsAndReplacesOnlyWhenConfirmed) {
  RecordingHost host;
  Start();
  const ProgressCode::Values theirs = {{"Bank", std::string("98765")},
                                       {"levelHOSPITAL_SIZE", int32_t{2}},
                                       {"levelPRICE", int32_t{5}},
                                       {"levelSPEED", int32_t{4}},
                                       {"CURRENT_LEVEL", int32_t{3}}};
  PutOnClipboard(ProgressCode::Make(theirs));
  const std::string ours = StoredProgress();
  engine::SceneObject& popUp = OpenSettings();
  ASSERT_TRUE(ObjectAt(popUp, "Panel/Paste Progress").activeSelf());

  Press(popUp, "Panel/Paste Progress");
  ASSERT_TRUE(ObjectAt(popUp, "Panel/Confirm Paste").activeSelf());
  EXPECT_EQ(TextAt(popUp, "Panel/Confirm Paste/Question"),
            "Replace your progress with this code's?\n$98765, hospital level 3, rooms 2, price 5, speed 4\n"
            "Yours is kept aside, not deleted.");
  Press(popUp, "Panel/Confirm Paste/No");
  EXPECT_FALSE(ObjectAt(popUp, "Panel/Confirm Paste").activeSelf());
  EXPECT_EQ(host.requests, 0);

  Press(popUp, "Panel/Paste Progress");
  EXPECT_EQ(host.requests, 0) << "not before the yes";
  EXPECT_EQ(StoredProgress(), ours) << "the game itself changes nothing";
  Press(popUp, "Panel/Confirm Paste/Yes");
  EXPECT_EQ(host.requests, 1);
  EXPECT_EQ(host.replacedWith, theirs);
  EXPECT_FALSE(ObjectAt(popUp, "Panel/Confirm Paste").activeSelf());
  EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(SettingsStory, ABadCodeIsRefusedWithItsReasonAndChangesNothing) {
  RecordingHost host;
  Start();
  const std::string good = ProgressCode::Make({{"Bank", std::string("5")}});
  struct Case {
    const char* name;
    std::string code;
    const char* reason;
  };
  const Case cases[] = {
      {"nothing on the clipboard", "", "the code is empty"},
      {"malformed", "my progress, please", "not a progress code of this game"},
      {"truncated", good.substr(0, good.size() - 12), "incomplete"},
      {"foreign", "OTHERGAME-1-" + good.substr(11), "not a progress code of this game"},
      {"from a future version", "HOSPITAL-2-" + good.substr(11), "newer version of the game"},
  };
  SetMoney(777);
  Step(2);
  const std::string before = StoredProgress();
  engine::SceneObject& popUp = OpenSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutOnClipboard(c.code);
    Press(popUp, "Panel/Paste Progress");
    const std::string status = TextAt(popUp, "Panel/Transfer Status");
    EXPECT_EQ(status.rfind("Refused: ", 0), 0u) << status;
    EXPECT_NE(status.find(c.reason), std::string::npos) << status;
    EXPECT_NE(status.find("Nothing was changed."), std::string::npos) << status;
    EXPECT_FALSE(ObjectAt(popUp, "Panel/Confirm Paste").activeSelf());
  }
  EXPECT_EQ(host.requests, 0);
  EXPECT_EQ(Money(), 777);
  EXPECT_EQ(StoredProgress(), before);
}

}  // namespace
}  // namespace stories
