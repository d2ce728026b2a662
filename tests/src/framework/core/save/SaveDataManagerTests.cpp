/*
 * Drives SaveDataManager from start to restart over a test settings store. Initialise builds the
 * framework's buckets, then those of an optional delegate, and loads them. Setters and getters
 * find a bucket by its registered value key and work in memory; Save, a pause or a quit moves
 * changed buckets into the store. Tests therefore call Start first, and check both what the
 * getters return and which storage keys were committed since the last look.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.hpp"
#include "src/framework/core/save/BucketAudio.hpp"
#include "src/framework/core/save/SaveDataManager.hpp"
#include "tests/src/framework/core/save/SaveTestSupport.hpp"

namespace {

using PLCore::SaveData::BucketAudio;
using PLCore::SaveData::BucketBase;
using PLCore::SaveData::KeyBucketMap;
using PLCore::SaveData::SaveDataManager;
using PLCore::SaveData::SaveValue;

// A project's own bucket, with the keys it is given.
class ProjectBucket : public BucketBase {
 public:
  // The storage key names the bucket's entry in the store, while the keys are the value keys it
  // answers for; the two are separate name spaces.
  ProjectBucket(std::string storageKey, std::vector<std::string> keys)
      : storageKey_(std::move(storageKey)), keys_(std::move(keys)) {}
  // The map gets a plain pointer to this bucket, so the entries are good only for as long as the
  // bucket lives.
  void AddKeys(KeyBucketMap& keys) override {
    for (const auto& key : keys_) keys.emplace(key, this);
  }
  std::string GetBucketKey() const override { return storageKey_; }

 private:
  std::string storageKey_;
  std::vector<std::string> keys_;
};

// Delegate that supplies a test's own buckets to Initialise. It holds factories rather than
// buckets because ownership of each bucket passes to the manager's list.
class ProjectBuckets : public SaveDataManager::IDelegate {
 public:
  // Appends in the order of makers, which also decides which bucket comes first when storage keys
  // clash.
  void CreateProjectBuckets(SaveDataManager::BucketList& buckets) override {
    for (auto& make : makers) buckets.push_back(make());
  }
  std::vector<std::function<std::unique_ptr<BucketBase>()>> makers;
};

// Fixture that joins one manager to the settings store and disk of its base class. GoogleTest
// builds a new fixture for each test, so no manager state passes between tests.
class SaveDataManagerTest : public save_test::SettingsStoreTest {
 protected:
  // Takes the keys committed during start-up out of the way, so that later checks see the test's
  // own writes. A failed ASSERT here leaves only this helper, not the calling test.
  void Start(SaveDataManager::IDelegate* del = nullptr) {
    ASSERT_TRUE(save_.Initialise(del));
    TakeCommittedKeys();
  }
  // Initialises the same manager object a second time, without a delegate, so project buckets do
  // not come back.
  void RestartAndLoad() {
    Restart();
    save_.Initialise(nullptr);
  }
  // Looks into the bucket directly, past the getters' conversions and fallbacks. fullKey is the
  // key with any sub-key appended; bucketOf must be a registered key, because the bucket pointer
  // is used unchecked.
  const SaveValue* Stored(std::string_view fullKey, std::string_view bucketOf) {
    return save_.GetBucketForKey(bucketOf)->FindValue(fullKey);
  }

  SaveDataManager save_;
};

// Keeps the manager's bucket order, which the tests compare as well as the names.
std::vector<std::string> StorageKeys(const SaveDataManager& save) {
  std::vector<std::string> keys;
  for (const auto& bucket : save.GetBuckets()) keys.push_back(bucket->GetBucketKey());
  return keys;
}

TEST_F(SaveDataManagerTest, FirstStartHasEmptyBucketsAndDefaults) {
  Start();
  EXPECT_EQ(StorageKeys(save_),
            (std::vector<std::string>{"BUCKET_DEVICE", "BUCKET_USE_STATS", "Audio", "BUCKET_HAPTIC_MANAGER"}));
  for (const auto& bucket : save_.GetBuckets()) EXPECT_TRUE(bucket->GetData().empty());
  EXPECT_TRUE(save_.GetBool("MUSIC_ENABLED", true));
  // The defaults differ from zero and empty, so a getter that ignored its default would be
  // noticed.
  EXPECT_EQ(save_.GetInt("stats_boot_count", 7), 7);
  EXPECT_EQ(save_.GetLong("stats_install_time", -1), -1);
  EXPECT_EQ(save_.GetString("current_install_version", "none"), "none");
  EXPECT_FLOAT_EQ(save_.GetFloat("accumulative_session_time", 1.5f), 1.5f);
}

TEST_F(SaveDataManagerTest, EveryValueKeyBelongsToItsBucket) {
  Start();
  const std::pair<const char*, const char*> keys[] = {
      {"vendor_id", "BUCKET_DEVICE"},
      {"stats_session_count", "BUCKET_USE_STATS"},
      {"stats_boot_count", "BUCKET_USE_STATS"},
      {"stats_install_time", "BUCKET_USE_STATS"},
      {"stats_session_count_this_version", "BUCKET_USE_STATS"},
      {"stats_boot_count_this_version", "BUCKET_USE_STATS"},
      {"stats_session_finished_time_stamp", "BUCKET_USE_STATS"},
      {"accumulative_session_time", "BUCKET_USE_STATS"},
      {"total_number_of_plays", "BUCKET_USE_STATS"},
      {"current_install_version", "BUCKET_USE_STATS"},
      {"original_install_version", "BUCKET_USE_STATS"},
      {"MUSIC_ENABLED", "Audio"},
      {"SFX_ENABLED", "Audio"},
      {"haptic_enabled", "BUCKET_HAPTIC_MANAGER"},
  };
  for (const auto& [key, storageKey] : keys) {
    const BucketBase* bucket = save_.GetBucketForKey(key);
    ASSERT_NE(bucket, nullptr) << key;
    EXPECT_EQ(bucket->GetBucketKey(), storageKey) << key;
  }
  // "Audio" is a storage key, and storage keys do not find buckets.
  EXPECT_EQ(save_.GetBucketForKey("Audio"), nullptr);
}

TEST_F(SaveDataManagerTest, WritesReachTheStoreOnlyOnSave) {
  Start();
  save_.SetBool("SFX_ENABLED", false);
  EXPECT_FALSE(save_.GetBool("SFX_ENABLED", true));
  EXPECT_EQ(*Stored("SFX_ENABLED", "SFX_ENABLED"), SaveValue(int32_t{0}));  // booleans are stored as 1 and 0
  // The getter above already sees the new value while the store has no entry yet.
  EXPECT_FALSE(Store().HasKey("Audio"));
  save_.Save();
  EXPECT_TRUE(Store().HasKey("Audio"));
  EXPECT_EQ(TakeCommittedKeys(), std::vector<std::string>{"Audio"});
}

TEST_F(SaveDataManagerTest, PauseWritesChangedBucketsAndFlushesResumeDoesNot) {
  Start();
  // Start-up may sync by itself, so the checks count from here.
  const int syncs = disk_->syncs;
  save_.SetBool("SFX_ENABLED", false);
  save_.DoOnAppPause(false);
  EXPECT_TRUE(TakeCommittedKeys().empty());
  EXPECT_EQ(disk_->syncs, syncs);
  EXPECT_FALSE(Store().HasKey("Audio"));

  save_.DoOnAppPause(true);
  EXPECT_EQ(TakeCommittedKeys(), std::vector<std::string>{"Audio"});
  EXPECT_EQ(disk_->syncs, syncs + 1);

  // With nothing changed no bucket is written, but the store is still flushed, as the final count
  // shows.
  save_.DoOnAppPause(true);
  EXPECT_TRUE(TakeCommittedKeys().empty()) << "nothing changed since the last write";

  save_.SetBool("haptic_enabled", false);
  save_.SetInt("stats_boot_count", 3);
  save_.DoOnAppQuit();
  // The order is that of the buckets, not of the calls: haptic_enabled was set first but its
  // bucket comes last.
  EXPECT_EQ(TakeCommittedKeys(), (std::vector<std::string>{"BUCKET_USE_STATS", "BUCKET_HAPTIC_MANAGER"}));
  // Three flushes: the two pauses and the quit.
  EXPECT_EQ(disk_->syncs, syncs + 3);
}

TEST_F(SaveDataManagerTest, ValuesSurviveARestart) {
  Start();
  save_.SetInt("stats_boot_count", 1);
  save_.SetBool("MUSIC_ENABLED", false);
  // 12.75 has an exact binary form, so no rounding blurs the comparison after the restart.
  save_.SetFloat("accumulative_session_time", 12.75f);
  save_.SetString("current_install_version", "0.0.1.0");
  save_.SetLong("stats_install_time", 1'700'000'000'123);
  save_.SetString("vendor_id", "\xc3\xa9t\xc3\xa9 \"1\"");
  // Written as an integer and read back below as a bool, which works because booleans are kept as
  // 1 and 0.
  save_.SetInt("haptic_enabled", 0);
  save_.DoOnAppQuit();

  RestartAndLoad();
  EXPECT_EQ(save_.GetInt("stats_boot_count"), 1);
  EXPECT_EQ(*Stored("stats_boot_count", "stats_boot_count"), SaveValue(int32_t{1}));  // still an integer
  EXPECT_FALSE(save_.GetBool("MUSIC_ENABLED", true));
  EXPECT_FLOAT_EQ(save_.GetFloat("accumulative_session_time"), 12.75f);
  EXPECT_EQ(save_.GetString("current_install_version"), "0.0.1.0");
  EXPECT_EQ(save_.GetLong("stats_install_time"), 1'700'000'000'123);
  EXPECT_EQ(save_.GetString("vendor_id"), "\xc3\xa9t\xc3\xa9 \"1\"");
  EXPECT_FALSE(save_.GetBool("haptic_enabled", true));
}

// One row of the fallback test: seed fills the settings store before the manager starts, and read
// fetches through the manager. Results are turned into double so that one table can hold getters
// of different types.
struct FallbackCase {
  const char* name;
  std::function<void(engine::SettingsStore&)> seed;
  std::function<double(const SaveDataManager&)> read;
  double expected;
};

// When a bucket lacks a value, the getter looks in the settings store under the plain key before
// it gives the default. Each default differs from the seeded value, so the result tells which
// source answered: the int row yields 9 from the store, not 1. The long row yields its default 5
// in spite of the stored "123". The last row shows that a key without a bucket never gets as far
// as the store.
TEST_F(SaveDataManagerTest, AbsentValuesFallBackToTheSettingsStoreExceptLongs) {
  const FallbackCase cases[] = {
      {"int", [](auto& s) { s.SetInt("stats_boot_count", 9); },
       [](const auto& m) { return m.GetInt("stats_boot_count", 1); }, 9},
      {"bool", [](auto& s) { s.SetInt("MUSIC_ENABLED", 0); },
       [](const auto& m) { return m.GetBool("MUSIC_ENABLED", true) ? 1.0 : 0.0; }, 0},
      {"float", [](auto& s) { s.SetFloat("accumulative_session_time", 2.5f); },
       [](const auto& m) { return m.GetFloat("accumulative_session_time", 1.0f); }, 2.5},
      {"string", [](auto& s) { s.SetString("current_install_version", "7"); },
       [](const auto& m) { return std::stod(m.GetString("current_install_version", "1")); }, 7},
      {"long has none", [](auto& s) { s.SetString("stats_install_time", "123"); },
       [](const auto& m) { return static_cast<double>(m.GetLong("stats_install_time", 5)); }, 5},
      {"int under a text entry", [](auto& s) { s.SetString("stats_boot_count", "9"); },
       [](const auto& m) { return m.GetInt("stats_boot_count", 1); }, 1},
      {"sub-key falls back to the plain key", [](auto& s) { s.SetInt("stats_boot_count", 4); },
       [](const auto& m) { return m.GetInt("stats_boot_count", 1, "2"); }, 4},
      {"no bucket, no fallback", [](auto& s) { s.SetInt("unknown", 3); },
       [](const auto& m) { return m.GetInt("unknown", 1); }, 1},
  };
  for (const auto& c : cases) {
    // Must come before seeding, or an earlier row's entries would answer for a later one.
    Store().ResetForTests();
    c.seed(Store());
    Start();
    EXPECT_EQ(c.read(save_), c.expected) << c.name;
  }
  // A value in the bucket wins over the settings store's entry.
  Store().SetInt("stats_boot_count", 9);
  save_.SetInt("stats_boot_count", 2);
  EXPECT_EQ(save_.GetInt("stats_boot_count", 1), 2);
}

// The sub-key is joined to the key without a separator, so "stats_boot_count" with "2" is held as
// "stats_boot_count2". The bucket is looked up by the key before joining, as the joined name is
// not registered.
TEST_F(SaveDataManagerTest, SubKeyIsAppendedAndTheBucketFoundByKeyAlone) {
  Start();
  save_.SetInt("stats_boot_count", 5, "2");
  EXPECT_NE(Stored("stats_boot_count2", "stats_boot_count"), nullptr);
  EXPECT_EQ(save_.GetInt("stats_boot_count", 0, "2"), 5);
  // The plain key is a separate entry and is not touched by the sub-key's value.
  EXPECT_EQ(save_.GetInt("stats_boot_count", 0), 0);
  EXPECT_EQ(save_.GetIntInternal("stats_boot_count", "", 0), 0);
  // The full key itself names no bucket.
  save_.SetInt("stats_boot_count2", 8);
  // Still 5: the write of 8 found no bucket and was dropped, although its name equals the joined
  // key.
  EXPECT_EQ(save_.GetInt("stats_boot_count", 0, "2"), 5);
  save_.DeleteKey("stats_boot_count", "2");
  EXPECT_EQ(save_.GetInt("stats_boot_count", -1, "2"), -1);
}

TEST_F(SaveDataManagerTest, LongsAreStoredAsDecimalText) {
  Start();
  // 2^32 + 5 is 4294967301; cut to 32 bits it would read as 5.
  const int64_t big = (int64_t{1} << 32) + 5;
  save_.SetLong("stats_install_time", big);
  EXPECT_EQ(*Stored("stats_install_time", "stats_install_time"), SaveValue("4294967301"));
  EXPECT_EQ(save_.GetLong("stats_install_time", 0), big);

  // Separates two kinds of failure. Text that is not a number in the 64-bit range gives 0, while a
  // value that is not text gives the caller's default, here -1. Spaces around the number and a
  // leading "+" are accepted.
  const std::pair<SaveValue, int64_t> stored[] = {
      {"abc", 0},
      {"", 0},
      {"12x", 0},
      {"99999999999999999999", 0},
      {"-9223372036854775808", INT64_MIN},
      {" +7 ", 7},
      {int32_t{42}, -1},  // not text: the default
      {int64_t{42}, -1},
  };
  for (const auto& [value, expected] : stored) {
    // Uses SetValue because SetLong would turn the number into text and could not store these
    // values as they are.
    save_.SetValue("stats_install_time", "", value);
    EXPECT_EQ(save_.GetLong("stats_install_time", -1), expected) << testing::PrintToString(value);
  }
}

// A key without a bucket makes the setter and the delete do nothing, so no bucket counts as
// changed and Save has nothing to commit.
TEST_F(SaveDataManagerTest, UnregisteredKeysAreIgnored) {
  Start();
  save_.SetInt("nobody", 3);
  save_.DeleteKeyInternal("nobody");
  EXPECT_EQ(save_.GetInt("nobody", 1), 1);
  save_.Save();
  EXPECT_TRUE(TakeCommittedKeys().empty());
}

// Removing an absent key must neither mark a clean bucket as changed nor clear the mark of a
// changed one.
TEST_F(SaveDataManagerTest, DeletingMarksOnlyWhenSomethingWasRemoved) {
  Start();
  save_.DeleteKey("MUSIC_ENABLED");
  save_.Save();
  EXPECT_TRUE(TakeCommittedKeys().empty());

  save_.SetBool("SFX_ENABLED", false);
  save_.DeleteKey("MUSIC_ENABLED");  // absent: the earlier write still goes out
  save_.Save();
  EXPECT_EQ(TakeCommittedKeys(), std::vector<std::string>{"Audio"});

  save_.DeleteKey("SFX_ENABLED");
  save_.Save();
  // A removal counts as a change, so the bucket is written again without the key.
  EXPECT_EQ(TakeCommittedKeys(), std::vector<std::string>{"Audio"});
  RestartAndLoad();
  EXPECT_TRUE(save_.GetBool("SFX_ENABLED", true));
}

// The overload without a sub-key also removes the settings store's own entry. Passing an empty
// sub-key picks the other overload, which leaves that entry in place.
TEST_F(SaveDataManagerTest, DeleteKeyInternalWithoutSubKeyAlsoErasesTheStoreEntry) {
  Store().SetInt("MUSIC_ENABLED", 0);
  Store().SetInt("SFX_ENABLED", 0);
  Start();
  save_.SetBool("MUSIC_ENABLED", false);
  save_.DeleteKeyInternal("MUSIC_ENABLED");
  EXPECT_FALSE(Store().HasKey("MUSIC_ENABLED"));
  // Reaches the default because both places are empty; a remaining store entry of 0 would come
  // back as false through the fallback.
  EXPECT_TRUE(save_.GetBool("MUSIC_ENABLED", true));

  save_.DeleteKeyInternal("SFX_ENABLED", "");
  EXPECT_TRUE(Store().HasKey("SFX_ENABLED"));
}

TEST_F(SaveDataManagerTest, DeleteAllEmptiesEveryBucketForGood) {
  Start();
  save_.SetBool("MUSIC_ENABLED", false);
  save_.SetInt("stats_boot_count", 4);
  save_.Save();
  save_.DeleteAll();
  EXPECT_TRUE(save_.GetBool("MUSIC_ENABLED", true));
  EXPECT_FALSE(Store().HasKey("Audio"));
  // A save after the wipe must not bring the old values back, which the restart then confirms.
  save_.Save();
  RestartAndLoad();
  EXPECT_TRUE(save_.GetBool("MUSIC_ENABLED", true));
  EXPECT_EQ(save_.GetInt("stats_boot_count"), 0);
}

// Lists and dictionaries are kept as JSON text in an ordinary string value. A list goes under
// "savedList"; a dictionary becomes two arrays, "key" and "value", matched by position, so "a" at
// index 0 belongs to 1.
TEST_F(SaveDataManagerTest, ListsAndDictionariesUseTheHolderRecords) {
  Start();
  save_.SetList<int32_t>("vendor_id", {1, 2, 3});
  EXPECT_EQ(save_.GetString("vendor_id"), R"({"savedList":[1,2,3]})");
  EXPECT_EQ(save_.GetList<int32_t>("vendor_id"), (std::vector<int32_t>{1, 2, 3}));

  save_.SetDictionary<std::string, int32_t>("vendor_id", {{"a", 1}, {"b", 2}}, "d");
  EXPECT_EQ(save_.GetString("vendor_id", "", "d"), R"({"key":["a","b"],"value":[1,2]})");
  EXPECT_EQ((save_.GetDictionary<std::string, int32_t>("vendor_id", "d")),
            (std::map<std::string, int32_t>{{"a", 1}, {"b", 2}}));

  // The values sit at awkward spots: both ends of the 64-bit range, a float that is written
  // without a ".", a character outside the basic plane and a quote that needs escaping.
  const std::vector<int64_t> longs{INT64_MIN, 0, INT64_MAX};
  const std::vector<float> floats{0.1f, -2.5f, 3.0f};
  const std::vector<bool> bools{true, false};
  const std::vector<std::string> texts{"", "\xf0\x9f\x98\x80", "a\"b"};
  const std::map<int32_t, std::string> byNumber{{-1, "x"}, {7, "y"}};
  // Different sub-keys let the five records share one registered key without overwriting each
  // other.
  save_.SetList("vendor_id", longs, "l");
  save_.SetList("vendor_id", floats, "f");
  save_.SetList("vendor_id", bools, "b");
  save_.SetList("vendor_id", texts, "s");
  save_.SetDictionary("vendor_id", byNumber, "n");
  save_.Save();
  RestartAndLoad();
  EXPECT_EQ(save_.GetList<int64_t>("vendor_id", "l"), longs);
  EXPECT_EQ(save_.GetList<float>("vendor_id", "f"), floats);
  EXPECT_EQ(save_.GetList<bool>("vendor_id", "b"), bools);
  EXPECT_EQ(save_.GetList<std::string>("vendor_id", "s"), texts);
  EXPECT_EQ((save_.GetDictionary<int32_t, std::string>("vendor_id", "n")), byNumber);
}

// Reading is all or nothing: [1,"x"] gives an empty list, not one holding 1. Elements are not
// converted either, so 1.5, true and 3000000000, which is past the 32-bit range, each spoil a list
// of int32_t.
TEST_F(SaveDataManagerTest, UnreadableListsAndDictionariesAreEmpty) {
  Start();
  for (const char* text : {"", "not json", "{}", "[1,2]", R"({"savedList":5})", R"({"savedList":[1,"x"]})",
                           R"({"savedList":[3000000000]})", R"({"savedList":[1.5]})", R"({"savedList":[true]})"}) {
    save_.SetString("vendor_id", text);
    EXPECT_TRUE(save_.GetList<int32_t>("vendor_id").empty()) << text;
  }
  save_.SetString("vendor_id", R"({"savedList":[1e300]})");
  EXPECT_TRUE(save_.GetList<float>("vendor_id").empty());
  // A dictionary also needs both arrays, of equal length, with keys of the requested type.
  for (const char* text : {R"({"key":[1,2],"value":[1]})", R"({"key":[1]})", R"({"key":["a"],"value":[1]})"}) {
    save_.SetString("vendor_id", text);
    EXPECT_TRUE((save_.GetDictionary<int32_t, int32_t>("vendor_id").empty())) << text;
  }
}

TEST_F(SaveDataManagerTest, ProjectBucketsFollowTheFrameworkOnesAndLoad) {
  // The entry is bare JSON without an envelope, and the bucket loads it all the same.
  Store().SetString("PROJECT", R"({"project_value":41})");
  ProjectBuckets project;
  project.makers.push_back([] { return std::make_unique<ProjectBucket>("PROJECT", std::vector<std::string>{"project_value"}); });
  // Same storage key as the audio bucket: ignored, the first one stays.
  project.makers.push_back([] { return std::make_unique<ProjectBucket>("Audio", std::vector<std::string>{"other"}); });
  Start(&project);
  EXPECT_EQ(StorageKeys(save_), (std::vector<std::string>{"BUCKET_DEVICE", "BUCKET_USE_STATS", "Audio",
                                                          "BUCKET_HAPTIC_MANAGER", "PROJECT"}));
  EXPECT_EQ(save_.GetInt("project_value"), 41);
  // The refused bucket's value keys must not be registered either, or they would lead to a bucket
  // the manager does not hold.
  EXPECT_EQ(save_.GetBucketForKey("other"), nullptr);
  EXPECT_NE(dynamic_cast<BucketAudio*>(save_.GetBucketForKey("MUSIC_ENABLED")), nullptr);
}

TEST_F(SaveDataManagerTest, ValueKeyRegisteredTwiceStopsInitialisation) {
  // A real saved entry, whose unchanged text at the end proves that the failed start wrote nothing
  // over it.
  const std::string stored = save_test::EnvelopeAround(R"({"MUSIC_ENABLED":0})");
  Store().SetString("Audio", stored);
  ProjectBuckets project;
  project.makers.push_back([] { return std::make_unique<ProjectBucket>("PROJECT", std::vector<std::string>{"MUSIC_ENABLED"}); });
  engine::LogCapture log;
  // Unlike a repeated storage key, which is skipped, a value key claimed by two buckets makes the
  // whole start fail, and the log names the key.
  EXPECT_FALSE(save_.Initialise(&project));
  EXPECT_TRUE(log.Contains("\"MUSIC_ENABLED\"")) << log.Dump();
  // Nothing is held, so nothing stored can be overwritten.
  EXPECT_TRUE(save_.GetBuckets().empty());
  // With no buckets held, this write is ignored and the quit has nothing to store.
  save_.SetBool("MUSIC_ENABLED", true);
  save_.DoOnAppQuit();
  EXPECT_EQ(Store().GetString("Audio"), stored);
}

// Has the same storage key and value keys as BucketAudio and differs only in type, so a
// dynamic_cast can tell which one is in place.
class OtherAudioBucket : public BucketAudio {};

TEST_F(SaveDataManagerTest, AddBucketReplacesOnlyWhenAllowed) {
  Start();
  BucketBase* first = save_.GetBucketForKey("MUSIC_ENABLED");
  // Without the second argument the bucket already held stays, and the new one is not added.
  save_.AddBucket(std::make_unique<OtherAudioBucket>());
  EXPECT_EQ(save_.GetBuckets().size(), 4u);
  EXPECT_EQ(save_.GetBucketForKey("MUSIC_ENABLED"), first);

  save_.SetBool("MUSIC_ENABLED", false);  // pending in the first bucket
  // The replacement goes to the end of the list, so "Audio" moves from third place to last.
  save_.AddBucket(std::make_unique<OtherAudioBucket>(), true);
  EXPECT_EQ(StorageKeys(save_), (std::vector<std::string>{"BUCKET_DEVICE", "BUCKET_USE_STATS",
                                                          "BUCKET_HAPTIC_MANAGER", "Audio"}));
  BucketBase* replacement = save_.GetBucketForKey("MUSIC_ENABLED");
  EXPECT_NE(dynamic_cast<OtherAudioBucket*>(replacement), nullptr);
  // Every value key of the old bucket has to move to the new one; a key left behind would still
  // point to the bucket that was replaced.
  EXPECT_EQ(save_.GetBucketForKey("SFX_ENABLED"), replacement);
  // No Save was called in between, so the replacing itself has to carry the pending false over to
  // the new bucket.
  EXPECT_FALSE(save_.GetBool("MUSIC_ENABLED", true)) << "the replaced bucket's change must not be lost";
}

// Bucket without value keys that only recognises old key names, for the test below.
class LegacyCuttingBucket : public ProjectBucket {
 public:
  LegacyCuttingBucket() : ProjectBucket("LEGACY", {}) {}
  // nullopt means that this bucket does not know the key, which differs from an empty string, a
  // cut that leaves nothing. "old_coins" loses its four-character prefix and gives "coins".
  std::optional<std::string> CutLegacyKey(std::string_view fullKey) const override {
    if (fullKey.starts_with("old_")) return std::string(fullKey.substr(4));
    if (fullKey == "blank") return std::string();
    return std::nullopt;
  }
};

TEST_F(SaveDataManagerTest, CutLegacyKeyTakesTheFirstBucketThatCuts) {
  ProjectBuckets project;
  project.makers.push_back([] { return std::make_unique<LegacyCuttingBucket>(); });
  Start(&project);
  EXPECT_EQ(save_.CutLegacyKey("old_coins"), "coins");
  // The cut result is empty here, and the manager returns the original key instead of an empty
  // one.
  EXPECT_EQ(save_.CutLegacyKey("blank"), "blank");
  // No bucket recognises this key, so it comes back unchanged.
  EXPECT_EQ(save_.CutLegacyKey("coins"), "coins");
}

}  // namespace
