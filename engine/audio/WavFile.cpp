/*
 * Reads and writes WAV data in memory, with WriteWavFile adding the step to disk. DecodeWav walks
 * the chunks, has ParseFormat check the fmt chunk and then decodes the first data chunk to floats.
 * EncodeWav works out all sizes first, since the header states them before the samples, and then
 * appends everything through ByteWriter. The decoding relies on the checks in ParseFormat: past
 * it, only known sample sizes and a matching non-zero block size remain.
 */
#include "engine/audio/WavFile.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int32_t kMaxSampleRate = 768000;
// The 14 bytes that follow the format tag in a KSDATAFORMAT_SUBTYPE GUID.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Building values byte by byte gives the little-endian reading WAV needs on any host, with no
// demand on alignment.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
bool IsTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct WavFormat {
  uint16_t tag = 0;
  int32_t channels = 0;
  int32_t sampleRate = 0;
  // Bytes in one frame, all channels together.
  int32_t blockAlign = 0;
  int32_t bitsPerSample = 0;
};

// The caller has made sure that size bytes are present at body. On failure f may be partly filled.
bool ParseFormat(const uint8_t* body, uint32_t size, WavFormat& f, std::string* error) {
  if (size < 16) return Fail(error, fmt::format("fmt chunk is too short ({} bytes)", size));
  f.tag = ReadU16(body);
  f.channels = ReadU16(body + 2);
  // Capped before the cast so that a huge rate cannot turn negative; the range check below then
  // rejects it.
  f.sampleRate = static_cast<int32_t>(std::min<uint32_t>(ReadU32(body + 4), INT32_MAX));
  f.blockAlign = ReadU16(body + 12);
  f.bitsPerSample = ReadU16(body + 14);
  // An extensible header keeps the real encoding in the first two bytes of its sub-format GUID, so
  // the tag is replaced before the checks that follow.
  if (f.tag == kFormatExtensible) {
    if (size < 40) return Fail(error, "extensible fmt chunk is too short");
    const uint8_t* guid = body + 24;
    if (std::memcmp(guid + 2, kSubFormatTail, sizeof kSubFormatTail) != 0)
      return Fail(error, "unsupported WAV sub-format");
    f.tag = ReadU16(guid);
  }
  if (f.tag != kFormatPcm && f.tag != kFormatFloat)
    return Fail(error, fmt::format("unsupported WAV encoding (format tag {}); use PCM or float", f.tag));
  if (f.channels < 1 || f.channels > 2)
    return Fail(error, fmt::format("has {} channels; clips are mono or stereo", f.channels));
  if (f.sampleRate < 1 || f.sampleRate > kMaxSampleRate)
    return Fail(error, fmt::format("has an invalid sample rate ({} Hz)", f.sampleRate));
  const bool intOk = f.tag == kFormatPcm && (f.bitsPerSample == 8 || f.bitsPerSample == 16 ||
                                             f.bitsPerSample == 24 || f.bitsPerSample == 32);
  const bool floatOk = f.tag == kFormatFloat && (f.bitsPerSample == 32 || f.bitsPerSample == 64);
  if (!intOk && !floatOk)
    return Fail(error, fmt::format("unsupported sample size ({} bits, {})", f.bitsPerSample,
                                   f.tag == kFormatPcm ? "integer" : "float"));
  // Stereo at 24 bits must state 2 * 3 = 6 bytes. DecodeSamples divides by this value and steps
  // through tightly packed samples, so it depends on the match.
  if (f.blockAlign != f.channels * (f.bitsPerSample / 8))
    return Fail(error, fmt::format("block size {} does not match {} channels of {} bits", f.blockAlign, f.channels,
                                   f.bitsPerSample));
  return true;
}

float DecodeSample(const uint8_t* p, const WavFormat& f) {
  if (f.tag == kFormatFloat) {
    if (f.bitsPerSample == 32) {
      uint32_t bits = ReadU32(p);
      float v;
      // Copying the bits reinterprets them as a float without breaking the aliasing rules.
      std::memcpy(&v, &bits, sizeof v);
      return v;
    }
    uint64_t bits = static_cast<uint64_t>(ReadU32(p)) | (static_cast<uint64_t>(ReadU32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return static_cast<float>(v);
  }
  switch (f.bitsPerSample) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
    // 0.9921875.
    case 8: return (static_cast<int32_t>(p[0]) - 128) / 128.0f;
    // The cast to int16_t restores the sign: bytes 00 80 read as 32768, become -32768 and give -1.
    case 16: return static_cast<int16_t>(ReadU16(p)) / 32768.0f;
    case 24: {
      // Place the three bytes at the top of a 32-bit word so the sign carries.
      uint32_t raw = (static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                     (static_cast<uint32_t>(p[2]) << 24);
      // The value sits 8 bits higher than the sample itself, so the divisor is 2^31 rather than
      // 2^23. The division is done in double and rounded to float once.
      return static_cast<float>(static_cast<int32_t>(raw) / 2147483648.0);
    }
    default: return static_cast<float>(static_cast<int32_t>(ReadU32(p)) / 2147483648.0);
  }
}

void DecodeSamples(const uint8_t* data, uint32_t size, const WavFormat& f, PcmData& out) {
  // Whole frames only: 10 bytes with a block size of 4 give 2 frames, and the last 2 bytes are
  // left out.
  const std::size_t frames = size / static_cast<uint32_t>(f.blockAlign);
  const std::size_t bytesPerSample = static_cast<std::size_t>(f.bitsPerSample / 8);
  out.channels = f.channels;
  out.sampleRate = f.sampleRate;
  out.samples.resize(frames * static_cast<std::size_t>(f.channels));
  for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = DecodeSample(data + i * bytesPerSample, f);
}

// ---- writing -------------------------------------------------------------------

struct ByteWriter {
  // Held by reference, so the vector must outlive the writer.
  std::vector<uint8_t>& bytes;
  void Tag(const char* t) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(t[i]));
  }
  // Writes the low 16 bits, low byte first, and ignores the rest; U32 and negative samples depend
  // on that.
  void U16(uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U24(uint32_t v) {
    U16(v);
    bytes.push_back(static_cast<uint8_t>(v >> 16));
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
};

int32_t BitsOf(WavSampleFormat format) {
  switch (format) {
    case WavSampleFormat::UInt8: return 8;
    case WavSampleFormat::Int16: return 16;
    case WavSampleFormat::Int24: return 24;
    case WavSampleFormat::Int32:
    case WavSampleFormat::Float32: return 32;
  }
  // Reached only by a value outside the enumerators.
  return 16;
}

// Scales to the range from -scale to scale - 1. With scale 32768, 0.5 gives 16384 and -1.0 gives
// -32768, while 1.0 rounds to 32768 and is brought down to 32767. The 64-bit result leaves room
// for 2^31 before that last clamp.
int64_t Quantize(float sample, double scale) {
  const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
  return std::clamp(static_cast<int64_t>(std::llround(clamped * scale)), static_cast<int64_t>(-scale),
                    static_cast<int64_t>(scale) - 1);
}

void EncodeSample(ByteWriter& w, float s, WavSampleFormat format) {
  switch (format) {
    // Quantize gives -128 to 127, and adding 128 moves that to the unsigned 0 to 255 of 8-bit WAV.
    case WavSampleFormat::UInt8: w.bytes.push_back(static_cast<uint8_t>(Quantize(s, 128.0) + 128)); return;
    // A negative value wraps to its two's complement pattern in the cast: -1 becomes 0xFFFFFFFF,
    // of which U16 writes FF FF.
    case WavSampleFormat::Int16: w.U16(static_cast<uint32_t>(Quantize(s, 32768.0))); return;
    case WavSampleFormat::Int24: w.U24(static_cast<uint32_t>(Quantize(s, 8388608.0))); return;
    case WavSampleFormat::Int32: w.U32(static_cast<uint32_t>(Quantize(s, 2147483648.0))); return;
    // Float samples keep their exact bits, so values beyond [-1, 1] are stored unclamped.
    case WavSampleFormat::Float32: {
      uint32_t bits;
      std::memcpy(&bits, &s, sizeof bits);
      w.U32(bits);
      return;
    }
  }
}

}  // namespace

bool DecodeWav(std::span<const uint8_t> bytes, PcmData& out, std::string* error) {
  // The overall size at offset 4 is not consulted; the walk is bounded by the span instead.
  if (bytes.size() < 12 || !IsTag(bytes.data(), "RIFF") || !IsTag(bytes.data() + 8, "WAVE"))
    return Fail(error, "not a RIFF/WAVE file");
  WavFormat format;
  bool haveFormat = false;
  std::size_t offset = 12;
  // Chunks are walked by the sizes they state, bounded by what the file really holds.
  while (offset + 8 <= bytes.size()) {
    const uint8_t* header = bytes.data() + offset;
    const uint32_t size = ReadU32(header + 4);
    const std::size_t body = offset + 8;
    // Cannot wrap below zero, because the loop condition has already found room for the 8-byte
    // chunk header.
    const std::size_t available = bytes.size() - body;
    if (IsTag(header, "fmt ")) {
      if (size > available) return Fail(error, "fmt chunk is cut short");
      if (!ParseFormat(bytes.data() + body, size, format, error)) return false;
      haveFormat = true;
    } else if (IsTag(header, "data")) {
      // The samples cannot be interpreted without the format, and the walk does not go back for
      // it.
      if (!haveFormat) return Fail(error, "data chunk comes before the fmt chunk");
      if (size > available)
        return Fail(error, fmt::format("data chunk is cut short ({} of {} bytes present)", available, size));
      DecodeSamples(bytes.data() + body, size, format, out);
      // Decoding ends at the first data chunk, so whatever follows it is not looked at.
      return true;
    } else if (size > available) {
      return Fail(error, fmt::format("chunk '{}' runs past the end of the file",
                                     std::string(reinterpret_cast<const char*>(header), 4)));
    }
    // Chunk bodies are padded to an even length.
    offset = body + size + (size & 1u);
  }
  return Fail(error, haveFormat ? "has no data chunk" : "has no fmt chunk");
}

// Needs channels of at least 1, since it divides by it; WriteWavFile checks this before calling.
std::vector<uint8_t> EncodeWav(std::span<const float> interleaved, int32_t channels, int32_t sampleRate,
                               WavSampleFormat format) {
  const bool isFloat = format == WavSampleFormat::Float32;
  const uint32_t bits = static_cast<uint32_t>(BitsOf(format));
  const uint32_t blockAlign = static_cast<uint32_t>(channels) * bits / 8;
  // Rounds down, so samples that do not make up a whole frame are not written.
  const uint32_t frames = static_cast<uint32_t>(interleaved.size() / static_cast<std::size_t>(channels));
  const uint32_t dataSize = frames * blockAlign;
  // Float files carry the extension size field and a fact chunk, as the format asks of non-PCM data.
  const uint32_t fmtSize = isFloat ? 18 : 16;
  const uint32_t factSize = isFloat ? 12 : 0;
  // An odd data size, such as 3 mono 8-bit frames, takes one zero byte after it to keep chunks on
  // even offsets.
  const uint32_t pad = dataSize & 1u;

  std::vector<uint8_t> bytes;
  // 44 is the plain PCM header: 12 for RIFF, 24 for fmt and 8 for the data header. The extra 2
  // covers the longer fmt chunk of float files.
  bytes.reserve(44 + factSize + dataSize + pad + 2);
  ByteWriter w{bytes};
  w.Tag("RIFF");
  // Counts everything after this field. For 100 mono Int16 frames it is 4 + 24 + 0 + 208 = 236, in
  // a file of 244 bytes.
  w.U32(4 + (8 + fmtSize) + factSize + (8 + dataSize + pad));
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(fmtSize);
  w.U16(isFloat ? kFormatFloat : kFormatPcm);
  w.U16(static_cast<uint32_t>(channels));
  w.U32(static_cast<uint32_t>(sampleRate));
  w.U32(static_cast<uint32_t>(sampleRate) * blockAlign);
  w.U16(blockAlign);
  w.U16(bits);
  if (isFloat) {
    // The extension size, zero because no extension follows; it is the 2 bytes by which fmtSize
    // grows from 16 to 18.
    w.U16(0);
    w.Tag("fact");
    w.U32(4);
    w.U32(frames);
  }
  w.Tag("data");
  // The pad byte is left out of this size, though the RIFF size above includes it.
  w.U32(dataSize);
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  for (std::size_t i = 0; i < count; ++i) EncodeSample(w, interleaved[i], format);
  if (pad) bytes.push_back(0);
  return bytes;
}

bool WriteWavFile(const std::string& path, std::span<const float> interleaved, int32_t channels,
                  int32_t sampleRate, WavSampleFormat format, std::string* error) {
  // Checked before encoding because EncodeWav divides by channels.
  if (channels < 1 || channels > 2 || sampleRate < 1)
    return Fail(error, fmt::format("{}: cannot write {} channels at {} Hz", path, channels, sampleRate));
  const std::vector<uint8_t> bytes = EncodeWav(interleaved, channels, sampleRate, format);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a late write error shows in the check below. A
  // failed open leaves the stream in a failed state too, so this one check covers open, write and
  // close.
  file.close();
  if (!file) return Fail(error, fmt::format("{}: cannot be written", path));
  return true;
}

}  // namespace engine
