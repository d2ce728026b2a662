#pragma once
// The framework's audio and haptics services over a fresh headless world, as
// start-up leaves them: a save store over the in-memory settings store, the
// core, audio and haptics access objects, the game mixer (20 groups, four
// snapshots, from data/) and a sound list of generated constant-level clips.
// The mix is recorded offline, one frame of 1/60 s being 735 output frames.
// A test may build two rigs one after the other over the same settings store:
// a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/OfflineAudioDevice.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/audio/AudioChannel.hpp"
#include "src/framework/audio/AudioInterface.hpp"
#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/audio/HapticsBase.hpp"
#include "src/framework/audio/HapticsManager.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/framework/core/save/SaveDataManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace audio_rig {

inline constexpr std::size_t kFrameSamples = 735;
inline constexpr int32_t kRate = 44100;

inline std::string DataDir() { return std::string(HOSPITAL_TEST_DATA) + "/data"; }

// A mono clip holding `level` in every sample.
inline std::shared_ptr<engine::AudioClip> LevelClip(const std::string& name, float level, float seconds) {
  const auto frames = static_cast<std::size_t>(std::lround(seconds * kRate));
  return engine::AudioClip::Create(name, std::vector<float>(frames, level), 1, kRate);
}

inline PLAudio::AudioClipReference Entry(std::shared_ptr<engine::AudioClip> clip, float volume = 1.0f) {
  PLAudio::AudioClipReference ref;
  ref.audioClip = std::move(clip);
  ref.volume = volume;
  return ref;
}

// Each entry has its own clip (2 s unless said), so what plays can be told apart.
inline std::shared_ptr<PLAudio::AudioSoundList> MakeSoundList() {
  auto list = std::make_shared<PLAudio::AudioSoundList>();
  list->DeflateHead = Entry(LevelClip("DeflateHead", 0.05f, 2.0f));
  list->Needle = Entry(LevelClip("Needle", 0.05f, 2.0f));
  list->Hulk = {Entry(LevelClip("Hulk1", 0.05f, 2.0f)), Entry(LevelClip("Hulk2", 0.05f, 2.0f))};
  list->Zap = {Entry(LevelClip("ZapArray", 0.05f, 2.0f))};
  list->ZapMachine = Entry(LevelClip("ZapMachine", 0.05f, 2.0f));
  list->Pop = Entry(LevelClip("Pop", 0.5f, 0.25f));
  list->Coin = Entry(LevelClip("Coin", 0.5f, 0.5f), 0.3f);
  list->ButtonNegative = Entry(LevelClip("ButtonNegative", 0.5f, 0.25f));
  list->AutoButton = Entry(LevelClip("AutoButton", 0.5f, 0.25f));
  list->MusicMain = Entry(LevelClip("MusicMain", 0.25f, 4.0f));
  return list;
}

inline std::shared_ptr<engine::AudioMixer> LoadGameMixer() {
  return engine::Resources::LoadAsset<engine::AudioMixer>("Audio/GameMixer");
}

// Root mean square of the left channel over output frames [begin, end).
inline double Rms(const engine::OfflineAudioDevice& out, std::size_t begin, std::size_t end) {
  double sum = 0;
  for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(out.samples()[2 * i]) * out.samples()[2 * i];
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

// Level of the last mixed frame, past the short glide that gain changes take.
inline double LastFrameLevel(const engine::OfflineAudioDevice& out) {
  const std::size_t end = out.frameCount();
  return end >= kFrameSamples ? Rms(out, end - kFrameSamples + 100, end) : 0.0;
}

// A haptics back end that notes every trigger with the frame it came in.
class RecordingHaptics : public PLHaptics::Haptics::HapticsBase {
 public:
  struct Pulse {
    int32_t type;
    uint64_t frame;
  };
  explicit RecordingHaptics(bool supported, std::vector<Pulse>* pulses) : supported_(supported), pulses_(pulses) {}
  bool IsSupported() override { return supported_; }
  void Trigger(int32_t type) override { pulses_->push_back({type, engine::World::Current()->clock().frameCount}); }

 private:
  bool supported_;
  std::vector<Pulse>* pulses_;
};

struct RigOptions {
  // Null: the game mixer.
  std::shared_ptr<engine::AudioMixer> mixer;
  // Replaces the Android back end of the haptics manager.
  std::unique_ptr<PLHaptics::Haptics::HapticsBase> haptics;
};

class Rig {
 public:
  explicit Rig(RigOptions options = {}) {
    engine::Resources::SetContentRoot(DataDir());
    engine::Resources::Clear();
    world.Step();  // a first frame, so frame time is the fixed step from here on
    save.Initialise(nullptr);
    PLCore::Umbrella::Instance().InitialiseCoreUmbrella(&save, nullptr, nullptr, nullptr, nullptr, nullptr);
    mixer = options.mixer ? options.mixer : LoadGameMixer();
    soundList = MakeSoundList();
    audioInterface = engine::SceneObject::Create("AudioInterface")->AddComponent<PLAudio::Interface::AudioInterface>();
    audioInterface->Configure(mixer, "All", "None", "MusicOnly", "SFXOnly", soundList);
    audio.Initialise(audioInterface);
    PLCore::Umbrella::Instance().InitialiseAudioUmbrella(&audio);
    engine::SceneObject* hapticsHolder = world->CreateObject("Haptics");
    world->DontDestroyOnLoad(hapticsHolder);
    haptics = hapticsHolder->AddComponent<PLHaptics::Haptics::HapticsManager>();
    if (options.haptics)
      haptics->Initialise(std::move(options.haptics));
    else
      haptics->Initialise();
    PLCore::Umbrella::Instance().InitialiseHapticsUmbrella(haptics);
    auto device = std::make_unique<engine::OfflineAudioDevice>();
    output = device.get();
    world->GetSystem<engine::AudioSystem>().SetDevice(std::move(device));
  }
  ~Rig() {
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(previousRoot_);
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  engine::AudioSource* Source(int32_t channel) const { return audio.GetChannelAudioSource(channel); }
  bool IsCurrent(const char* snapshot) const {
    const engine::AudioMixerSnapshot* s = mixer->FindSnapshot(snapshot);
    return s && s->IsCurrent();
  }

 private:
  std::string previousRoot_ = engine::Resources::ContentRoot();

 public:
  testing_support::TestWorld world;
  PLCore::SaveData::SaveDataManager save;
  std::shared_ptr<engine::AudioMixer> mixer;
  std::shared_ptr<PLAudio::AudioSoundList> soundList;
  PLAudio::Interface::AudioInterface* audioInterface = nullptr;
  PLAudio::AudioManager audio;
  PLHaptics::Haptics::HapticsManager* haptics = nullptr;
  engine::OfflineAudioDevice* output = nullptr;
};

// Each test starts from an empty settings store.
class RigTest : public ::testing::Test {
 protected:
  RigTest() { engine::SettingsStore::Instance().ResetForTests(); }
};

}  // namespace audio_rig
