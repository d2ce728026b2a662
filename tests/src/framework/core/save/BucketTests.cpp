/*
 * Checks how a bucket of saved values travels to and from the settings store. SetValue marks the
 * bucket as changed; SaveToDisk turns the table into JSON, compresses it with gzip, encodes it as
 * Base64 and puts it in an envelope under the bucket's entry, here "Audio". LoadFromDisk goes the
 * other way, also accepts plain JSON, and replaces the table in memory, leaving it empty when the
 * text cannot be read. The tests either write through the bucket and inspect the store, or put
 * text into the store and load it. Tables are compared wrapped in SaveValue, so value types count
 * as well as contents.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>

#include "engine/core/Log.hpp"
#include "src/framework/core/save/Base64.hpp"
#include "src/framework/core/save/BucketAudio.hpp"
#include "src/framework/core/save/Compression.hpp"
#include "tests/src/framework/core/save/SaveTestSupport.hpp"

namespace {

using PLCore::SaveData::BucketAudio;
using PLCore::SaveData::SaveValue;

// Counts the loads, which run whether or not the stored text was readable.
class CountingBucket : public BucketAudio {
 public:
  void ProcessDataFromDisk() override { ++processed; }
  int processed = 0;
};

class BucketTest : public save_test::SettingsStoreTest {
 protected:
  CountingBucket bucket_;
};

TEST_F(BucketTest, WritesTheCompressedEnvelope) {
  bucket_.SetValue("MUSIC_ENABLED", int32_t{1});
  bucket_.SetValue("SFX_ENABLED", int32_t{0});
  bucket_.SaveToDisk();

  const auto stored = nlohmann::json::parse(Store().GetString("Audio"));
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored.at("version"), "0.0.1.0");
  EXPECT_EQ(stored.at("compressed"), true);
  const auto gzip = PLCore::Utils::Base64::Decode(stored.at("data").get<std::string>());
  ASSERT_TRUE(gzip);
  // Compares the exact text, so the order of the keys and the absence of white space belong to the
  // stored form.
  EXPECT_EQ(save_test::Gunzip(*gzip), R"({"MUSIC_ENABLED":1,"SFX_ENABLED":0})");
  EXPECT_FALSE(bucket_.NeedsSaveToDisk());
}

TEST_F(BucketTest, WritesOnlyWhenChanged) {
  // Nothing has been set yet, so saving a fresh bucket creates no entry.
  bucket_.SaveToDisk();
  EXPECT_FALSE(Store().HasKey("Audio"));

  bucket_.SetValue("MUSIC_ENABLED", int32_t{1});
  bucket_.SaveToDisk();
  // Removes the entry behind the bucket's back. If the next SaveToDisk wrote anything, the key
  // would reappear.
  Store().DeleteKey("Audio");
  bucket_.SaveToDisk();
  EXPECT_FALSE(Store().HasKey("Audio")) << "an unchanged bucket must not be written again";

  // Deleting a key that is not there is no change and causes no write; deleting an existing one
  // does.
  bucket_.DeleteKey("absent");
  EXPECT_FALSE(bucket_.NeedsSaveToDisk());
  bucket_.DeleteKey("MUSIC_ENABLED");
  EXPECT_TRUE(bucket_.NeedsSaveToDisk());
}

struct StoredForm {
  const char* name;
  std::string stored;
  SaveValue::Table expected;
};

TEST_F(BucketTest, ReadsTheEnvelopeAndThePlainLegacyForm) {
  // The boolean true under "compressed" is what marks an envelope. With false, or with the number
  // 1, the object is read as plain data and "compressed" becomes an ordinary key. Member order
  // does not matter, and the reordered case does without a version.
  const StoredForm forms[] = {
      {"envelope", save_test::EnvelopeAround(R"({"MUSIC_ENABLED":0})"), {{"MUSIC_ENABLED", int32_t{0}}}},
      {"envelope, members reordered", R"({"data":")" + PLCore::Utils::Compression::CompressStringGZip("{\"a\":2}").value() +
                                          R"(","compressed":true})",
       {{"a", int32_t{2}}}},
      {"envelope of nothing", save_test::EnvelopeAround("{}"), {}},
      {"plain", R"({"MUSIC_ENABLED":0,"SFX_ENABLED":1})", {{"MUSIC_ENABLED", int32_t{0}}, {"SFX_ENABLED", int32_t{1}}}},
      {"compressed false", R"({"compressed":false,"x":1})", {{"compressed", false}, {"x", int32_t{1}}}},
      {"compressed not a bool", R"({"compressed":1,"data":"x"})", {{"compressed", int32_t{1}}, {"data", "x"}}},
      {"white space", " \n{ } \n", {}},
  };
  for (const auto& form : forms) {
    Store().SetString("Audio", form.stored);
    // The same bucket is loaded for each form, so a load must also clear what the former one left
    // behind.
    bucket_.LoadFromDisk();
    EXPECT_EQ(SaveValue(bucket_.GetData()), SaveValue(form.expected)) << form.name;
  }
  EXPECT_EQ(bucket_.processed, static_cast<int>(std::size(forms)));
}

TEST_F(BucketTest, WrittenValuesReadBackWithTheirTypes) {
  bucket_.SetValue("int", int32_t{1});
  // Above the 32-bit maximum of 2,147,483,647, so it stays 64-bit when read back. The next value
  // is exactly that maximum and returns as int32_t.
  bucket_.SetValue("big", int64_t{4'000'000'000});
  bucket_.SetValue("fits", int64_t{2'147'483'647});
  bucket_.SetValue("float", 0.25f);
  // A four-byte UTF-8 character, quotes and a line break, which have to survive the JSON escaping.
  bucket_.SetValue("text", "\xf0\x9f\x98\x80 \"quoted\"\n");
  bucket_.SetValue("list", SaveValue::List{int32_t{1}, "two"});
  const SaveValue written(bucket_.GetData());
  bucket_.SaveToDisk();

  CountingBucket reloaded;
  reloaded.LoadFromDisk();
  // A 64-bit value that fits 32 bits comes back narrowed, as the reader's rules say.
  SaveValue::Table expected = *written.As<SaveValue::Table>();
  expected["fits"] = int32_t{2'147'483'647};
  EXPECT_EQ(SaveValue(reloaded.GetData()), SaveValue(expected));
}

// Keeps the first half, which cuts the envelope off before its closing brace.
std::string Truncated(std::string text) { return text.substr(0, text.size() / 2); }

TEST_F(BucketTest, UnreadableStoredTextLeavesTheBucketEmpty) {
  using PLCore::Utils::Base64;
  using PLCore::Utils::Compression;
  // CompressStringGZip returns Base64 text, so it is decoded here to get raw gzip bytes that can
  // be cut.
  const std::string gzip = Base64::Decode(Compression::CompressStringGZip(R"({"a":1})").value()).value();
  // Each case breaks a different stage: the outer JSON, the envelope's members, Base64, gzip or
  // the inner JSON. Cutting three bytes from the gzip data damages just its eight-byte trailer, so
  // the length and checksum there must be looked at too. The deeply nested texts would exhaust the
  // stack of a reader that recurses without a limit.
  const std::pair<const char*, std::string> cases[] = {
      {"not JSON", "not json"},
      {"a list", "[1,2]"},
      {"a string", R"("text")"},
      {"a number", "42"},
      {"truncated envelope", Truncated(save_test::EnvelopeAround(R"({"MUSIC_ENABLED":1})"))},
      {"no data member", R"({"compressed":true})"},
      {"data not text", R"({"compressed":true,"data":5})"},
      {"bad Base64", R"({"compressed":true,"data":"!!!!"})"},
      {"not gzip", R"({"compressed":true,"data":")" + Base64::Encode("plain bytes") + "\"}"},
      {"truncated gzip", R"({"compressed":true,"data":")" + Base64::Encode(gzip.substr(0, gzip.size() - 3)) + "\"}"},
      {"gzip of not JSON", save_test::EnvelopeAround("MUSIC_ENABLED=1")},
      {"gzip of a list", save_test::EnvelopeAround("[1]")},
      {"deep nesting", std::string(300'000, '[')},
      {"deep nesting inside", save_test::EnvelopeAround("{\"a\":" + save_test::NestedLists(5'000) + "}")},
      {"huge number", R"({"MUSIC_ENABLED":123456789012345678901234567890})"},
      {"huge exponent", R"({"MUSIC_ENABLED":1.0e99999})"},
      {"bad escape", R"({"MUSIC_ENABLED\q":1})"},
  };
  for (const auto& [name, stored] : cases) {
    engine::LogCapture log;
    Store().SetString("Audio", stored);
    // Puts a value in memory first, so an empty table afterwards shows that a failed load clears
    // old data instead of keeping it.
    bucket_.SetValue("stale", int32_t{1});
    bucket_.LoadFromDisk();
    EXPECT_TRUE(bucket_.GetData().empty()) << name;
    // Exactly one error for each load, and it names the entry, so the failure is reported once and
    // can be traced.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << name << "\n" << log.Dump();
    EXPECT_TRUE(log.Contains("\"Audio\"")) << name << "\n" << log.Dump();
  }
  EXPECT_EQ(bucket_.processed, static_cast<int>(std::size(cases)));

  // The next write replaces the unreadable text with a readable one.
  bucket_.SetValue("MUSIC_ENABLED", int32_t{0});
  bucket_.SaveToDisk();
  CountingBucket reloaded;
  reloaded.LoadFromDisk();
  EXPECT_EQ(SaveValue(reloaded.GetData()), SaveValue(SaveValue::Table{{"MUSIC_ENABLED", int32_t{0}}}));
}

TEST_F(BucketTest, AMissingEntryIsSimplyEmptyAndANumberIsUnreadable) {
  {
    engine::LogCapture log;
    bucket_.LoadFromDisk();
    EXPECT_TRUE(bucket_.GetData().empty());
    // No entry is the normal state before the first save, so nothing is logged as an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
  }
  // The zeros matter: a numeric entry holding 0 must be told from a missing one and reported as
  // the wrong kind. Each kind text is also the wording expected in the message.
  const std::pair<const char*, std::function<void()>> numbers[] = {
      {"an integer", [this] { Store().SetInt("Audio", 3); }},
      {"an integer", [this] { Store().SetInt("Audio", 0); }},
      {"a float", [this] { Store().SetFloat("Audio", 0.0f); }},
      {"a float", [this] { Store().SetFloat("Audio", std::numeric_limits<float>::quiet_NaN()); }},
  };
  for (const auto& [kind, store] : numbers) {
    engine::LogCapture log;
    store();
    bucket_.SetValue("stale", int32_t{1});
    bucket_.LoadFromDisk();
    EXPECT_TRUE(bucket_.GetData().empty()) << kind;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << kind << "\n" << log.Dump();
    EXPECT_TRUE(log.Contains(fmt::format("Bucket \"Audio\" starts empty, its stored data is unreadable (stored as {}, not text)", kind)))
        << log.Dump();
  }
}

TEST_F(BucketTest, TooDeepValueIsNotWrittenAndStaysPending) {
  bucket_.SetValue("MUSIC_ENABLED", int32_t{1});
  bucket_.SaveToDisk();
  const std::string before = Store().GetString("Audio");

  SaveValue deep = int32_t{1};
  // Wraps the value in 100 nested lists. Moving the inner value each time avoids copying the
  // growing tree.
  for (int i = 0; i < 100; ++i) deep = SaveValue::List{std::move(deep)};
  bucket_.SetValue("deep", std::move(deep));
  engine::LogCapture log;
  bucket_.SaveToDisk();
  // The refused write leaves the earlier entry whole, so the last good save survives. The bucket
  // stays marked as changed, so a later save tries again.
  EXPECT_EQ(Store().GetString("Audio"), before);
  EXPECT_TRUE(bucket_.NeedsSaveToDisk());
  EXPECT_TRUE(log.Contains("\"Audio\"")) << log.Dump();
}

TEST_F(BucketTest, DeleteAllErasesTheEntryAndWritesTheEmptyTable) {
  bucket_.SetValue("MUSIC_ENABLED", int32_t{1});
  bucket_.SaveToDisk();
  bucket_.DeleteAll();
  EXPECT_TRUE(bucket_.GetData().empty());
  // The entry disappears at once, without waiting for a save. The bucket still counts as changed,
  // and the next save writes an envelope around the empty table, so the key exists again.
  EXPECT_FALSE(Store().HasKey("Audio"));
  EXPECT_TRUE(bucket_.NeedsSaveToDisk());
  bucket_.SaveToDisk();
  ASSERT_TRUE(Store().HasKey("Audio"));
  CountingBucket reloaded;
  reloaded.LoadFromDisk();
  EXPECT_TRUE(reloaded.GetData().empty());
}

}  // namespace
