// Replays the fuzzing corpus (seeds and every input a fuzzing run found) through
// the same paths the fuzz target drives, so a fixed fault stays fixed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.hpp"
#include "src/framework/core/save/BucketAudio.hpp"
#include "src/framework/core/save/Compression.hpp"
#include "src/framework/core/save/JsonSerializer.hpp"
#include "src/framework/core/save/RecordJson.hpp"
#include "tests/src/framework/core/save/SaveTestSupport.hpp"

namespace {

namespace fs = std::filesystem;
using PLCore::SaveData::BucketAudio;
using PLCore::SaveData::JsonSerializer;
using PLCore::SaveData::SaveValue;

// The environment variable names the directory that holds "corpus". Without it the path comes from
// __FILE__, which works only where the source tree is still at the place it was compiled from.
fs::path CorpusDirectory() {
  const char* data = std::getenv("HOSPITAL_TEST_DATA");
  const fs::path base = data ? fs::path(data) : fs::path(__FILE__).parent_path();
  return base / "corpus";
}

// Binary mode keeps the bytes as they are, since corpus inputs need not be text.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CorpusReplayTest : public save_test::SettingsStoreTest {};

TEST_F(CorpusReplayTest, EveryCorpusInputDecodesOrFailsCleanly) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(CorpusDirectory()))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // Guards against a nearly empty directory, with which the loop below would pass without testing
  // much.
  ASSERT_GE(files.size(), 10u) << "corpus missing at " << CorpusDirectory();

  engine::LogCapture quiet;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string input = ReadFile(file);

    if (auto value = JsonSerializer::Decode(input)) {
      // Whatever was read can be written, and the written text reads back to the same text.
      auto once = JsonSerializer::Encode(*value);
      ASSERT_TRUE(once);
      auto reread = JsonSerializer::Decode(*once);
      ASSERT_TRUE(reread) << *once;
      // Compares texts rather than values because a number may change type on the way: "2." reads
      // as a float, is written as "2" and then reads as an integer.
      EXPECT_EQ(JsonSerializer::Encode(*reread), *once);
    }
    // The result is ignored here and for the record readers below; the input only has to be
    // handled without a crash.
    PLCore::Utils::Compression::DecompressStringGZip(input);

    // Each input is tried as the stored entry itself and again inside an envelope, so it also
    // reaches the code behind the unwrapping.
    for (const std::string& stored : {input, save_test::EnvelopeAround(input)}) {
      Store().SetString("Audio", stored);
      BucketAudio bucket;
      bucket.LoadFromDisk();
      // Whatever the load made of the input, the bucket must still take a value, save it and load
      // back to equal data.
      bucket.SetValue("MUSIC_ENABLED", int32_t{1});
      bucket.SaveToDisk();
      BucketAudio reloaded;
      reloaded.LoadFromDisk();
      EXPECT_EQ(JsonSerializer::Encode(SaveValue(reloaded.GetData())), JsonSerializer::Encode(SaveValue(bucket.GetData())));
    }
    PLCore::SaveData::RecordJson::ReadList<int32_t>(input);
    PLCore::SaveData::RecordJson::ReadDictionary<std::string, float>(input);
  }
}

}  // namespace
