// Audio as content authors write it: a template with a source that names its
// clip by resource path and its output by mixer and group name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioMixerRefs.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/WavFile.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestWorld.hpp"

namespace engine {
namespace {

// Builds a content folder on disk for each test, holding a mixer and a short sound, and points
// Resources at it. Resources is shared by the whole process, so the fixture clears it before and
// after and resets the root.
class AudioContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ofstream does not create directories, so these must exist before the first Write.
    for (const char* sub : {"Audio", "Sounds", "Prefabs"}) std::filesystem::create_directories(Dir(sub));
    Resources::SetContentRoot(dir_.path());
    Resources::Clear();
    Write("Audio/Mixer.json", R"({"type": "Engine.AudioMixer", "fields": {
      "m_groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, {"name": "SFX", "parent": "Master"}],
      "m_snapshots": [{"name": "All"}, {"name": "MusicOnly", "volumes": [{"group": "SFX", "volumeDb": -80}]}]}})");
    // A constant level makes the output independent of the play position; 0.5 is also exact in 16
    // bits. It lasts 0.1 s, and the speaker loops it.
    const std::vector<float> hum(4410, 0.5f);
    std::string error;
    // A fatal failure in SetUp keeps the test body from running without its sound.
    ASSERT_TRUE(WriteWavFile(Dir("Sounds") + "/Hum.wav", hum, 1, 44100, WavSampleFormat::Int16, &error)) << error;
  }
  void TearDown() override {
    Resources::Clear();
    Resources::SetContentRoot("");
  }
  std::string Dir(const std::string& sub) const { return dir_.path() + "/resources/" + sub; }
  void Write(const std::string& path, const std::string& text) { std::ofstream(Dir(path)) << text; }
  // The name is spliced into the JSON unescaped, so it must not contain quotes or backslashes.
  void WriteSpeaker(const std::string& group) {
    Write("Prefabs/Speaker.json", R"({"object": {"name": "Speaker", "components": [{"type": "Engine.AudioSource",
      "fields": {"m_clip": "Sounds/Hum", "m_volume": 0.5, "m_loop": true,
                 "m_output": {"mixer": "Audio/Mixer", "group": ")" + group + R"("}}}]}})");
  }
  testing_support::TempDir dir_;
};

TEST_F(AudioContent, AnAuthoredSourcePlaysIntoItsGroup) {
  WriteSpeaker("SFX");
  testing_support::TestWorld world;
  // Attached before the speaker is created, so its output is recorded from the first step.
  OfflineAudioDevice& out = audio_test::RecordOutput(world->GetSystem<AudioSystem>());
  LogCapture log;
  SceneObject* speaker = Instantiate(Resources::Load("Prefabs/Speaker"));
  ASSERT_TRUE(speaker) << log.Dump();
  auto* source = speaker->GetComponent<AudioSource>();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->outputAudioMixerGroup().name(), "SFX");
  EXPECT_TRUE(source->isPlaying());
  world.Step(1);
  // Clip level 0.5 times source volume 0.5, through groups at 0 dB, gives 0.25.
  EXPECT_FLOAT_EQ(audio_test::Left(out, 10), 0.25f);

  AudioMixerSnapshotRef musicOnly{Resources::LoadAsset<AudioMixer>("Audio/Mixer"), "MusicOnly"};
  ASSERT_TRUE(musicOnly.get());
  musicOnly.get()->TransitionTo(0);
  world.Step(2);
  // Exactly 0 is required: -80 dB counts as silence. Taken as a plain factor of 0.0001 it would
  // leave 0.000025. The source keeps playing while muted.
  EXPECT_EQ(audio_test::Left(out, 2 * audio_test::kFrameSamples), 0.0f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(AudioContent, AnUnknownGroupIsReportedAndTheSourcePlaysUnrouted) {
  WriteSpeaker("Voices");
  testing_support::TestWorld world;
  LogCapture log;
  SceneObject* speaker = Instantiate(Resources::Load("Prefabs/Speaker"));
  ASSERT_TRUE(speaker);
  EXPECT_TRUE(log.Contains("mixer 'Audio/Mixer' has no group \"Voices\"")) << log.Dump();
  // The message must also name the object, so an author can find the template at fault.
  EXPECT_TRUE(log.Contains("Speaker")) << log.Dump();
  // A bad output name costs only the routing; the object is still created and its source plays.
  EXPECT_FALSE(speaker->GetComponent<AudioSource>()->outputAudioMixerGroup());
  EXPECT_TRUE(speaker->GetComponent<AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace engine
