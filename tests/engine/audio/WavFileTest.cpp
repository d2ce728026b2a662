// The RIFF/WAVE reader and writer: round trips in every sample format, files
// laid out by hand (extra chunks, padding, the extensible header), and damaged
// files that must be refused with the file named.
#include "engine/audio/WavFile.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

// Checks that samples survive encoding and decoding, and that the decoder copes with headers and
// chunks put together byte by byte with Bytes, PcmFormatChunk and WithFormat. The valid hand-made
// files go straight to DecodeWav. The damaged ones are written to disk and loaded through
// Resources, so that the null result and the logged message are checked together. WavResources
// redirects the global content root for the length of a test.
struct RoundTripCase {
  WavSampleFormat format;
  int32_t channels;
  int32_t rate;
  float step;  // smallest level the format holds exactly
  const char* label;
};

// Levels spread over the whole range, each an exact multiple of the format's step.
std::vector<float> RepresentableSamples(std::size_t count, float step) {
  std::vector<float> out(count);
  // For 16-bit, levels is 32768 and k runs from -32768 to 32767; +1.0 is left out because the
  // integer formats cannot hold it. 7919 is odd and 2 * levels a power of two, so no level repeats
  // within 2 * levels samples.
  const auto levels = static_cast<int64_t>(std::lround(1.0f / step));
  for (std::size_t i = 0; i < count; ++i) {
    const int64_t k = static_cast<int64_t>((i * 7919) % static_cast<std::size_t>(2 * levels)) - levels;
    out[i] = static_cast<float>(static_cast<double>(k) * step);
  }
  out[0] = -1.0f;
  return out;
}

TEST(WavFile, WrittenFilesReadBackSampleForSample) {
  // The 32-bit case uses a step of 1 / 2^23 because a float has 24 significant bits and could not
  // hold finer steps near full scale.
  const RoundTripCase cases[] = {
      {WavSampleFormat::UInt8, 1, 8000, 1.0f / 128, "8-bit mono"},
      {WavSampleFormat::Int16, 1, 22050, 1.0f / 32768, "16-bit mono"},
      {WavSampleFormat::Int16, 2, 44100, 1.0f / 32768, "16-bit stereo"},
      {WavSampleFormat::Int24, 2, 48000, 1.0f / 8388608, "24-bit stereo"},
      {WavSampleFormat::Int32, 1, 96000, 1.0f / 8388608, "32-bit mono"},
      {WavSampleFormat::Float32, 2, 44100, 1.0f / 65536, "float stereo"},
  };
  testing_support::TempDir dir;
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.label);
    // An odd frame count gives the 8-bit mono file a data chunk of 3001 bytes, an odd size that
    // RIFF pads.
    const std::vector<float> written = RepresentableSamples(3001 * static_cast<std::size_t>(c.channels), c.step);
    const std::string file = dir.File(fmt::format("{}.wav", c.label));
    std::string error;
    ASSERT_TRUE(WriteWavFile(file, written, c.channels, c.rate, c.format, &error)) << error;

    auto clip = AudioClip::LoadFromFile(file, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_EQ(clip->frameCount(), 3001u);
    EXPECT_FLOAT_EQ(clip->length(), 3001.0f / static_cast<float>(c.rate));
    ASSERT_EQ(clip->samples().size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i)
      ASSERT_EQ(clip->samples()[i], written[i]) << "sample " << i;
  }
}

TEST(WavFile, IntegerFormatsClampAndRoundOnWrite) {
  // In steps of 1/32768 these are beyond the top, below the bottom, 16384.4, which rounds to
  // 16384, and 32768, one above the highest value, so 1.0 comes back as 32767/32768.
  const std::vector<float> in = {1.5f, -3.0f, 0.5f + 0.4f / 32768, 1.0f};
  PcmData pcm;
  ASSERT_TRUE(DecodeWav(EncodeWav(in, 1, 44100, WavSampleFormat::Int16), pcm, nullptr));
  EXPECT_EQ(pcm.samples, (std::vector<float>{32767.0f / 32768, -1.0f, 0.5f, 32767.0f / 32768}));
}

// ---- files laid out by hand -------------------------------------------------------

struct Bytes {
  std::vector<uint8_t> b;
  Bytes& Tag(const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    return *this;
  }
  Bytes& U16(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  // Low half first, and U16 writes the low byte first, which gives RIFF's little-endian order:
  // 44100 = 0xAC44 becomes 44 AC 00 00.
  Bytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Bytes& Raw(std::initializer_list<uint8_t> bytes) {
    for (uint8_t x : bytes) b.push_back(x);
    return *this;
  }
  Bytes& Append(const Bytes& other) {
    for (uint8_t x : other.b) b.push_back(x);
    return *this;
  }
};

Bytes PcmFormatChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes f;
  // Bytes per frame: 2 channels of 16 bits give 4. The division drops part bytes, so mono 12-bit
  // gives 1.
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  f.Tag("fmt ").U32(16).U16(tag).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
  return f;
}

TEST(WavFile, ReadsPastForeignChunksAndTheirPadding) {
  Bytes w;
  w.Tag("RIFF").U32(0).Tag("WAVE");  // a wrong RIFF size, as some writers leave it, is tolerated
  w.Tag("LIST").U32(3).Raw({'a', 'b', 'c', 0});  // odd size: one pad byte follows
  w.Append(PcmFormatChunk(1, 2, 32000, 16));
  w.Tag("data").U32(8).U16(0x4000).U16(0xC000).U16(0x7FFF).U16(0x8000);
  PcmData pcm;
  std::string error;
  ASSERT_TRUE(DecodeWav(w.b, pcm, &error)) << error;
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.sampleRate, 32000);
  EXPECT_EQ(pcm.samples, (std::vector<float>{0.5f, -0.5f, 32767.0f / 32768, -1.0f}));
}

TEST(WavFile, ReadsExtensibleHeadersAndEightBitOffsets) {
  Bytes w;
  w.Tag("RIFF").U32(0).Tag("WAVE");
  // The 40 bytes are the usual 16, 2 for the extension size and 22 of extension. Tag 0xFFFE says
  // that the real encoding, 1 for PCM, stands at the start of the sub-format field below.
  w.Tag("fmt ").U32(40).U16(0xFFFE).U16(1).U32(44100).U32(44100 * 3).U16(3).U16(24);
  w.U16(22).U16(24).U32(4);  // extension size, valid bits, channel mask
  w.U16(1).Raw({0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
  // Low byte first, with the sign in the third byte: 0x400000 / 2^23 = 0.5, and 0xFFFFFF is -1.
  w.Tag("data").U32(6).Raw({0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF});
  PcmData pcm;
  std::string error;
  ASSERT_TRUE(DecodeWav(w.b, pcm, &error)) << error;
  EXPECT_EQ(pcm.samples, (std::vector<float>{0.5f, -1.0f / 8388608}));

  Bytes u8;
  u8.Tag("RIFF").U32(0).Tag("WAVE").Append(PcmFormatChunk(1, 1, 8000, 8));
  // 8-bit samples are unsigned around 0x80: 0x00 gives -128 / 128 and 0xFF gives 127 / 128. The
  // fourth byte is padding for the odd size.
  u8.Tag("data").U32(3).Raw({0x80, 0x00, 0xFF, 0x00});
  ASSERT_TRUE(DecodeWav(u8.b, pcm, &error)) << error;
  EXPECT_EQ(pcm.samples, (std::vector<float>{0.0f, -1.0f, 127.0f / 128}));
}

// ---- damaged files ----------------------------------------------------------------

struct BadFileCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* reason;
};

// dataSize is what the header claims and dataPresent what really follows it; making them differ
// gives a file cut short.
std::vector<uint8_t> WithFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataSize,
                                std::size_t dataPresent) {
  Bytes w;
  w.Tag("RIFF").U32(0).Tag("WAVE");
  w.Append(PcmFormatChunk(tag, channels, rate, bits));
  w.Tag("data").U32(dataSize);
  w.b.resize(w.b.size() + dataPresent, 0);
  return w.b;
}

std::vector<BadFileCase> BadFiles() {
  std::vector<uint8_t> good = WithFormat(1, 1, 44100, 16, 4, 4);
  std::vector<uint8_t> wrongAlign = good;
  // Offset 32 is 12 bytes of RIFF header, 8 of chunk header and 12 of the fields before this one.
  // The right value for 16-bit mono is 2.
  wrongAlign[32] = 3;  // block align
  Bytes dataFirst;
  dataFirst.Tag("RIFF").U32(0).Tag("WAVE").Tag("data").U32(2).U16(0);
  Bytes noData;
  noData.Tag("RIFF").U32(0).Tag("WAVE").Append(PcmFormatChunk(1, 1, 44100, 16));
  // header_only stops at byte 30, with 10 of the 16 fmt bytes present.
  return {
      {"empty", {}, "not a RIFF/WAVE file"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE file"},
      {"header_only", std::vector<uint8_t>(good.begin(), good.begin() + 30), "fmt chunk is cut short"},
      {"data_cut_short", WithFormat(1, 1, 44100, 16, 4000, 100), "data chunk is cut short"},
      {"no_data", noData.b, "has no data chunk"},
      {"data_before_fmt", dataFirst.b, "data chunk comes before the fmt chunk"},
      {"adpcm", WithFormat(2, 1, 44100, 4, 4, 4), "unsupported WAV encoding (format tag 2)"},
      {"three_channels", WithFormat(1, 3, 44100, 16, 6, 6), "has 3 channels"},
      {"twelve_bits", WithFormat(1, 1, 44100, 12, 4, 4), "unsupported sample size (12 bits"},
      {"zero_rate", WithFormat(1, 1, 0, 16, 4, 4), "invalid sample rate"},
      {"wrong_block_size", wrongAlign, "block size 3 does not match"},
  };
}

class WavResources : public ::testing::Test {
 protected:
  // Resources is global, so its cache is emptied here and again in TearDown; otherwise a clip
  // loaded by one test could be handed to the next.
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() + "/resources/Sounds");
    Resources::SetContentRoot(dir_.path());
    Resources::Clear();
  }
  void TearDown() override {
    Resources::Clear();
    Resources::SetContentRoot("");
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string file = dir_.path() + "/resources/Sounds/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  testing_support::TempDir dir_;
};

TEST_F(WavResources, DamagedFilesAreRefusedWithTheFileNamed) {
  for (const BadFileCase& c : BadFiles()) {
    SCOPED_TRACE(c.name);
    const std::string file = Write(std::string(c.name) + ".wav", c.bytes);
    LogCapture log;
    EXPECT_EQ(Resources::LoadAsset<AudioClip>(std::string("Sounds/") + c.name), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_NE(log.Entries()[0].message.find(file), std::string::npos) << log.Dump();
    EXPECT_NE(log.Entries()[0].message.find(c.reason), std::string::npos) << log.Dump();
  }
}

TEST_F(WavResources, LoadsByResourcePathAndCaches) {
  const std::vector<float> samples = {0.25f, -0.25f, 0.5f};
  Write("Beep.wav", EncodeWav(samples, 1, 22050, WavSampleFormat::Int16));
  auto clip = Resources::LoadAsset<AudioClip>("Sounds/Beep");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Beep");
  EXPECT_EQ(clip->path(), "Sounds/Beep");
  EXPECT_EQ(std::vector<float>(clip->samples().begin(), clip->samples().end()), samples);
  // The same pointer, not just equal samples, shows that the cache answered.
  EXPECT_EQ(Resources::LoadAsset<AudioClip>("Sounds/Beep"), clip);
}

TEST(WavFile, UnwritablePathIsReportedWithThePath) {
  std::string error;
  const std::vector<float> samples(4, 0.0f);
  EXPECT_FALSE(WriteWavFile("/nonexistent-dir/x.wav", samples, 1, 44100, WavSampleFormat::Int16, &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
