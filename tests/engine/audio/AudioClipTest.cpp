// Clips made in code and decoded from Ogg Vorbis files (small tones made for these tests).
#include "engine/audio/AudioClip.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

// Upward zero crossings per second of one channel: the tone's frequency.
double Frequency(const AudioClip& clip, int32_t channel) {
  // Samples are interleaved, so frame i of a channel is at i * channels + channel. Comparing each
  // frame with the one before it means starting at 1. A 440 Hz tone of 0.25 s gives about 110
  // crossings.
  int crossings = 0;
  const auto ch = static_cast<std::size_t>(clip.channels());
  for (std::size_t i = 1; i < clip.frameCount(); ++i)
    if (clip.samples()[(i - 1) * ch + channel] < 0 && clip.samples()[i * ch + channel] >= 0) ++crossings;
  return crossings / clip.length();
}

float Peak(const AudioClip& clip) {
  float peak = 0;
  for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(AudioClip, DecodesOggVorbisTones) {
  std::string error;
  auto mono = AudioClip::LoadFromFile(audio_test::TestDataDir() + "/tone_mono_22050.ogg", &error);
  ASSERT_TRUE(mono) << error;
  EXPECT_EQ(mono->name(), "tone_mono_22050");
  EXPECT_EQ(mono->channels(), 1);
  EXPECT_EQ(mono->sampleRate(), 22050);
  EXPECT_NEAR(mono->length(), 0.25, 0.001);
  // Vorbis is lossy, so the peak is checked with a margin and not for an exact value.
  EXPECT_NEAR(Peak(*mono), 0.5, 0.05);
  // One crossing more or less shifts the result by 4 Hz over 0.25 s, and by 10 Hz over the 0.1 s
  // stereo clip, hence the wider margin there.
  EXPECT_NEAR(Frequency(*mono, 0), 440, 8);

  auto stereo = AudioClip::LoadFromFile(audio_test::TestDataDir() + "/tone_stereo_44100.ogg", &error);
  ASSERT_TRUE(stereo) << error;
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->sampleRate(), 44100);
  EXPECT_NEAR(stereo->length(), 0.1, 0.001);
  EXPECT_NEAR(Frequency(*stereo, 0), 440, 15);
  // A different tone on each side reveals swapped or mixed channels.
  EXPECT_NEAR(Frequency(*stereo, 1), 660, 15);
}

TEST(AudioClip, RefusesFilesThatAreNotAudio) {
  testing_support::TempDir dir;
  const std::string ogg = dir.File("noise.ogg");
  {
    // The inner block closes the stream, so all bytes are on disk before the clip is loaded.
    std::ofstream out(ogg, std::ios::binary);
    for (int i = 0; i < 3000; ++i) out.put(static_cast<char>((i * 131) & 0xFF));
  }
  std::string error;
  EXPECT_EQ(AudioClip::LoadFromFile(ogg, &error), nullptr);
  EXPECT_NE(error.find("not a valid Ogg Vorbis stream"), std::string::npos) << error;

  // The start of a real stream followed by nothing.
  std::ifstream in(audio_test::TestDataDir() + "/tone_mono_22050.ogg", std::ios::binary);
  std::vector<char> head(200);
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  const std::string cut = dir.File("cut.ogg");
  // The temporary stream is flushed and closed at the end of this statement.
  std::ofstream(cut, std::ios::binary).write(head.data(), static_cast<std::streamsize>(head.size()));
  EXPECT_EQ(AudioClip::LoadFromFile(cut, &error), nullptr);
  EXPECT_FALSE(error.empty());

  EXPECT_EQ(AudioClip::LoadFromFile(dir.File("missing.wav"), &error), nullptr);
  EXPECT_EQ(error, "cannot be read");
  // This file does not exist either, yet the error is about its extension: the extension is judged
  // before the file is read.
  EXPECT_EQ(AudioClip::LoadFromFile(dir.File("song.mp3"), &error), nullptr);
  EXPECT_EQ(error, "is neither a .wav nor an .ogg file");
}

TEST(AudioClip, CreateChecksTheShapeOfTheSamples) {
  // Conversion divides by 32768, so the lowest value maps to exactly -1 and the highest stays just
  // under 1. Four samples in two channels make 2 frames.
  const int16_t pcm16[] = {16384, -32768, 0, 32767};
  auto stereo = AudioClip::Create("made", pcm16, 2, 8000);
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->frameCount(), 2u);
  EXPECT_EQ(std::vector<float>(stereo->samples().begin(), stereo->samples().end()),
            (std::vector<float>{0.5f, -1.0f, 0.0f, 32767.0f / 32768}));
  EXPECT_FLOAT_EQ(stereo->length(), 2.0f / 8000);

  LogCapture log;
  EXPECT_EQ(AudioClip::Create("odd", std::vector<float>(3, 0.0f), 2, 44100), nullptr);
  EXPECT_EQ(AudioClip::Create("surround", std::vector<float>(6, 0.0f), 6, 44100), nullptr);
  EXPECT_EQ(AudioClip::Create("norate", std::vector<float>(2, 0.0f), 1, 0), nullptr);
  // One error for each refused clip: a broken frame, six channels, and a rate of 0.
  EXPECT_EQ(log.Count(LogLevel::Error), 3) << log.Dump();
  EXPECT_TRUE(log.Contains("clip 'odd' holds 3 samples, not a whole number of 2-channel frames")) << log.Dump();
  // No samples is still a whole number of frames, so an empty clip is valid.
  EXPECT_TRUE(AudioClip::Create("silence", std::vector<float>{}, 1, 44100));
}

}  // namespace
}  // namespace engine
