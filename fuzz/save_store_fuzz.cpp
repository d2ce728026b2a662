// libFuzzer target for the save store's readers: the framework JSON serializer,
// Base64 + gzip unpacking, a bucket loading arbitrary stored text (plain and inside
// a valid envelope) and the list/dictionary holder records. Any crash, sanitizer
// report or broken invariant (abort) is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/core/save/BucketAudio.hpp"
#include "src/framework/core/save/Compression.hpp"
#include "src/framework/core/save/JsonSerializer.hpp"
#include "src/framework/core/save/RecordJson.hpp"

namespace {

using PLCore::SaveData::BucketAudio;
using PLCore::SaveData::JsonSerializer;
using PLCore::SaveData::SaveValue;
using PLCore::Utils::Compression;

void Require(bool condition) {
  if (!condition) std::abort();
}

// Whatever the reader accepts, the writer can write, and that text reads back to itself.
void CheckSerializer(std::string_view input) {
  auto value = JsonSerializer::Decode(input);
  if (!value) return;
  auto text = JsonSerializer::Encode(*value);
  Require(text.has_value());
  auto reread = JsonSerializer::Decode(*text);
  Require(reread.has_value());
  Require(JsonSerializer::Encode(*reread) == text);
}

// A bucket loads anything without crashing, and what it then writes it reads back.
void CheckBucket(const std::string& stored) {
  auto& store = engine::SettingsStore::Instance();
  store.SetString(BucketAudio::BUCKET_KEY, stored);
  BucketAudio bucket;
  bucket.LoadFromDisk();
  bucket.SetValue(BucketAudio::KEY_MUSIC_ENABLED, int32_t{1});
  bucket.SaveToDisk();
  BucketAudio reloaded;
  reloaded.LoadFromDisk();
  Require(JsonSerializer::Encode(SaveValue(reloaded.GetData())) == JsonSerializer::Encode(SaveValue(bucket.GetData())));
}

std::string Envelope(std::string_view json) {
  return R"({"version":"0.0.1.0","compressed":true,"data":")" + Compression::CompressStringGZip(json).value() + "\"}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink([](const engine::LogEntry&) {});
    return true;
  }();
  (void)quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);
  CheckSerializer(input);
  Compression::DecompressStringGZip(input);
  CheckBucket(input);
  CheckBucket(Envelope(input));
  PLCore::SaveData::RecordJson::ReadList<int32_t>(input);
  PLCore::SaveData::RecordJson::ReadDictionary<std::string, float>(input);
  return 0;
}
