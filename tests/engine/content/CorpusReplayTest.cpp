// Replays the content fuzzing corpus (seeds and every input a fuzzing run found)
// through the path the fuzz target drives, so a fixed fault stays fixed: each input
// loads, or fails with a content error that names its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/ContentCheck.hpp"
#include "engine/content/ContentJson.hpp"
#include "engine/content/FieldCodec.hpp"
#include "engine/content/ObjectLoader.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that the bytes reach the parser unchanged by line-ending translation. A
// file that can't be opened gives an empty text.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ContentCorpusReplay, EveryInputLoadsOrFailsWithANamedError) {
  const fs::path base(HOSPITAL_TEST_DATA);
  engine::Resources::Clear();
  engine::Resources::SetContentRoot((base / "data").string());
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(base / "corpus"))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // Without a minimum, an almost empty folder would pass with next to nothing replayed.
  ASSERT_GE(files.size(), 10u) << "corpus missing at " << base / "corpus";

  engine::LogCapture quiet;
  int loaded = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    nlohmann::json scene;
    std::string error;
    // Every input is parsed under the same made-up name, so the check needs one fixed text to
    // search for.
    if (!engine::ContentJson::Parse(ReadFile(file), "input.json", scene, error)) {
      EXPECT_NE(error.find("input.json"), std::string::npos) << error;
      continue;
    }
    // Valid JSON that is not a scene is passed over; the test also keeps the ["objects"] lookup
    // below from reaching a missing key.
    if (!scene.is_object() || !scene.contains("objects")) continue;
    // Only ContentError is an accepted failure; any other exception leaves the loop and fails the
    // test.
    try {
      engine::ObjectLoader loader("input.json");
      auto roots = loader.LoadObjects(scene["objects"]);
      // Content with unmet needs is not counted as loaded, but its roots still go through the dump
      // below.
      if (engine::CheckContent(roots, "input.json").empty()) ++loaded;
      for (const auto& root : roots) {
        // Each root is dumped and loaded again by itself under a second name, so an error tells
        // which of the two loads failed.
        engine::ObjectLoader again("dump.json");
        again.LoadObject(engine::DumpObject(*root));
      }
    } catch (const engine::ContentError& e) {
      const std::string what = e.what();
      EXPECT_TRUE(what.find("input.json") != std::string::npos || what.find("dump.json") != std::string::npos) << what;
    }
  }
  EXPECT_GE(loaded, 3) << "the seeds that should load do";
  engine::Resources::Clear();
}

}  // namespace
