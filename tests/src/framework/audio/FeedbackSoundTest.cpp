// The click of presses on selectable controls, and the sound toggle that
// switches music and effects together.
#include <gtest/gtest.h>

#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/TypeInfo.hpp"
#include "src/framework/audio/AudioAutoButton.hpp"
#include "src/framework/audio/SoundToggleWidget.hpp"
#include "tests/src/framework/audio/AudioRig.hpp"
#include "tests/src/framework/audio/PressScene.hpp"

namespace {

using audio_rig::LastFrameLevel;
using audio_rig::Rig;
using PLAudio::AudioManager;

// Levels are root mean squares of float samples, so they are compared with a margin, one far below
// the 0.5 that parts a click from silence.
constexpr double kLevelTolerance = 1e-3;

class AutoButtonSoundTest : public audio_rig::RigTest {};

// Each row gets its own world, since a click still sounding or a switch left off by one row would
// decide the next.
TEST_F(AutoButtonSoundTest, PressOnASelectableControlClicksOnTheEffectsChannel) {
  const struct {
    const char* what;
    const char* tag;
    bool onButton;
    bool sfxOn;
    bool clicks;
  } table[] = {
      {"plain button", "", true, true, true},
      {"tagged DontTriggerAutoButtonSound", "DontTriggerAutoButtonSound", true, true, false},
      {"tagged for haptics only", "DontTriggerHaptic", true, true, true},
      {"scenery", "", false, true, false},
      {"effects off", "", true, false, false},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    // The fixture empties the store once per test, not per row, so the effects switch of the
    // previous row is cleared here before the new rig reads it.
    engine::SettingsStore::Instance().ResetForTests();
    Rig rig;
    audio_rig::PressScene ui(rig.world.world());
    ui.AddButton("Button", 100, 100, row.tag);
    ui.AddImage("Scenery", 600, 600);
    rig.world->CreateObject("AudioAutoButton")->AddComponent<AudioAutoButton>();
    rig.audio.SetSFXEnabled(row.sfxOn);
    // The listener and the controls get a first frame before the pointer goes down.
    rig.world.Step();

    if (row.onButton)
      ui.Tap(100, 100);
    else
      ui.Tap(600, 600);
    // The tap is only scripted so far; this frame delivers it and mixes the click.
    rig.world.Step();
    engine::AudioSource* sfx = rig.Source(AudioManager::CHANNEL_SFX);
    // With effects off nothing is even played: the click is the one sound that asks the switch.
    EXPECT_EQ(sfx->isPlaying(), row.clicks);
    // The AutoButton clip holds 0.5 at volume 1 and lasts 0.25 s, or 15 frames, so it still fills
    // the one frame mixed since the tap.
    EXPECT_NEAR(LastFrameLevel(*rig.output), row.clicks ? 0.5 : 0.0, kLevelTolerance);
    EXPECT_FALSE(sfx->clip());  // a one-shot, not the channel's clip
  }
}

TEST_F(AutoButtonSoundTest, NoClickWithoutAnAutoButtonClip) {
  Rig rig;
  // The audio interface was given this same list by shared pointer, so emptying the entry after
  // start-up still counts.
  rig.soundList->AutoButton = {};
  audio_rig::PressScene ui(rig.world.world());
  ui.AddButton("Button", 100, 100);
  rig.world->CreateObject("AudioAutoButton")->AddComponent<AudioAutoButton>();
  rig.world.Step();
  ui.Tap(100, 100);
  rig.world.Step();
  EXPECT_FALSE(rig.Source(AudioManager::CHANNEL_SFX)->isPlaying());
}

// The two look objects belong to the latest clone and die with its world, so MakeToggle has to run
// again for every new rig before the look is asked for.
class SoundToggleTest : public audio_rig::RigTest {
 protected:
  // A toggle cloned from its template, before its first frame.
  PLGameplay::SoundToggleWidget* MakeToggle() {
    // The prefab is found under the content root that the Rig constructor sets, so a rig must
    // exist first.
    engine::SceneObject* clone = engine::Instantiate(engine::Resources::Load("Prefabs/SoundToggle"));
    EXPECT_NE(clone, nullptr);
    on = clone->Find("On");
    off = clone->Find("Off");
    return clone->GetComponent<PLGameplay::SoundToggleWidget>();
  }
  // Presses it the way its button's authored click does.
  static void Press(PLGameplay::SoundToggleWidget& toggle) {
    // The binding is looked up by its registered name, so the spelling must match exactly. A
    // failed assertion leaves only this helper, not the calling test.
    const engine::MethodBinding* press = toggle.GetType().FindMethod("OnMusicTooglePressed");
    ASSERT_NE(press, nullptr);
    press->invoke(toggle, {});
  }
  // Both objects are checked, so a toggle showing both or neither counts as neither on nor off.
  bool ShowsOn() const { return on->activeSelf() && !off->activeSelf(); }
  bool ShowsOff() const { return !on->activeSelf() && off->activeSelf(); }

  engine::SceneObject* on = nullptr;
  engine::SceneObject* off = nullptr;
};

TEST_F(SoundToggleTest, LookFollowsTheMusicSwitchFromTheFirstFrame) {
  const struct {
    bool music;
    bool sfx;
    bool showsOn;
  } table[] = {{true, true, true}, {true, false, true}, {false, true, false}, {false, false, false}};
  for (const auto& row : table) {
    SCOPED_TRACE(testing::Message() << "music " << row.music << ", effects " << row.sfx);
    engine::SettingsStore::Instance().ResetForTests();
    Rig rig;
    rig.audio.SetMusicEnabled(row.music);
    rig.audio.SetSFXEnabled(row.sfx);
    // Cloned after both switches are set, so that its first frame meets the values of the row.
    MakeToggle();
    rig.world.Step();
    EXPECT_EQ(ShowsOn(), row.showsOn);
    EXPECT_EQ(ShowsOff(), !row.showsOn);
  }
}

// Music decides the new state of both switches: off at first, so the first press turns both on,
// and the second turns both off.
TEST_F(SoundToggleTest, PressSwitchesMusicAndEffectsTogetherFromTheMusicSwitch) {
  Rig rig;
  rig.audio.SetMusicEnabled(false);
  PLGameplay::SoundToggleWidget* toggle = MakeToggle();
  rig.world.Step();
  ASSERT_TRUE(ShowsOff());

  Press(*toggle);
  EXPECT_TRUE(rig.audio.MusicEnabled());
  EXPECT_TRUE(rig.audio.SFXEnabled());
  EXPECT_TRUE(ShowsOn());
  EXPECT_TRUE(rig.IsCurrent("All"));

  Press(*toggle);
  EXPECT_FALSE(rig.audio.MusicEnabled());
  EXPECT_FALSE(rig.audio.SFXEnabled());
  EXPECT_TRUE(ShowsOff());
  EXPECT_TRUE(rig.IsCurrent("None"));
  // The fallback is true, so false can only come from a stored value.
  EXPECT_FALSE(rig.save.GetBool("MUSIC_ENABLED", true));
  EXPECT_FALSE(rig.save.GetBool("SFX_ENABLED", true));

  // Only its own press refreshes the look.
  rig.audio.SetMusicEnabled(true);
  rig.world.Step();
  EXPECT_TRUE(ShowsOff());
}

}  // namespace
