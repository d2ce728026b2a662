// The store's own rules, in memory or over a recording back end: typed reads, the
// one-commit-per-frame queue, and what Open/Close do with memory.
#include "engine/storage/SettingsStore.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

namespace engine {
namespace {

using ValueMap = std::map<std::string, SettingValue, std::less<>>;

// The type is part of the text, so an int 2 and a float 2 describe differently. After the int and
// float checks only a string can remain.
std::string Describe(const SettingValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return fmt::format("int {}", *i);
  if (const auto* f = std::get_if<float>(&value)) return fmt::format("float {}", *f);
  return fmt::format("text \"{}\"", std::get<std::string>(value));
}

// Keeps the order of the changes and ends each with "; ", the last one too: a single change of a
// to 1 gives "a=int 1; ".
std::string Describe(const std::vector<SettingChange>& changes) {
  std::string out;
  for (const SettingChange& c : changes) out += c.key + "=" + (c.value ? Describe(*c.value) : "deleted") + "; ";
  return out;
}

// What the back end was asked to do; shared so tests can read it after the store owns the back end.
struct BackendJournal {
  // Handed out by LoadAll. Commit does not update it, so a commit shows up in the commits list
  // alone.
  ValueMap stored;
  // The back end reads these flags on each call, so a test can switch a failure on or off while
  // the store is open.
  bool failLoad = false;
  bool failCommits = false;
  bool failSync = false;
  bool writesFailing = false;
  std::vector<std::string> commits;  // one entry per successful Commit, "clear; " first when clearing
  // Counts attempts, so a sync that reports failure is included.
  int syncs = 0;
};

// Turns the store's calls into journal entries and answers with the failures the journal asks for.
// It shares ownership of the journal, which therefore outlives the store's back end as long as the
// test holds its own pointer.
class RecordingBackend : public SettingsBackend {
 public:
  explicit RecordingBackend(std::shared_ptr<BackendJournal> journal) : journal_(std::move(journal)) {}
  bool LoadAll(ValueMap& out) override {
    if (journal_->failLoad) return false;
    out = journal_->stored;
    return true;
  }
  bool Commit(const std::vector<SettingChange>& changes, bool clearFirst) override {
    // A refused commit leaves no entry, so the list shows only what the store was told had
    // succeeded.
    if (journal_->failCommits) return false;
    journal_->commits.push_back((clearFirst ? "clear; " : "") + Describe(changes));
    return true;
  }
  bool Sync() override {
    ++journal_->syncs;
    return !journal_->failSync;
  }
  bool WritesFailing() const override { return journal_->writesFailing; }

 private:
  std::shared_ptr<BackendJournal> journal_;
};

class SettingsStoreFrameTest : public ::testing::Test {
 protected:
  // The store takes over the back end, while the fixture keeps the journal to inspect it and to
  // set failures.
  void SetUp() override { store.OpenWith(std::make_unique<RecordingBackend>(journal)); }
  std::shared_ptr<BackendJournal> journal = std::make_shared<BackendJournal>();
  SettingsStore store;
};

TEST(SettingsStoreValues, ReadsGiveTheStoredValueOnlyForItsOwnType) {
  struct Case {
    const char* name;
    std::function<void(SettingsStore&)> write;
    bool has;
    int32_t asInt;
    float asFloat;
    std::string asString;
  };
  // The defaults differ from all values written below, so a result shows whether it came from the
  // store or from the default.
  const int32_t kInt = -7;
  const float kFloat = -1.5f;
  const std::string kString = "none";
  // Each row writes through its function and is then read as all three types. With 42 stored as an
  // int, GetInt gives 42 while GetFloat and GetString give their defaults.
  const Case cases[] = {
      {"absent", [](SettingsStore&) {}, false, kInt, kFloat, kString},
      {"int", [](SettingsStore& s) { s.SetInt("k", 42); }, true, 42, kFloat, kString},
      {"lowest int", [](SettingsStore& s) { s.SetInt("k", INT32_MIN); }, true, INT32_MIN, kFloat, kString},
      {"float", [](SettingsStore& s) { s.SetFloat("k", 2.5f); }, true, kInt, 2.5f, kString},
      {"text", [](SettingsStore& s) { s.SetString("k", "hi"); }, true, kInt, kFloat, "hi"},
      {"empty text is a value", [](SettingsStore& s) { s.SetString("k", ""); }, true, kInt, kFloat, ""},
      {"a set of another type replaces the type",
       [](SettingsStore& s) {
         s.SetInt("k", 1);
         s.SetString("k", "x");
       },
       true, kInt, kFloat, "x"},
      {"deleted key",
       [](SettingsStore& s) {
         s.SetInt("k", 1);
         s.DeleteKey("k");
       },
       false, kInt, kFloat, kString},
      {"delete all",
       [](SettingsStore& s) {
         s.SetFloat("k", 1.0f);
         s.DeleteAll();
       },
       false, kInt, kFloat, kString},
      {"other keys do not leak", [](SettingsStore& s) { s.SetInt("K", 3); }, false, kInt, kFloat, kString},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store per row, with no back end opened, keeps rows from affecting each other.
    SettingsStore store;
    c.write(store);
    EXPECT_EQ(store.HasKey("k"), c.has);
    EXPECT_EQ(store.GetInt("k", kInt), c.asInt);
    EXPECT_EQ(store.GetFloat("k", kFloat), c.asFloat);
    EXPECT_EQ(store.GetString("k", kString), c.asString);
  }
}

TEST_F(SettingsStoreFrameTest, EndFrameCommitsTheFrameOnceAndOnlyWhenSomethingChanged) {
  // With nothing queued, EndFrame must not commit even an empty list.
  store.EndFrame();
  EXPECT_TRUE(journal->commits.empty());

  store.SetInt("a", 1);
  store.SetString("b", "x");
  // The second set replaces the queued value but keeps the key's first place, so "a" still comes
  // before "b" in the commit.
  store.SetInt("a", 2);
  // Deleting a key that was not set still queues a deletion.
  store.DeleteKey("c");
  store.EndFrame();
  // The first EndFrame emptied the queue, so this one must add no commit.
  store.EndFrame();
  ASSERT_EQ(journal->commits.size(), 1u);
  EXPECT_EQ(journal->commits[0], "a=int 2; b=text \"x\"; c=deleted; ");

  store.SetInt("gone", 1);
  // DeleteAll drops the queued "gone" and marks the frame as clearing, which leaves only the clear
  // and the later "d" to commit.
  store.DeleteAll();
  store.SetFloat("d", 0.5f);
  store.EndFrame();
  ASSERT_EQ(journal->commits.size(), 2u);
  EXPECT_EQ(journal->commits[1], "clear; d=float 0.5; ");
}

TEST_F(SettingsStoreFrameTest, SaveCommitsAtOnceAndSyncs) {
  store.SetInt("a", 1);
  // No EndFrame comes first: Save itself commits the open frame and then syncs.
  store.Save();
  ASSERT_EQ(journal->commits.size(), 1u);
  EXPECT_EQ(journal->commits[0], "a=int 1; ");
  EXPECT_EQ(journal->syncs, 1);
}

TEST_F(SettingsStoreFrameTest, AFailedCommitKeepsItsChangesForTheNextFrame) {
  journal->failCommits = true;
  store.SetInt("a", 1);
  // The clear discards "a" and must survive the failed commits along with "b". The next frame's
  // b=3 replaces the held 2, and the first commit that succeeds carries the clear, b=3 and c
  // together.
  store.DeleteAll();
  store.SetInt("b", 2);
  store.EndFrame();
  store.SetInt("b", 3);
  store.EndFrame();
  EXPECT_TRUE(journal->commits.empty());

  journal->failCommits = false;
  store.SetString("c", "z");
  store.EndFrame();
  ASSERT_EQ(journal->commits.size(), 1u);
  EXPECT_EQ(journal->commits[0], "clear; b=int 3; c=text \"z\"; ");
}

TEST_F(SettingsStoreFrameTest, SaveAndCloseSayWhetherEverythingReachedTheDisk) {
  struct Case {
    const char* name;
    bool failCommits, failSync, backEndFailing;
    bool saved;
    std::size_t pendingAfter;
    bool failingAfter;
  };
  // A refused commit keeps both changes pending, but a refused sync leaves 0 because the commit
  // before it was accepted. In the last row Save succeeds while WritesFailing still reports the
  // back end's own state.
  const Case cases[] = {
      {"all written", false, false, false, true, 0, false},
      {"commit refused", true, false, false, false, 2, true},
      {"sync refused", false, true, false, false, 0, true},
      {"back end failing on its own", false, false, true, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto caseJournal = std::make_shared<BackendJournal>();
    SettingsStore caseStore;
    caseStore.OpenWith(std::make_unique<RecordingBackend>(caseJournal));
    caseStore.SetInt("a", 1);
    caseStore.EndFrame();
    // The first frame goes through before the failures are switched on, so a failure seen later
    // comes from the row's flags.
    EXPECT_FALSE(caseStore.WritesFailing());
    caseJournal->failCommits = c.failCommits;
    caseJournal->failSync = c.failSync;
    caseJournal->writesFailing = c.backEndFailing;
    caseStore.SetInt("a", 2);
    caseStore.SetString("b", "x");
    EXPECT_EQ(caseStore.PendingChangeCount(), 2u);
    EXPECT_EQ(caseStore.Save(), c.saved);
    EXPECT_EQ(caseStore.PendingChangeCount(), c.pendingAfter);
    EXPECT_EQ(caseStore.WritesFailing(), c.failingAfter);
    // The flags are still set, so Close meets the same refusal as Save and must give the same
    // answer.
    EXPECT_EQ(caseStore.Close(), c.saved);
  }

  // Writing again clears the failure.
  journal->failCommits = true;
  store.SetInt("a", 1);
  store.EndFrame();
  EXPECT_TRUE(store.WritesFailing());
  journal->failCommits = false;
  // No new change is made here: the held change alone makes EndFrame commit again, and that
  // success ends the failing state.
  store.EndFrame();
  EXPECT_FALSE(store.WritesFailing());
  EXPECT_EQ(store.PendingChangeCount(), 0u);
}

TEST_F(SettingsStoreFrameTest, CloseCommitsAndSyncsAndKeepsValuesReadable) {
  store.SetInt("a", 1);
  store.Close();
  EXPECT_FALSE(store.IsOpen());
  ASSERT_EQ(journal->commits.size(), 1u);
  // Only a lower bound: the test requires a sync on closing but does not fix how many.
  EXPECT_GE(journal->syncs, 1);
  EXPECT_EQ(store.GetInt("a"), 1);

  // Closed, the store works from memory and queues nothing for a later back end.
  store.SetInt("memory only", 2);
  store.EndFrame();
  EXPECT_EQ(store.GetInt("memory only"), 2);
  EXPECT_EQ(journal->commits.size(), 1u);
}

TEST(SettingsStoreOpen, StoredValuesReplaceMemoryAndAnUnreadableBackEndLeavesItAlone) {
  auto journal = std::make_shared<BackendJournal>();
  journal->stored = {{"level", SettingValue(int32_t{5})}};
  SettingsStore store;
  // Set before any back end exists, so loading the stored values must remove it.
  store.SetInt("before open", 1);
  store.OpenWith(std::make_unique<RecordingBackend>(journal));
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(store.GetInt("level"), 5);
  EXPECT_FALSE(store.HasKey("before open"));
  // Neither the value set before opening nor the loaded ones count as changes, so this frame has
  // nothing to commit.
  store.EndFrame();
  EXPECT_TRUE(journal->commits.empty());

  auto broken = std::make_shared<BackendJournal>();
  broken->failLoad = true;
  // Opens over a store that is already open. The failed load leaves it closed, yet the values from
  // the first back end stay readable.
  store.OpenWith(std::make_unique<RecordingBackend>(broken));
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(store.GetInt("level"), 5);
}

// Sets or clears an environment variable for the lifetime of the object.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv or unsetenv can invalidate the pointer from getenv. An
    // empty optional means the variable was unset, which differs from set but empty.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvOverride() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Not copied, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SettingsStoreDataDirectory, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  // Only an absolute XDG_DATA_HOME is followed. Unset, empty and relative values all fall back to
  // .local/share under HOME.
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/hospital"},
      {nullptr, "/home/player/.local/share/hospital"},
      {"", "/home/player/.local/share/hospital"},
      {"relative/dir", "/home/player/.local/share/hospital"},
  };
  EnvOverride home("HOME", "/home/player");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    // Ends with each pass and restores the caller's value, while the HOME override lasts for the
    // whole test.
    EnvOverride xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DefaultDataDirectory("hospital"), c.expected);
  }
}

}  // namespace
}  // namespace engine
