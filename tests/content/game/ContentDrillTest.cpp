// The content drill on a copy of the game's content: each fault put into the real
// scene or a real template is refused at load with an error naming the file, the
// object, the component and the field, and the unchanged copy loads clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/ContentJson.hpp"
#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/TempDir.hpp"

namespace game_content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Stands for a number no JSON reader can hold; written out as 1e400.
const std::string kOverflow = "@@1e400@@";

// The first component description (or override) of `type` in the document.
json* FindComponent(json& node, const std::string& type) {
  // A node is tested before its children, so an outer match wins over a nested one. The name may
  // stand under either key, and the returned pointer leads into the caller's document, so edits
  // through it change that document.
  if (node.is_object()) {
    auto t = node.find("type");
    auto c = node.find("component");
    if (((t != node.end() && *t == type) || (c != node.end() && *c == type))) return &node;
  }
  // Only objects and arrays are descended into. Iterating a plain number or string in
  // nlohmann::json yields the value itself once, so without this check the recursion would not
  // end.
  if (node.is_structured())
    for (auto& child : node)
      if (json* found = FindComponent(child, type)) return found;
  return nullptr;
}

// One fault and the text it must produce. expectedPart is matched as a substring, so it may stop
// before wording that does not matter to the case.
struct DrillCase {
  const char* file;       // under the content root
  const char* component;  // whose fields are changed
  const char* field;
  std::function<void(json& fields)> fault;
  const char* expectedPart;
};

// Every test works on its own copy of the content, so a fault written to disk cannot reach the
// real files or another test.
class ContentDrill : public ::testing::TestWithParam<DrillCase> {
 protected:
  ContentDrill() {
    fs::copy(HOSPITAL_CONTENT_DIR, root(), fs::copy_options::recursive);
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(root());
  }
  // The loaded resources are cleared and the root is set back while the copy still exists; dir_ is
  // destroyed only after this body has run.
  ~ContentDrill() override {
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(HOSPITAL_CONTENT_DIR);
  }
  std::string root() const { return dir_.File("content"); }

  // Rewrites one file of the copy with the fault applied. A failed ASSERT ends only this function,
  // so the test still goes on to build the scene, with the failure already recorded.
  void Change(const std::string& file, const std::string& component, const std::function<void(json&)>& fault) {
    const std::string path = root() + "/" + file;
    json document;
    std::string error;
    ASSERT_TRUE(engine::ContentJson::ReadFile(path, document, error)) << error;
    json* found = FindComponent(document, component);
    ASSERT_NE(found, nullptr) << component << " not in " << file;
    // operator[] adds a null fields entry when the component has none, and assigning a field then
    // turns it into an object.
    fault((*found)["fields"]);
    std::string text = document.dump(1);
    // A json value cannot hold 1e400, as a double ends near 1.8e308, so the marker is saved as a
    // string and swapped in the text. The 9 characters of the marker plus 2 quotes become the bare
    // number. The replacement does not contain the marker, so the loop ends.
    for (std::size_t at; (at = text.find('"' + kOverflow + '"')) != std::string::npos;)
      text.replace(at, kOverflow.size() + 2, "1e400");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Build reads it.
    std::ofstream(path, std::ios::trunc) << text;
  }

  // Returns the error text alone, empty when the scene built; the objects are destroyed on return.
  std::string Build() {
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    std::string error;
    engine::SceneManager::BuildScene(root() + "/scenes/Main.json", roots, error);
    return error;
  }

  testing_support::TempDir dir_;
};

// The control for the table below: without a fault, the same copy builds with no error returned
// and none logged.
TEST_F(ContentDrill, TheGamesOwnContentMeetsEveryNeed) {
  engine::LogCapture log;
  EXPECT_EQ(Build(), "");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump(engine::LogLevel::Error);
}

TEST_P(ContentDrill, EachFaultIsANamedErrorAtLoad) {
  const DrillCase& c = GetParam();
  Change(c.file, c.component, [&](json& fields) { c.fault(fields); });
  // Capturing starts before the build, since an error in a template may appear only in the log.
  engine::LogCapture log;
  const std::string error = Build();
  // A template that does not load is logged with its own file and place; the scene
  // then names the field that refers to it.
  EXPECT_TRUE(error.find(c.expectedPart) != std::string::npos || log.Contains(c.expectedPart))
      << error << "\n" << log.Dump(engine::LogLevel::Error);
}

// The closure keeps its own copy of the value but only the pointer to the field name, so pass a
// literal. Setting null and erasing are separate faults: the key is present without a value, or
// absent.
auto Set(const char* field, json value) {
  return [field, value](json& fields) { fields[field] = value; };
}
auto Erase(const char* field) {
  return [field](json& fields) { fields.erase(field); };
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContentDrill,
    ::testing::Values(
        DrillCase{"scenes/Main.json", "Queue", "m_patient", Set("m_patient", nullptr),
                  "Main.json: object 'Queue': Queue: field 'm_patient': a required reference to a Patient is not set"},
        DrillCase{"scenes/Main.json", "Queue", "m_maxPatients", Set("m_maxPatients", -1),
                  "Main.json: object 'Queue': Queue: field 'm_maxPatients': -1 is out of range (at least 1)"},
        DrillCase{"scenes/Main.json", "PLCore.Bootstrap", "m_sceneExecutionOrder", Erase("m_sceneExecutionOrder"),
                  "Main.json: object 'Bootstrap': PLCore.Bootstrap: field 'm_sceneExecutionOrder': needs at least one entry"},
        DrillCase{"scenes/Main.json", "HospitalManager", "m_bigHospital", Erase("m_bigHospital"),
                  "Main.json: object 'HospitalManager': HospitalManager: field 'm_bigHospital': a required reference to a Hospital is not set"},
        DrillCase{"scenes/Main.json", "GameManager", "m_startingMoney", Set("m_startingMoney", kOverflow),
                  "components[0].fields.m_startingMoney: number overflow parsing '1e400')"},
        DrillCase{"resources/Prefabs/Characters/Patient.json", "Patient", "m_anim", Erase("m_anim"),
                  "Patient.json: object 'Patient': Patient: field 'm_anim': a required reference"},
        DrillCase{"resources/Prefabs/Characters/Patient.json", "Engine.SphereCollider", "m_radius",
                  Set("m_radius", kOverflow), "Patient.json is not valid JSON (line"},
        DrillCase{"resources/Prefabs/Hospital/BigHospital.json", "Doctor", "m_exitSpline", Set("m_exitSpline", nullptr),
                  "BigHospital.json: object 'Big hospital/Room 0 BigHead/Doctor': Doctor: field 'm_exitSpline'"},
        DrillCase{"resources/Prefabs/Hospital/BigHospital.json", "Hospital", "m_upgrades", Set("m_upgrades", json::array()),
                  "BigHospital.json: object 'Big hospital': Hospital: field 'm_upgrades': needs at least one entry"}));

// The nesting is spliced in as text, so the test itself has no 20000-level tree to build, write
// out or destroy.
TEST_F(ContentDrill, DeepNestingIsRefusedWithAName) {
  const std::string path = root() + "/scenes/Main.json";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string deep;
  // Each round opens an object and its children array; the second loop closes them in the same
  // number, leaving the innermost array empty.
  for (int i = 0; i < 20000; ++i) deep += R"({"name": "n", "children": [)";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  std::string scene = text.str();
  // If the objects key is missing, the inner find gives npos, the outer search from there gives
  // npos too, and the ASSERT catches both cases.
  const std::size_t objects = scene.find('[', scene.find("\"objects\""));
  ASSERT_NE(objects, std::string::npos);
  // Placed straight after the bracket, the deep object becomes objects[0], the position the
  // expected error names; the comma separates it from the former first object.
  scene.insert(objects + 1, deep + ",");
  std::ofstream(path, std::ios::trunc) << scene;
  const std::string error = Build();
  EXPECT_NE(error.find("Main.json nests too deeply (at objects[0].children[0]"), std::string::npos) << error.substr(0, 300);
}

}  // namespace
}  // namespace game_content
