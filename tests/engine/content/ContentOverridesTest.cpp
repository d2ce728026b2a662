// Content changed by name for one run ("PATH.Component.field=VALUE"): templates,
// their children, assets and scene objects take the value before anything wakes,
// and bad input fails with the loader's own messages.
#include "engine/content/ContentOverrides.hpp"

#include <gtest/gtest.h>

#include "Fixtures.hpp"
#include "engine/content/FieldCodec.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/content/SceneManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using content_tests::Probe;
using engine::ContentOverrides;
using engine::FieldOverride;

// The installed overrides and the Resources store are static, so both are cleared on entry and
// again on exit; a change or an edited template left behind would reach the next test. The
// destructor body runs before tw is destroyed, so the clearing happens while the world still
// exists.
struct OverrideFixture : ::testing::Test {
  OverrideFixture() {
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
    ContentOverrides::Clear();
  }
  ~OverrideFixture() override {
    ContentOverrides::Clear();
    engine::Resources::Clear();
  }
  // Turns each text into one entry and keeps the order, which matters because the later of two
  // changes to a field wins. A text that fails to parse is reported with the parser's own error
  // and still adds an entry.
  std::vector<FieldOverride> Parse(std::vector<std::string> texts) {
    std::vector<FieldOverride> out;
    for (const auto& t : texts) {
      FieldOverride o;
      std::string error;
      EXPECT_TRUE(ContentOverrides::Parse(t, o, error)) << error;
      out.push_back(o);
    }
    return out;
  }
  testing_support::TestWorld tw;
};

TEST_F(OverrideFixture, TemplatesAssetsAndSceneObjectsTakeTheValues) {
  // The part before the component type picks the target: a template, a child inside it
  // ("Prefabs/Crate/Lid") or an object of the scene. An asset has no component, so its field
  // follows the path directly. All are installed before the first Load.
  ContentOverrides::Install(Parse({"Prefabs/Crate.Tests.Probe.m_count=11", "Prefabs/Crate/Lid.Tests.Probe.m_speed=2.5",
                                   "Tunes/Jingle.notes=[9, 8]", "Keeper.Tests.Probe.m_steps[0].what=close",
                                   "Keeper.Tests.Probe.m_count=4", "Keeper.Tests.Probe.m_count=5"}));
  engine::SceneObject* crate = engine::Resources::Load("Prefabs/Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->GetComponent<Probe>()->m_count, 11);
  EXPECT_FLOAT_EQ(crate->Find("Lid")->GetComponent<Probe>()->m_speed, 2.5f);
  engine::SceneObject* clone = engine::Instantiate(crate);
  EXPECT_EQ(clone->GetComponent<Probe>()->m_count, 11) << "clones of the template carry the value";

  engine::Scene* scene = engine::SceneManager::LoadSceneNow("Yard");
  ASSERT_NE(scene, nullptr);
  auto* keeper = scene->root(0)->GetComponent<Probe>();
  // The indexed change edits the entry already there, so the list keeps its one step; the check
  // also guards the [0] below.
  ASSERT_EQ(keeper->m_steps.size(), 1u);
  EXPECT_EQ(keeper->m_steps[0].what, "close") << "a word that is not JSON is a text";
  EXPECT_EQ(keeper->m_count, 5) << "the later of two changes to one field wins";
  EXPECT_EQ(keeper->awakeCalls, 1);
  EXPECT_EQ(keeper->m_prefab->GetComponent<Probe>()->m_count, 11);
  // Two layers meet here: the change turns the template's 3 into 11, then Yard's own override sets
  // this instance to 7.
  EXPECT_EQ(scene->root(1)->GetComponent<Probe>()->m_count, 7) << "the scene's own override of the instance stays";
  ASSERT_TRUE(keeper->m_prefab->GetComponent<Probe>()->m_tune);
  EXPECT_EQ(keeper->m_prefab->GetComponent<Probe>()->m_tune->notes, (std::vector<float>{9, 8}));
}

TEST_F(OverrideFixture, BadOverridesAreRefusedWithTheLoadersMessages) {
  // The text goes through Parse and Install; the message is a fragment that the final error must
  // contain.
  struct Case {
    std::string text;
    std::string message;
  };
  // All these texts are well formed and pass Parse; they fail only against the real types and
  // content. Index [3] is refused because Keeper has one step: an override does not grow a list.
  const std::vector<Case> cases = {
      {"Prefabs/Crate.Tests.Probe.m_nope=1", "Crate.json: object 'Crate': Tests.Probe: field 'm_nope': unknown field"},
      {"Prefabs/Crate.Tests.Probe.m_count=\"x\"", "field 'm_count': expected an integer, got string"},
      {"Prefabs/Crate.Tests.Probe.m_count=2.5", "field 'm_count': expected an integer"},
      {"Prefabs/Crate/Handle.Tests.Probe.m_count=1", "no object 'Handle' in the template"},
      {"Prefabs/Crate.Behaviour.m_enabled=true", "object 'Crate' has no component Behaviour"},
      {"Keeper.Tests.Nope.m_count=1", "names no component type"},
      {"Tunes/Jingle.tempo=3", "Tests.Tune: field 'tempo': unknown field"},
      {"Keeper.Tests.Probe.m_count.x=1", "field 'm_count': is not a record"},
      {"Keeper.Tests.Probe.m_steps[3].at=1", "field 'm_steps': has 1 entries, there is no [3]"},
      {"Nobody.Tests.Probe.m_count=1", "Yard.json: no object 'Nobody' in the scene"},
  };
  for (const Case& c : cases) {
    // Both stores are emptied for each case, or the previous bad change would still be installed
    // and fail this one.
    ContentOverrides::Clear();
    engine::Resources::Clear();
    std::string error;
    try {
      // A failure can come as a thrown ContentError or as a null scene with the error filled in,
      // and both end up in the same string. If nothing fails, that string stays empty and the two
      // searches below fail the case.
      ContentOverrides::Install(Parse({c.text}));
      if (!engine::SceneManager::LoadSceneNow("Yard", engine::LoadSceneMode::Single, &error)) {
        EXPECT_TRUE(ContentOverrides::Failed()) << c.text;
      }
    } catch (const engine::ContentError& e) {
      error = e.what();
    }
    // The message must repeat the whole override text, so that among several changes the reader
    // can tell which one was refused.
    EXPECT_NE(error.find("--set " + c.text + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  gave: " << error;
  }
}

TEST_F(OverrideFixture, MalformedTextsAreRefusedBeforeAnythingLoads) {
  // Each text lacks a part of the form: no value, no path and component, an empty path or an empty
  // field name.
  for (std::string text : {"Keeper", "m_count=1", ".m_count=1", "Keeper.=1", ""}) {
    FieldOverride o;
    std::string error;
    EXPECT_FALSE(ContentOverrides::Parse(text, o, error)) << text;
    EXPECT_NE(error.find("expected PATH.Component.field=VALUE"), std::string::npos) << error;
  }
}

}  // namespace
