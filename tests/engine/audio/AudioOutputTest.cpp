// Choosing the output: tests never reach a sound card, and a failed device
// falls back to the silent one with one notice.
#include "engine/audio/AudioOutput.hpp"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/OfflineAudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/TestWorld.hpp"

namespace engine {
namespace {

// Checks that a new world has the silent device, that an opener which returns nothing is replaced
// by that device, and that the silent device still asks for the right number of frames over time.
TEST(AudioOutput, NewWorldsAreSilentUnlessSpeakersAreAskedFor) {
  EXPECT_EQ(AudioOutput::Default(), AudioOutputKind::None);
  testing_support::TestWorld world;
  AudioSystem& audio = world->GetSystem<AudioSystem>();
  EXPECT_EQ(audio.device().name(), "null");
  EXPECT_FALSE(audio.device().WantsSamples());
  // Setting a null device gives the silent one, so device() still has something to refer to.
  audio.SetDevice(nullptr);
  EXPECT_EQ(audio.device().name(), "null");
}

TEST(AudioOutput, AFailingDeviceFallsBackToSilenceWithOneNotice) {
  LogCapture log;
  auto device = AudioOutput::OpenWithFallback([](std::string* error) -> std::unique_ptr<AudioDevice> {
    *error = "no card here";
    return nullptr;
  });
  ASSERT_TRUE(device);
  EXPECT_EQ(device->name(), "null");
  ASSERT_EQ(log.Entries().size(), 1u) << log.Dump();
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
  EXPECT_TRUE(log.Contains("no sound output (no card here); running silent")) << log.Dump();

  log.Clear();
  auto working = AudioOutput::OpenWithFallback(
      [](std::string*) -> std::unique_ptr<AudioDevice> { return std::make_unique<OfflineAudioDevice>(); });
  EXPECT_EQ(working->name(), "offline");
  EXPECT_TRUE(log.Entries().empty()) << log.Dump();
}

TEST(AudioOutput, TheNullDeviceKeepsFrameTimeWithoutDrift) {
  auto device = AudioOutput::Open(AudioOutputKind::None);
  std::size_t frames = 0;
  // A step is worth 735 frames, but 1/60 is not exact in binary. 6000 steps make 100 s, so losing
  // one frame per step would miss the total by 6000.
  for (int i = 0; i < 6000; ++i) frames += device->FramesWanted(1.0 / 60.0);
  EXPECT_NEAR(static_cast<double>(frames), 100.0 * 44100, 1.0);
}

}  // namespace
}  // namespace engine
