/*
 * Loads scenes and resources purely to find out what fails. CheckScene and LoadEveryResource add
 * to one shared Tally, while errors that loading only logs are picked up from the change in the
 * engine's error count. The content root has to be set before either runs, since both the scene
 * list and the resource folder come from it. The total of problems decides the exit status.
 */
#include "app/CheckCommand.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/CommandLine.hpp"
#include "engine/content/ContentJson.hpp"
#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Asset.hpp"
#include "engine/core/Log.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> specs = {
      {"content", "DIR", "content root to check (default: the content folder of the build)"},
      {"scene", "NAME|FILE", "check only this scene (default: every scene under DIR/scenes)"},
      {"help", "", "show this help"},
  };
  return specs;
}

struct Tally {
  int scenes = 0;
  int templates = 0;
  int assets = 0;
  int problems = 0;
};

// Sorted because directory iteration has no specified order, which keeps the output stable between
// runs. A directory that does not exist gives an empty list, not an error.
std::vector<fs::path> FilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

// Builds the scene into a local list, so its objects are destroyed on return and do not pile up
// from scene to scene.
void CheckScene(const std::string& scene, Tally& tally) {
  std::vector<std::unique_ptr<engine::SceneObject>> roots;
  std::string error;
  ++tally.scenes;
  if (engine::SceneManager::BuildScene(scene, roots, error)) return;
  fmt::print(stderr, "{}\n", error);
  // Counts one problem for each line of the message: two line breaks mean three problems.
  tally.problems += 1 + static_cast<int>(std::count(error.begin(), error.end(), '\n'));
}

// Every template and asset file loads (what a scene does not use is loaded at run
// time by path); loading errors are logged with the file and place.
void LoadEveryResource(Tally& tally) {
  const fs::path root = engine::Resources::ResourcesDir();
  for (const fs::path& file : FilesUnder(root)) {
    const std::string relative = fs::relative(file, root).generic_string();
    const std::string extension = file.extension().string();
    if (extension == ".json") {
      nlohmann::json j;
      std::string error;
      if (!engine::ContentJson::ReadFile(file.string(), j, error)) {
        fmt::print(stderr, "{}\n", error);
        ++tally.problems;
        continue;
      }
      // JSON resources are loaded by their path under the root without the extension, so
      // "a/b.json" becomes "a/b".
      const std::string path = relative.substr(0, relative.size() - extension.size());
      // The content decides the kind: an "object" or "objects" member at the top makes the file a
      // template, and other JSON is loaded as an asset.
      if (j.is_object() && (j.contains("object") || j.contains("objects"))) {
        ++tally.templates;
        // The result is not looked at; a failure counts through the logged errors that RunCheck
        // adds up.
        engine::Resources::Load(path);
      } else {
        ++tally.assets;
        engine::Resources::LoadAsset(path, engine::Asset::StaticType());
      }
    } else if (engine::Resources::HasLoaderFor(extension)) {
      // Unlike JSON files, these keep their extension in the path. A file whose extension has no
      // loader is passed over and not counted.
      ++tally.assets;
      engine::Resources::LoadAsset(relative, engine::Asset::StaticType());
    }
  }
}

}  // namespace

std::string CheckHelp() {
  return "usage: hospital check [options]\n\n"
         "Loads the content the way the game does, without playing: every scene with the\n"
         "check of what its behaviours need (required references, value ranges, also in\n"
         "the templates they refer to), and every template and asset under resources/.\n"
         "Each problem is printed with its file, object, component and field; the exit\n"
         "status is 1 when there is any.\n\n"
         "options:\n" + FormatOptions(Options());
}

int RunCheck(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!cl.Parse(args, Options(), error)) {
    fmt::print(stderr, "hospital check: {}\n(see 'hospital check --help')\n", error);
    return 2;
  }
  if (cl.Has("help")) {
    fmt::print("{}", CheckHelp());
    return 0;
  }
  if (auto dir = cl.Get("content")) {
    std::error_code ec;
    // The error_code overload returns false on a file system error instead of throwing, so an
    // unreadable path also ends in the message below.
    if (!fs::is_directory(*dir, ec)) {
      fmt::print(stderr, "hospital check: no content folder at '{}'\n", *dir);
      return 2;
    }
    engine::Resources::SetContentRoot(*dir);
  }
  // Taken as a baseline because the counter may not start at 0: with 3 before and 5 after, the
  // loading adds 2 problems.
  const int errorsBefore = engine::Log::ErrorCount();
  Tally tally;
  // Narrows the scenes only; every resource is still loaded afterwards.
  if (auto scene = cl.Get("scene")) {
    CheckScene(*scene, tally);
  } else {
    for (const fs::path& file : FilesUnder(fs::path(engine::Resources::ContentRoot()) / "scenes"))
      if (file.extension() == ".json") CheckScene(file.string(), tally);
  }
  LoadEveryResource(tally);
  tally.problems += engine::Log::ErrorCount() - errorsBefore;
  fmt::print("checked {} scene(s), {} template(s) and {} asset(s) in {}: {}\n", tally.scenes, tally.templates,
             tally.assets, engine::Resources::ContentRoot(),
             tally.problems == 0 ? std::string("no problems") : fmt::format("{} problem(s)", tally.problems));
  return tally.problems == 0 ? 0 : 1;
}

}  // namespace app
