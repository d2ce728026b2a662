#pragma once
// The framework's audio as start-up leaves it, small: a save store, the core and
// audio access objects, a three-group mixer (channel 2 is the main effects
// channel) and a sound list with Talk and NewRecord clips. Nothing is mixed, so a
// sound played stays playing until the test stops it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/SceneObject.hpp"
#include "src/framework/audio/AudioInterface.hpp"
#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/framework/core/save/SaveDataManager.hpp"

namespace kit_tests {

class KitAudio {
 public:
  KitAudio() {
    save.Initialise(nullptr);
    PLCore::Umbrella::Instance().InitialiseCoreUmbrella(&save, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::string error;
    mixer = engine::AudioMixer::Create({{"Master", ""}, {"Music", "Master"}, {"SFX", "Master"}}, {{"All", {}}}, &error);
    EXPECT_NE(mixer, nullptr) << error;
    sounds = std::make_shared<PLAudio::AudioSoundList>();
    sounds->Talk.audioClip = Clip("Talk");
    sounds->NewRecord.audioClip = Clip("NewRecord");
    auto* config = engine::SceneObject::Create("AudioInterface")->AddComponent<PLAudio::Interface::AudioInterface>();
    config->Configure(mixer, "All", "All", "All", "All", sounds);
    audio.Initialise(config);
    PLCore::Umbrella::Instance().InitialiseAudioUmbrella(&audio);
  }

  // The clip now playing on the main channel (null when none), then silence for the next look.
  const engine::AudioClip* TakePlaying() {
    engine::AudioSource* main = audio.GetChannelAudioSource(2);
    if (!main || !main->isPlaying()) return nullptr;
    const engine::AudioClip* clip = main->clip().get();
    main->Stop();
    return clip;
  }
  const engine::AudioClip* Talk() const { return sounds->Talk.audioClip.get(); }
  const engine::AudioClip* NewRecord() const { return sounds->NewRecord.audioClip.get(); }

 private:
  static std::shared_ptr<engine::AudioClip> Clip(const char* name) {
    return engine::AudioClip::Create(name, std::vector<float>(44100, 0.1f), 1, 44100);
  }

  PLCore::SaveData::SaveDataManager save;
  std::shared_ptr<engine::AudioMixer> mixer;
  std::shared_ptr<PLAudio::AudioSoundList> sounds;
  PLAudio::AudioManager audio;
};

}  // namespace kit_tests
