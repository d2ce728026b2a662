// The audio configuration as content: the audio interface template naming the
// game mixer, its snapshots and the sound list, whose entries name clips stored
// as .wav files.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/audio/WavFile.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "src/framework/audio/AudioInterface.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "tests/src/framework/audio/AudioRig.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using audio_rig::LastFrameLevel;

// The fixture's content, plus a generated 0.25 s clip at level 0.5 as "Sounds/Tone".
class AudioContentTest : public audio_rig::RigTest {
 protected:
  // Works on a copy of the fixture's data, so the generated clip can be added without changing the
  // originals, and then makes that copy the content root.
  AudioContentTest() {
    std::filesystem::copy(audio_rig::DataDir(), content.path(), std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(content.File("resources/Sounds"));
    // 11025 samples for 0.25 s means a rate of 44100. The constant level lets a test predict the
    // output by multiplying volumes.
    const std::vector<float> tone(11025, 0.5f);
    std::string error;
    EXPECT_TRUE(engine::WriteWavFile(content.File("resources/Sounds/Tone.wav"), tone, 1, audio_rig::kRate,
                                     engine::WavSampleFormat::Int16, &error))
        << error;
    engine::Resources::SetContentRoot(content.path());
    // Comes after the root has moved, so that assets loaded under the earlier root are not reused
    // for the same paths.
    engine::Resources::Clear();
    world.Step();
    save.Initialise(nullptr);
    PLCore::Umbrella::Instance().InitialiseCoreUmbrella(&save, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  // The body runs before the members are destroyed, so the old root is back in force while the
  // temporary directory object is still alive. Without this, later tests in the same process would
  // go on looking for their assets in this test's directory.
  ~AudioContentTest() override {
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(previousRoot);
  }

  // Its initialiser runs before the constructor body calls SetContentRoot(), so it holds the root
  // from before this test.
  std::string previousRoot = engine::Resources::ContentRoot();
  testing_support::TempDir content;
  testing_support::TestWorld world;
  PLCore::SaveData::SaveDataManager save;
};

TEST_F(AudioContentTest, SoundListEntriesReadTheirClipAndVolume) {
  auto list = engine::Resources::LoadAsset<PLAudio::AudioSoundList>("Audio/SoundList");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->Coin.HasClip());
  EXPECT_FLOAT_EQ(list->Coin.volume, 0.8f);
  EXPECT_NEAR(list->Coin.audioClip->length(), 0.25f, 1e-6f);
  ASSERT_EQ(list->Hulk.size(), 2u);
  EXPECT_FLOAT_EQ(list->Hulk[1].volume, 0.25f);
  EXPECT_EQ(list->Hulk[0].audioClip, list->DeflateHead.audioClip);  // one cached clip
  // A missing clip does not cost an entry its volume: MusicMenu still reads 0.7, while Example
  // reads 1.
  EXPECT_FALSE(list->MusicMenu.HasClip());
  EXPECT_FLOAT_EQ(list->MusicMenu.volume, 0.7f);
  EXPECT_FALSE(list->Example.HasClip());
  EXPECT_FLOAT_EQ(list->Example.volume, 1.0f);
  EXPECT_TRUE(list->Zap.empty());
}

TEST_F(AudioContentTest, AudioInterfaceFromItsTemplateDrivesTheManager) {
  engine::SceneObject* clone = engine::Instantiate(engine::Resources::Load("Prefabs/AudioInterface"));
  ASSERT_NE(clone, nullptr);
  auto* audioInterface = clone->GetComponent<PLAudio::Interface::AudioInterface>();
  ASSERT_NE(audioInterface, nullptr);
  EXPECT_EQ(audioInterface->GetType().Name(), "PLAudio.Interface.AudioInterface");
  ASSERT_NE(audioInterface->GetAllSnapshot(), nullptr);
  EXPECT_EQ(audioInterface->GetSFXSnapshot()->name(), "SFXOnly");

  auto output = std::make_unique<engine::OfflineAudioDevice>();
  // Taken before the pointer is moved into the audio system; moving a unique_ptr leaves the device
  // itself where it is, so the reference stays valid.
  engine::OfflineAudioDevice& recorded = *output;
  world->GetSystem<engine::AudioSystem>().SetDevice(std::move(output));
  PLAudio::AudioManager audio;
  audio.Initialise(audioInterface);
  PLCore::Umbrella::Instance().InitialiseAudioUmbrella(&audio);
  EXPECT_EQ(audio.ChannelCount(), 20u);
  EXPECT_TRUE(audioInterface->GetAllSnapshot()->IsCurrent());

  PLCore::Umbrella::Instance().Audio()->PlaySFX(&audio.GetAudioSoundList()->Coin);
  world.Step();
  EXPECT_NEAR(LastFrameLevel(recorded), 0.5 * 0.8, 1e-3);
  // Only two steps pass in all, far less than the clip's 0.25 s, so the silence measured below
  // comes from the snapshot and not from the clip having ended.
  audio.SetSFXEnabled(false);
  EXPECT_TRUE(audioInterface->GetMusicSnapshot()->IsCurrent());
  world.Step();
  EXPECT_NEAR(LastFrameLevel(recorded), 0.0, 1e-3);
}

}  // namespace
