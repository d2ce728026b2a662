#pragma once
// A headless world with a clean settings store, the bank, the hospital experience
// and an audio manager whose sound list has a Pop clip, for the upgrade economy.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/framework/input/TouchArea.hpp"
#include "tests/support/TestWorld.hpp"

namespace upgrade_tests {

using Type = UpgradeManager::UpgradeType;

inline engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// Master, Music and the sound-effect group: channels 0 to 2.
class SoundsOnly : public PLAudio::AudioManager::IDelegate {
 public:
  SoundsOnly() {
    std::string error;
    mixer = engine::AudioMixer::Create({{"Master", ""}, {"Music", "Master"}, {"SFX", "Master"}}, {}, &error);
    sounds = std::make_shared<PLAudio::AudioSoundList>();
    sounds->Pop.audioClip = engine::AudioClip::Create("Pop", std::vector<float>(4410, 0.1f), 1, 44100);
  }
  engine::AudioMixer* GetAudioMixer() override { return mixer.get(); }
  const engine::AudioMixerSnapshot* GetAllSnapshot() override { return nullptr; }
  const engine::AudioMixerSnapshot* GetNoneSnapshot() override { return nullptr; }
  const engine::AudioMixerSnapshot* GetMusicSnapshot() override { return nullptr; }
  const engine::AudioMixerSnapshot* GetSFXSnapshot() override { return nullptr; }
  PLAudio::AudioSoundList* GetAudioSoundList() override { return sounds.get(); }

  std::shared_ptr<engine::AudioMixer> mixer;
  std::shared_ptr<PLAudio::AudioSoundList> sounds;
};

// Every track: cost 10 + 2.5 L², benefit 5 + 1.5 L, uncapped; taps +0.05 in [0.5, 3], speed up to 3.
class UpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Store().ResetForTests();
    audio.Initialise(&sounds);
    PLCore::Umbrella::Instance().InitialiseAudioUmbrella(&audio);
  }

  static UpgradeManager::TrackSettings Track(float cost, float costMult, float benefit, float benefitMult,
                                             bool capped = false, int32_t cap = 0) {
    UpgradeManager::TrackSettings t;
    t.cost = {cost, costMult};
    t.benefit = {benefit, benefitMult};
    t.levelSettings = {capped, cap};
    return t;
  }

  // The manager in the scene, registered by the first Instance() as the game does.
  UpgradeManager& Manager() {
    engine::SceneObject* holder = engine::SceneObject::Create("UpgradeManager");
    auto* created = holder->AddComponent<UpgradeManager>();
    for (Type t : {Type::HOSPITAL_SIZE, Type::PRICE, Type::SPEED}) created->SetTrackSettings(t, Track(10, 2.5f, 5, 1.5f));
    created->SetTapTuning(0.05f, 0.05f, 0.5f, 3.0f, 3.0f);
    created->SetLevels(/*levelToUnlockWorld=*/3, /*defaultLevel=*/0);
    UpgradeManager* manager = UpgradeManager::Instance();
    EXPECT_EQ(manager, created);
    return *manager;
  }
  PLGameplay::SimpleBank& Bank(int64_t money) {
    PLGameplay::SimpleBank& bank = *PLGameplay::SimpleBank::Instance();
    bank.OverrideMoney(money);
    return bank;
  }
  // Presses on the touch area, as the player taps the screen.
  static void Press(int times = 1) {
    for (int i = 0; i < times; ++i) PLGameplay::TouchArea::SendInputEvent(PLGameplay::TouchArea::PressType::DOWN);
  }
  static void SetLevel(Type type, int32_t level) { Store().SetInt(UpgradeManager::LevelKey(type), level); }
  engine::AudioSource* MainChannel() { return audio.GetChannelAudioSource(2); }

  testing_support::TestWorld world;
  SoundsOnly sounds;
  PLAudio::AudioManager audio;
};

}  // namespace upgrade_tests
