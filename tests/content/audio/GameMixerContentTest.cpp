// The game mixer as authored: one group per channel number in channel order,
// music and effects under the master, treatment groups under the effects, and
// the four snapshots of the audio interface gating what is heard, rendered
// offline through the audio manager's channels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/OfflineAudioDevice.hpp"
#include "engine/content/Instantiate.hpp"
#include "src/framework/audio/AudioInterface.hpp"
#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/audio/ProjectAudioChannels.hpp"
#include "tests/content/audio/GameAudioContent.hpp"

namespace {

using game_audio_content::GameAudioContentTest;
using game_audio_content::Rms;
using PLAudio::AudioManager;

// A channel number is used directly as the index of its mixer group, so the order of the authored
// groups matters: a group inserted in the middle would shift every channel after it.
TEST_F(GameAudioContentTest, MixerHasOneGroupPerChannelInChannelOrder) {
  auto mixer = engine::Resources::LoadAsset<engine::AudioMixer>("Audio/GameMixer");
  ASSERT_NE(mixer, nullptr);
  const std::vector<std::string> paths = {"Master",
                                          "Master/Music",
                                          "Master/SFX",
                                          "Master/SFX/Ambience",
                                          "Master/SFX/Page",
                                          "Master/SFX/Def_1",
                                          "Master/SFX/Def_2",
                                          "Master/SFX/Def_3",
                                          "Master/SFX/Def_4",
                                          "Master/SFX/Def_5",
                                          "Master/SFX/Hulk_1",
                                          "Master/SFX/Hulk_2",
                                          "Master/SFX/Hulk_3",
                                          "Master/SFX/Hulk_4",
                                          "Master/SFX/Hulk_5",
                                          "Master/SFX/Zap_1",
                                          "Master/SFX/Zap_2",
                                          "Master/SFX/Zap_3",
                                          "Master/SFX/Zap_4",
                                          "Master/SFX/Zap_5"};
  ASSERT_EQ(mixer->groupCount(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(mixer->GroupPath(i), paths[i]) << "channel " << i;

  // The path list above fixes the position of each group; this table ties the code's channel
  // constants to those positions. Of the Def, Hulk and Zap runs only the first and last are
  // checked. CHANNEL_MAIN is expected on the same group name as CHANNEL_SFX.
  struct Channel {
    int32_t number;
    const char* group;
  };
  const Channel channels[] = {{AudioManager::CHANNEL_MASTER, "Master"},
                              {AudioManager::CHANNEL_MUSIC, "Music"},
                              {AudioManager::CHANNEL_SFX, "SFX"},
                              {ProjectAudioChannels::CHANNEL_MAIN, "SFX"},
                              {ProjectAudioChannels::CHANNEL_AMBIENCE, "Ambience"},
                              {ProjectAudioChannels::CHANNEL_PAGE, "Page"},
                              {ProjectAudioChannels::CHANNEL_DEF_1, "Def_1"},
                              {ProjectAudioChannels::CHANNEL_DEF_5, "Def_5"},
                              {ProjectAudioChannels::CHANNEL_HULK_1, "Hulk_1"},
                              {ProjectAudioChannels::CHANNEL_HULK_5, "Hulk_5"},
                              {ProjectAudioChannels::CHANNEL_ZAP_1, "Zap_1"},
                              {ProjectAudioChannels::CHANNEL_ZAP_5, "Zap_5"}};
  for (const Channel& c : channels)
    EXPECT_EQ(mixer->group(static_cast<std::size_t>(c.number)).name(), c.group) << "channel " << c.number;

  for (const char* snapshot : {"All", "None", "Music", "SFX"})
    EXPECT_NE(mixer->FindSnapshot(snapshot), nullptr) << snapshot;
  // With the four names found above, a count of four leaves no room for an extra snapshot.
  EXPECT_EQ(mixer->snapshotCount(), 4u);
}

// The mixer and the sound list are compared by address, so the template must refer to the very
// objects LoadAsset hands out. An equal copy would fail, as would a snapshot that belongs to
// another mixer.
TEST_F(GameAudioContentTest, AudioInterfaceTemplateNamesTheGameMixerItsSnapshotsAndTheSoundList) {
  engine::SceneObject* clone = engine::Instantiate(engine::Resources::Load("Prefabs/Audio/AudioInterface"));
  ASSERT_NE(clone, nullptr);
  auto* audioInterface = clone->GetComponent<PLAudio::Interface::AudioInterface>();
  ASSERT_NE(audioInterface, nullptr);
  EXPECT_EQ(audioInterface->GetAudioMixer(), engine::Resources::LoadAsset<engine::AudioMixer>("Audio/GameMixer").get());
  EXPECT_EQ(audioInterface->GetAudioSoundList(),
            engine::Resources::LoadAsset<PLAudio::AudioSoundList>("Audio/SoundList").get());
  struct Named {
    const engine::AudioMixerSnapshot* snapshot;
    const char* name;
  };
  for (const Named& n :
       {Named{audioInterface->GetAllSnapshot(), "All"}, Named{audioInterface->GetNoneSnapshot(), "None"},
        Named{audioInterface->GetMusicSnapshot(), "Music"}, Named{audioInterface->GetSFXSnapshot(), "SFX"}}) {
    ASSERT_NE(n.snapshot, nullptr) << n.name;
    EXPECT_EQ(n.snapshot->name(), n.name);
    EXPECT_EQ(n.snapshot->audioMixer(), audioInterface->GetAudioMixer());
  }
}

// A pair of switches and the name of the snapshot they must select; the suite below runs all four
// combinations.
struct SwitchCase {
  const char* snapshot;
  bool musicEnabled;
  bool sfxEnabled;
};

// GoogleTest finds this by argument-dependent lookup and prints the snapshot name for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.snapshot; }

// The audio manager over the audio interface template, mixing into an offline
// recording paced by the frames.
class SnapshotRenderTest : public GameAudioContentTest, public ::testing::WithParamInterface<SwitchCase> {
 protected:
  // ASSERT macros cannot be used in a constructor, so a template that fails to instantiate leaves
  // audioInterface null and each test checks it first. The audio system takes ownership of the
  // device; output is a borrowed pointer, taken before the move empties the unique_ptr.
  SnapshotRenderTest() {
    engine::SceneObject* clone = engine::Instantiate(engine::Resources::Load("Prefabs/Audio/AudioInterface"));
    audioInterface = clone ? clone->GetComponent<PLAudio::Interface::AudioInterface>() : nullptr;
    auto device = std::make_unique<engine::OfflineAudioDevice>();
    output = device.get();
    world->GetSystem<engine::AudioSystem>().SetDevice(std::move(device));
  }

  // Level of what a quarter second of play on `channel` gives from its start.
  double RenderedLevel(const PLAudio::AudioClipReference& clip, int32_t channel) {
    // Drops what earlier plays recorded, so the level belongs to this play alone.
    output->Clear();
    audio.Play(&clip, channel);
    world.StepSeconds(0.25f);
    audio.Stop(channel);
    world.Step();
    // Stride 2 reads samples 0, 2, 4 and so on, one side of the interleaved two-channel output.
    return Rms(output->samples(), 2);
  }

  PLAudio::Interface::AudioInterface* audioInterface = nullptr;
  engine::OfflineAudioDevice* output = nullptr;
  // Declared in the derived class, so it is destroyed before the world and the save manager in the
  // base class.
  AudioManager audio;
};

TEST_P(SnapshotRenderTest, SwitchesPickTheSnapshotThatGatesMusicAndEffects) {
  const SwitchCase& c = GetParam();
  ASSERT_NE(audioInterface, nullptr);
  audio.Initialise(audioInterface);
  // One channel for each of the 20 mixer groups.
  ASSERT_EQ(audio.ChannelCount(), 20u);
  audio.SetMusicEnabled(c.musicEnabled);
  audio.SetSFXEnabled(c.sfxEnabled);
  // Checked after both switches are set, because the snapshot depends on the pair: music on with
  // effects off gives Music, both off gives None.
  ASSERT_TRUE(audioInterface->GetAudioMixer()->FindSnapshot(c.snapshot)->IsCurrent());
  world.Step();

  const PLAudio::AudioSoundList& list = *audio.GetAudioSoundList();
  // Holds a reference to the clip entry in the sound list, since Play is given the entry's address
  // rather than a copy.
  struct Played {
    const char* what;
    const PLAudio::AudioClipReference& clip;
    int32_t channel;
    bool audible;
  };
  const Played plays[] = {
      {"coin on the effects channel", list.Coin, AudioManager::CHANNEL_SFX, c.sfxEnabled},
      {"zap machine on a treatment channel", list.ZapMachine, ProjectAudioChannels::CHANNEL_ZAP_1, c.sfxEnabled},
      {"main music on the music channel", list.MusicMain, AudioManager::CHANNEL_MUSIC, c.musicEnabled},
  };
  for (const Played& p : plays) {
    SCOPED_TRACE(p.what);
    const double level = RenderedLevel(p.clip, p.channel);
    // The two limits lie far apart, at about -40 dB and -100 dB of full scale, so a sound that is
    // merely turned down, say to 0.001, fails whichever result is expected.
    if (p.audible)
      EXPECT_GT(level, 0.01);
    else
      EXPECT_LT(level, 1e-5);
  }
}

// The snapshot name becomes the last part of the test name, as in
// GameMixer/SnapshotRenderTest.SwitchesPickTheSnapshotThatGatesMusicAndEffects/None, so the names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(GameMixer, SnapshotRenderTest,
                         ::testing::Values(SwitchCase{"All", true, true}, SwitchCase{"None", false, false},
                                           SwitchCase{"Music", true, false}, SwitchCase{"SFX", false, true}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.snapshot; });

// With everything audible the groups leave the coin at the level the sound list gives it.
TEST_F(SnapshotRenderTest, AllSnapshotPlaysTheCoinAtItsListVolume) {
  // A TEST_F on the parameterised fixture runs once and has no parameter, so GetParam must not be
  // called here. No switch is set either: the test relies on the state the manager starts in.
  ASSERT_NE(audioInterface, nullptr);
  audio.Initialise(audioInterface);
  const PLAudio::AudioClipReference& coin = audio.GetAudioSoundList()->Coin;
  output->Clear();
  audio.Play(&coin, AudioManager::CHANNEL_SFX);
  // The extra 0.1 s carries the recording past the end of the clip, so none of its energy is cut
  // off.
  world.StepSeconds(coin.audioClip->length() + 0.1f);
  // The whole clip, at the output rate, sits inside the recording; silence around it adds nothing.
  const double clipEnergy = Rms(coin.audioClip->samples()) * Rms(coin.audioClip->samples()) *
                            static_cast<double>(coin.audioClip->frameCount()) * engine::AudioSystem::kSampleRate /
                            coin.audioClip->sampleRate();
  // RMS squared times the number of frames is the sum of squares. That sum grows with the number
  // of frames, which is why the clip's energy was scaled by output rate over clip rate: a clip at
  // half the output rate fills twice the frames and needs a factor of 2.
  const double rendered = Rms(output->samples(), 2);
  const double renderedEnergy = rendered * rendered * static_cast<double>(output->frameCount());
  // Volume scales the amplitude, so energy goes with its square: a volume of 0.5 should give a
  // ratio of 0.25, within 5 percent, or 0.0125 either way.
  EXPECT_NEAR(renderedEnergy / clipEnergy, coin.volume * coin.volume, 0.05 * coin.volume * coin.volume);
}

}  // namespace
