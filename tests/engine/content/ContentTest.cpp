// Loading, cloning and dumping through reflection, and the errors bad content gives.
#include <gtest/gtest.h>

#include <fstream>

#include "Fixtures.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/content/ObjectLoader.hpp"
#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using content_tests::Mood;
using content_tests::Probe;
using engine::Ref;
using engine::SceneObject;
using nlohmann::json;

std::string DataDir() { return std::string(HOSPITAL_TEST_DATA) + "/data"; }

// Starts each test with no loaded resources and with the test data as content root. Tests may
// therefore edit a loaded template without affecting the next one. The destructor body clears the
// resources before the tw member, and with it the world, goes away.
struct ContentFixture : ::testing::Test {
  ContentFixture() {
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(DataDir());
  }
  ~ContentFixture() override { engine::Resources::Clear(); }
  testing_support::TestWorld tw;
};

TEST_F(ContentFixture, SceneLoadsFieldsReferencesTemplatesAndOverrides) {
  engine::Scene* scene = engine::SceneManager::LoadSceneNow("Yard");
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->rootCount(), 2u);
  auto* keeper = scene->root(0)->GetComponent<Probe>();
  SceneObject* crate = scene->root(1);
  auto* crateProbe = crate->GetComponent<Probe>();
  ASSERT_TRUE(keeper && crateProbe);
  EXPECT_EQ(keeper->m_mood, Mood::SLEEPY);
  // Nine billion is above the 32-bit maximum of 2147483647, so it survives only if the value stays
  // 64 bits wide from file to field.
  EXPECT_EQ(keeper->m_money, 9000000000LL);
  EXPECT_FLOAT_EQ(keeper->m_tint.r, 1.0f);
  // An alpha of 128 out of 255 is about 0.50196. Dividing by 256 would give 0.5, far outside the
  // tolerance of 1e-6.
  EXPECT_NEAR(keeper->m_tint.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(keeper->m_offset, (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(keeper->m_list, (std::vector<int32_t>{4, 5}));
  ASSERT_EQ(keeper->m_peers.size(), 2u);
  // The first entry refers to the very component that holds the list. The second is unset but
  // keeps its slot, so the positions of a list match the file.
  EXPECT_EQ(keeper->m_peers[0].get(), keeper);
  EXPECT_FALSE(keeper->m_peers[1]);
  ASSERT_EQ(keeper->m_steps.size(), 1u);
  EXPECT_EQ(keeper->m_steps[0].what, "open");
  EXPECT_EQ(keeper->m_peer.get(), crateProbe) << "a reference into a template instance, by override id";
  ASSERT_TRUE(keeper->m_prefab);
  EXPECT_TRUE(keeper->m_prefab->IsTemplate());

  EXPECT_EQ(crate->name(), "Big crate");
  EXPECT_EQ(crate->transform()->localScale(), (engine::Vec3{2, 2, 2}));
  EXPECT_EQ(crateProbe->m_count, 7) << "override applied over the template's 3";
  ASSERT_TRUE(crateProbe->m_tune);
  EXPECT_EQ(crateProbe->m_tune->notes, (std::vector<float>{1, 2.5f, 3}));
  SceneObject* lid = crate->Find("Lid");
  // Find must return the lid although it is inactive, which the next line confirms.
  ASSERT_NE(lid, nullptr);
  EXPECT_FALSE(lid->activeSelf());
  EXPECT_EQ(crateProbe->m_target.get(), lid) << "the instance's inner reference points at its own lid";
  EXPECT_EQ(keeper->awakeCalls, 1);
}

TEST_F(ContentFixture, CloneRemapsReferencesInsideTheTreeAndKeepsOthers) {
  SceneObject* outside = tw->CreateObject("Outside");
  SceneObject* original = engine::Resources::Load("Prefabs/Crate");
  ASSERT_NE(original, nullptr);
  auto* probe = original->GetComponent<Probe>();
  // These edits change the loaded template itself, not a copy, so the clone below must carry them.
  probe->m_peers = {Ref<Probe>(probe)};
  SceneObject* lid = original->Find("Lid");
  // The braces follow the field order of Step: at, beats, what. The three cues cover the cases a
  // clone must tell apart: a child of the tree (lid), an object outside it, and the root of the
  // tree itself.
  probe->m_steps = {{1, {{0.5f, Ref<SceneObject>(lid)}, {0.25f, Ref<SceneObject>(outside)}}, "in"},
                    {2, {{0.75f, Ref<SceneObject>(original)}}, "out"}};
  SceneObject* clone = engine::Instantiate(original);
  auto* cloneProbe = clone->GetComponent<Probe>();
  SceneObject* cloneLid = clone->Find("Lid");
  EXPECT_EQ(cloneProbe->m_target.get(), cloneLid);
  EXPECT_EQ(cloneLid->GetComponent<Probe>()->m_peer.get(), cloneProbe);
  EXPECT_EQ(cloneProbe->m_peers[0].get(), cloneProbe) << "list elements are remapped too";
  // Records in lists inside records: every value copied, inner references remapped.
  ASSERT_EQ(cloneProbe->m_steps.size(), 2u);
  const std::vector<content_tests::Beat>& in = cloneProbe->m_steps[0].beats;
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(cloneProbe->m_steps[0].what, "in");
  // Exact comparison is fine here: 0.5 and 0.25 have exact float forms and are copied, not
  // computed.
  EXPECT_EQ(in[0].length, 0.5f);
  EXPECT_EQ(in[0].cue.get(), cloneLid);
  EXPECT_EQ(in[1].length, 0.25f);
  EXPECT_EQ(in[1].cue.get(), outside);
  ASSERT_EQ(cloneProbe->m_steps[1].beats.size(), 1u);
  EXPECT_EQ(cloneProbe->m_steps[1].at, 2.0f);
  EXPECT_EQ(cloneProbe->m_steps[1].what, "out");
  EXPECT_EQ(cloneProbe->m_steps[1].beats[0].cue.get(), clone);
  EXPECT_EQ(cloneProbe->m_tune.get(), probe->m_tune.get()) << "assets are shared";

  // A live object that points outside its tree keeps that reference.
  cloneProbe->m_target = Ref<SceneObject>(outside);
  // This time the source is a live object that has already woken, not a template.
  SceneObject* second = engine::Instantiate(clone);
  EXPECT_EQ(second->GetComponent<Probe>()->m_target.get(), outside);
  // The source's counter already stands at 1. Reflect does not list awakeCalls, so the copy starts
  // at 0 and its own Awake makes it 1; a copied counter would give 2 here.
  EXPECT_EQ(second->GetComponent<Probe>()->awakeCalls, 1);
  EXPECT_EQ(probe->awakeCalls, 0) << "templates never wake";
}

// Goes from object to JSON to a new object and back to JSON. Comparing the two dumps covers every
// dumped field at once, while the two checks before it make sure that the first dump was not
// simply empty.
TEST_F(ContentFixture, DumpWritesWhatLoadReads) {
  SceneObject* original = engine::Resources::Load("Prefabs/Crate");
  json dumped = engine::DumpObject(*original);
  engine::ObjectLoader loader("dump");
  std::unique_ptr<SceneObject> again = loader.LoadObject(dumped);
  auto* probe = again->GetComponent<Probe>();
  EXPECT_EQ(probe->m_count, 3);
  // The target must be the new tree's own lid, so the dump has to write inner references in a form
  // that the loader can resolve again.
  EXPECT_EQ(probe->m_target.get(), again->Find("Lid"));
  EXPECT_EQ(engine::DumpObject(*again), dumped);
}

// One broken scene, written to disk as it stands, and a fragment of the error it must give.
struct BadContentCase {
  const char* json;
  const char* expectedPart;  // the message names file, object path and field
};

// Combines the content set-up with a parameter, so each row of the table below runs as a test of
// its own with freshly cleared resources.
class BadContent : public ContentFixture, public ::testing::WithParamInterface<BadContentCase> {};

TEST_P(BadContent, FailsWithAMessageThatNamesWhere) {
  testing_support::TempDir dir;
  std::string file = dir.File("bad.json");
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before the loader opens it.
  std::ofstream(file) << GetParam().json;
  engine::LogCapture log;
  std::string error;
  const std::size_t scenesBefore = tw->scenes().size();
  // Additive loading leaves the scenes already in the world alone, so the count taken before can
  // be compared with the count after the failure.
  engine::Scene* scene = engine::SceneManager::LoadSceneNow(file, engine::LoadSceneMode::Additive, &error);
  EXPECT_EQ(scene, nullptr);
  EXPECT_NE(error.find(GetParam().expectedPart), std::string::npos) << error;
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  EXPECT_EQ(tw->scenes().size(), scenesBefore) << "nothing was added";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadContent,
    ::testing::Values(
        BadContentCase{R"({"objects": [{"name": "A", "components": [{"type": "No.Such"}]}]})",
                       "object 'A': unknown component type 'No.Such'"},
        BadContentCase{R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
                           {"type": "Tests.Probe", "fields": {"m_nope": 1}}]}]}]})",
                       "object 'A/B': Tests.Probe: field 'm_nope': unknown field"},
        BadContentCase{R"({"objects": [{"name": "A", "components": [{"type": "Tests.Probe",
                           "fields": {"m_count": "three"}}]}]})",
                       "field 'm_count': expected an integer"},
        BadContentCase{R"({"objects": [{"name": "A", "components": [{"type": "Tests.Probe",
                           "fields": {"m_peer": {"ref": "ghost"}}}]}]})",
                       "field 'm_peer': reference to unknown id 'ghost'"},
        BadContentCase{R"({"objects": [{"name": "A", "id": "a"}, {"name": "B", "components": [
                           {"type": "Tests.Probe", "fields": {"m_peer": {"ref": "a"}}}]}]})",
                       "the referenced object holds no Tests.Probe"},
        BadContentCase{R"({"objects": [{"name": "A", "components": [{"type": "Tests.Probe",
                           "fields": {"m_tune": "Tunes/Silent"}}]}]})",
                       "field 'm_tune': Tests.Tune 'Tunes/Silent' could not be loaded"},
        BadContentCase{R"({"objects": [{"name": "A", "components": [{"type": "Tests.Probe",
                           "fields": {"m_list": [1, 2.5]}}]}]})",
                       "field 'm_list[1]': expected an integer"},
        BadContentCase{R"({"objects": [{"template": "Prefabs/Missing"}]})", "template 'Prefabs/Missing'"},
        BadContentCase{R"({"objects": [{"template": "Prefabs/Loop"}]})", "template 'Prefabs/Loop'"},
        BadContentCase{R"({"objects": [{"name": "A", "colour": 1}]})", "object 'A': unknown member 'colour'"},
        BadContentCase{R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
                       "id 'x' is used twice"},
        BadContentCase{R"({"objects": [)", "not valid JSON"},
        BadContentCase{R"({"objects": [{"name": "A", "components": [{"type": "Tests.Probe",
                           "fields": {"m_speed": 1e400}}]}]})",
                       "line 2, at objects[0].components[0].fields.m_speed: number overflow parsing '1e400'"},
        BadContentCase{R"({"objects": [{"name": "A", "components": [{"type": "Tests.Probe",
                           "fields": {"m_speed": 1e300}}]}]})",
                       "field 'm_speed': 1e+300 is out of range for a 32-bit float"},
        BadContentCase{R"({"objects": [{"name": "A", "components": [{"type": "Tests.Probe",
                           "fields": {"m_count": 1e10}}]}]})",
                       "field 'm_count': integer out of range"},
        BadContentCase{R"({"objects": [{"template": "Prefabs/Crate", "name": "Box",
                           "overrides": [{"path": "Lid", "name": 5}]}]})",
                       "object 'Box/Lid': \"name\" must be a text"},
        BadContentCase{R"({"objects": [{"template": "Prefabs/Overflow"}]})",
                       "template 'Prefabs/Overflow' could not be loaded"}));

// Builds a chain of objects, each the only child of the one before; depth 1 gives one object with
// an empty children list. The text is built with loops, so the helper itself uses no stack for a
// depth of 20000.
std::string NestedObjects(int depth) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

// Puts depth pairs of brackets in m_list, so depth 2 gives [[]]. The brackets balance, which
// leaves the text valid JSON with nothing but its depth to object to.
std::string NestedFieldValue(int depth) {
  return R"({"objects": [{"name": "A", "components": [{"type": "Tests.Probe", "fields": {"m_list": )" +
         std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']') +
         "}}]}]}";
}

// Two limits are tested: one on levels of objects and one on levels of raw JSON. Each object costs
// two JSON levels, itself and its children list, so 101 objects make 2 + 2 * 101 = 204 levels.
// That is under 512 and so reaches the object limit, while 20000 objects or brackets hit the JSON
// limit first.
TEST_F(ContentFixture, NestingIsCappedWithANamedErrorLongBeforeTheStackRunsOut) {
  struct Case {
    std::string json;
    const char* place;  // empty: loads
    const char* what;
  };
  const int cap = engine::ObjectLoader::MAX_OBJECT_DEPTH;
  // The first two rows sit on either side of the object limit: exactly cap levels load, one more
  // fails. The last two show that the JSON limit also holds inside a field value, and that a very
  // long place is cut short with dots.
  const Case cases[] = {
      {NestedObjects(cap), "", ""},
      {NestedObjects(cap + 1), "object 'n/n/n/n/n", "objects nest deeper than 100 levels"},
      {NestedObjects(20000), "at objects[0].children[0].children[0].children[0]...", "nesting deeper than 512 levels"},
      {NestedFieldValue(20000), "at objects[0].components[0].fields.m_list[0][0]...", "nesting deeper than 512 levels"},
  };
  testing_support::TempDir dir;
  const std::string file = dir.File("deep.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    std::ofstream(file, std::ios::trunc) << c.json;
    engine::LogCapture log;
    std::string error;
    engine::Scene* scene = engine::SceneManager::LoadSceneNow(file, engine::LoadSceneMode::Additive, &error);
    if (*c.place == '\0') {
      ASSERT_NE(scene, nullptr) << error;
      // The scene was added next to whatever is loaded, so it is taken out again before the next
      // case uses the same file.
      tw->UnloadScene(*scene);
      continue;
    }
    EXPECT_EQ(scene, nullptr);
    // The search covers the whole error, but a failing check prints just its first 400 characters,
    // so a message about very deep content can't flood the output.
    EXPECT_NE(error.find(c.place), std::string::npos) << error.substr(0, 400);
    EXPECT_NE(error.find(c.what), std::string::npos) << error.substr(0, 400);
    EXPECT_NE(error.find("deep.json"), std::string::npos);
  }
}

TEST_F(ContentFixture, ABadTemplateIsLoggedWithItsOwnFileAndPlace) {
  engine::LogCapture log;
  // Load reports failure by returning null, so the reason is looked for in the log. A scene that
  // uses this template says only that it could not be loaded, as the last row of the table above
  // expects; the log gives the line within the template's own file.
  EXPECT_EQ(engine::Resources::Load("Prefabs/Overflow"), nullptr);
  EXPECT_TRUE(log.Contains("Overflow.json is not valid JSON (line 3, at object.components[0].fields.m_speed"));
}

// ---- declared needs ------------------------------------------------------------------

struct NeedCase {
  const char* patch;         // merged over fields that meet every need
  const char* expectedPart;  // the message names file, object path, component and field
};

// Runs each row against a scene whose only fault is the one its patch brings in.
class UnmetNeed : public ContentFixture, public ::testing::WithParamInterface<NeedCase> {};

TEST_P(UnmetNeed, RefusesTheSceneBeforeAnyHookRuns) {
  // Starts from fields that meet every need: both references point at the parent object "a". The
  // array is spelled out with json::array because nlohmann reads a brace list of pairs that start
  // with a string as an object.
  json fields = {{"m_target", {{"ref", "a"}}}, {"m_order", json::array({{{"ref", "a"}}})}};
  // In a merge patch a null member removes the key, so {"m_target": null} leaves the field out of
  // the file. An array replaces the old one whole, and a null inside it stays, which is how the
  // m_order row gets an unset second entry.
  fields.merge_patch(json::parse(GetParam().patch));
  // The component sits on B, a child of A, so errors must give the full path 'A/B' and not just
  // the name of the object.
  const json scene = {{"objects", json::array({{{"name", "A"}, {"id", "a"}, {"children", json::array({
      {{"name", "B"}, {"components", json::array({{{"type", "Tests.Needy"}, {"fields", fields}}})}}})}}})}};
  testing_support::TempDir dir;
  const std::string file = dir.File("needs.json");
  std::ofstream(file) << scene.dump();
  engine::LogCapture log;
  std::string error;
  const std::size_t scenesBefore = tw->scenes().size();
  EXPECT_EQ(engine::SceneManager::LoadSceneNow(file, engine::LoadSceneMode::Additive, &error), nullptr);
  EXPECT_NE(error.find(GetParam().expectedPart), std::string::npos) << error;
  EXPECT_EQ(tw->scenes().size(), scenesBefore);
}

// Errors in lists must carry the index of the bad entry: of the gates 2 and 0 only the second
// breaks "at least 1", so the message says m_gates[1].width.
INSTANTIATE_TEST_SUITE_P(
    Table, UnmetNeed,
    ::testing::Values(
        NeedCase{R"({"m_target": null})",
                 "needs.json: object 'A/B': Tests.Needy: field 'm_target': a required reference to a SceneObject is not set"},
        NeedCase{R"({"m_order": []})", "object 'A/B': Tests.Needy: field 'm_order': needs at least one entry"},
        NeedCase{R"({"m_order": [{"ref": "a"}, null]})", "field 'm_order[1]': a required reference"},
        NeedCase{R"({"m_cap": -5})", "field 'm_cap': -5 is out of range (at least 1)"},
        NeedCase{R"({"m_delay": 20.5})", "field 'm_delay': 20.5 is out of range (between 0 and 10)"},
        NeedCase{R"({"m_gates": [{"width": 2}, {"width": 0}]})", "field 'm_gates[1].width': 0 is out of range (at least 1)"},
        // Play clones a referenced template, so it must be whole by itself.
        NeedCase{R"({"m_prefab": {"template": "Prefabs/NeedyPrefab"}})",
                 "NeedyPrefab.json: object 'NeedyPrefab': Tests.Needy: field 'm_target': a required reference"}));

TEST_F(ContentFixture, EveryUnmetNeedIsReportedAndAnInstanceMayMeetItsTemplatesNeeds) {
  testing_support::TempDir dir;
  const std::string file = dir.File("needs.json");
  // No fields are given, so both required references keep their unset defaults. One load must
  // report the two together, not stop at the first.
  std::ofstream(file) << R"({"objects": [{"name": "Bare", "components": [{"type": "Tests.Needy"}]}]})";
  engine::LogCapture log;
  std::string error;
  EXPECT_EQ(engine::SceneManager::LoadSceneNow(file, engine::LoadSceneMode::Additive, &error), nullptr);
  EXPECT_NE(error.find("field 'm_target'"), std::string::npos) << error;
  EXPECT_NE(error.find("field 'm_order'"), std::string::npos) << error;

  // The override points m_target at "p", the id of the instance itself. The template fails its
  // needs when checked alone, as the last row above shows, so this load succeeds only if an
  // instance is checked after its overrides are applied. The other required field, m_order, is not
  // overridden and has to come from the template.
  std::ofstream(file, std::ios::trunc) << R"({"objects": [{"template": "Prefabs/NeedyPrefab", "id": "p",
      "overrides": [{"component": "Tests.Needy", "fields": {"m_target": {"ref": "p"}}}]}]})";
  engine::Scene* scene = engine::SceneManager::LoadSceneNow(file, engine::LoadSceneMode::Additive, &error);
  ASSERT_NE(scene, nullptr) << error;
  EXPECT_EQ(scene->root(0)->GetComponent<content_tests::Needy>()->awakeCalls, 1);
}

TEST_F(ContentFixture, MissingResourcesAreLoggedWithThePath) {
  engine::LogCapture log;
  EXPECT_EQ(engine::Resources::Load("Prefabs/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("Prefabs/Nothing"));
  // This path is refused for its form, because it steps out of the content root, and so gets a
  // different message from a file that is not there.
  EXPECT_EQ(engine::Resources::Load("../outside"), nullptr);
  EXPECT_TRUE(log.Contains("not a valid resource path"));
  EXPECT_EQ(engine::Resources::LoadAsset<content_tests::Tune>("Tunes/None"), nullptr);
}

// Looks a method up by the name given to it in Reflect and calls it through the binding, without
// naming the C++ method.
TEST_F(ContentFixture, ReflectedMethodsAreCallableByName) {
  auto* probe = tw->CreateObject("P")->AddComponent<Probe>();
  const engine::MethodBinding* poke = probe->GetType().FindMethod("Poke");
  ASSERT_NE(poke, nullptr);
  engine::MethodArgument arg;
  // Poke takes an int32_t, so the argument is marked as Int and its value goes in intValue.
  arg.kind = engine::MethodArgument::Kind::Int;
  arg.intValue = 42;
  poke->invoke(*probe, arg);
  EXPECT_EQ(probe->lastArgument, 42);
  EXPECT_EQ(probe->GetType().FindMethod("Nope"), nullptr);
}

TEST_F(ContentFixture, SingleLoadReplacesScenesButKeepsPersistentObjects) {
  ASSERT_NE(engine::SceneManager::LoadSceneNow("Yard"), nullptr);
  // Ref is used instead of a raw pointer because it turns false once its object is destroyed,
  // which the checks after the step depend on.
  Ref<SceneObject> kept(tw->CreateObject("Kept"));
  tw->DontDestroyOnLoad(kept.get());
  // Must be taken before the second load, while the first Yard is still active. Both scenes have
  // the same name, so only this reference can show that the old one was replaced.
  Ref<SceneObject> keeper(engine::SceneManager::GetActiveScene()->root(0));
  // Unlike LoadSceneNow, this call is followed by a step of the world before its result is
  // checked.
  engine::SceneManager::LoadScene("Yard");
  tw.Step();
  EXPECT_FALSE(keeper);
  EXPECT_TRUE(kept);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Yard");
  EXPECT_TRUE(engine::SceneManager::CanLoadScene("Yard"));
  EXPECT_FALSE(engine::SceneManager::CanLoadScene("Nowhere"));
}

}  // namespace
