// libFuzzer target for content loading: arbitrary text as a scene file, through
// the JSON reader, the object loader and the check of declared needs, then a dump
// of what loaded and a reload of that dump. Every failure must be a named content
// error: a crash, a sanitizer report or any other exception is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/content/ContentCheck.hpp"
#include "engine/content/ContentJson.hpp"
#include "engine/content/FieldCodec.hpp"
#include "engine/content/ObjectLoader.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void LoadScene(const nlohmann::json& scene) {
  try {
    engine::ObjectLoader loader("fuzz.json");
    auto roots = loader.LoadObjects(scene["objects"]);
    engine::CheckContent(roots, "fuzz.json");
    for (const auto& root : roots) {
      const nlohmann::json dumped = engine::DumpObject(*root);
      engine::ObjectLoader again("dump.json");
      again.LoadObject(dumped);
    }
  } catch (const engine::ContentError& e) {
    Require(std::string_view(e.what()).find("fuzz.json") != std::string_view::npos ||
            std::string_view(e.what()).find("dump.json") != std::string_view::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::SetSink([](const engine::LogEntry&) {});
    engine::Resources::SetContentRoot(HOSPITAL_FUZZ_CONTENT);
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json scene;
  std::string error;
  if (!engine::ContentJson::Parse(text, "fuzz.json", scene, error)) {
    Require(error.find("fuzz.json") != std::string::npos);
    return 0;
  }
  if (scene.is_object() && scene.contains("objects")) LoadScene(scene);
  return 0;
}
