// `hospital sim` over a settings back end that refuses what the test says: the run
// must not end as a success when its final state did not reach the disk, and it
// must say how much was kept. The summary's error count includes start-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/SimCommand.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/storage/SettingsStore.hpp"

namespace {

struct Refusals {
  bool logAtLoad = false;  // an error while the store loads, as a store moved aside logs
  bool commits = false;
  bool sync = false;
};

class RefusingBackend : public engine::SettingsBackend {
 public:
  explicit RefusingBackend(Refusals refuse) : refuse_(refuse) {}
  bool LoadAll(std::map<std::string, engine::SettingValue, std::less<>>& out) override {
    if (refuse_.logAtLoad) engine::Log::Error("SettingsStore", "the stored file was unreadable and moved aside");
    out.clear();
    return true;
  }
  bool Commit(const std::vector<engine::SettingChange>&, bool) override { return !refuse_.commits; }
  bool Sync() override { return !refuse_.sync; }

 private:
  Refusals refuse_;
};

struct SimResult {
  int code;
  std::string out, err;
};

SimResult RunSimOver(Refusals refuse) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = app::RunSim({"--seconds", "20"}, std::make_unique<RefusingBackend>(refuse));
  SimResult result{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  engine::StaticState::ResetAll();
  engine::Resources::Clear();
  engine::SettingsStore::Instance().ResetForTests();
  return result;
}

TEST(SimStoreTest, AFinalStateThatDidNotReachTheDiskEndsTheRunWithAnError) {
  struct Case {
    const char* name;
    Refusals refuse;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"every write refused", {false, true, false}, 1,
       "could not write the final state (see the errors above); it keeps the game as it was after 0.0 s of game "
       "time, and "},
      {"only the sync refused", {false, false, true}, 1, "could not sync the final state to disk"},
      {"everything written", {}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SimResult r = RunSimOver(c.refuse);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.out.find("money             "), std::string::npos) << "the summary is printed either way\n" << r.out;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(SimStoreTest, ErrorsLoggedDuringStartUpAreCounted) {
  const SimResult r = RunSimOver({true, false, false});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("errors logged     1\n"), std::string::npos) << r.out;
}

}  // namespace
