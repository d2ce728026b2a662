// The settings on the real game: the gear button opens them, each switch changes
// the framework's stored switch and what it controls (the mixer's snapshot, the
// vibrations), "hold to boost" turns a resting finger into taps, and "new game"
// starts over only once it is confirmed.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.hpp"
#include "src/framework/audio/AudioInterface.hpp"
#include "src/framework/core/locator/Plimso.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/framework/core/base/CoreEvents.hpp"
#include "src/game/settings/NewGame.hpp"
#include "src/game/settings/SettingsPopUp.hpp"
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

}  // namespace
}  // namespace stories
