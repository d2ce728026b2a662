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
  EXPECT_EQ(keeper->m_money, 9000000000LL);
  EXPECT_FLOAT_EQ(keeper->m_tint.r, 1.0f);
  EXPECT_NEAR(keeper->m_tint.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(keeper->m_offset, (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(keeper->m_list, (std::vector<int32_t>{4, 5}));
  ASSERT_EQ(keeper->m_peers.size(), 2u);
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
  probe->m_peers = {Ref<Probe>(probe)};
  SceneObject* clone = engine::Instantiate(original);
  auto* cloneProbe = clone->GetComponent<Probe>();
  SceneObject* cloneLid = clone->Find("Lid");
  EXPECT_EQ(cloneProbe->m_target.get(), cloneLid);
  EXPECT_EQ(cloneLid->GetComponent<Probe>()->m_peer.get(), cloneProbe);
  EXPECT_EQ(cloneProbe->m_peers[0].get(), cloneProbe) << "list elements are remapped too";
  EXPECT_EQ(cloneProbe->m_tune.get(), probe->m_tune.get()) << "assets are shared";

  // A live object that points outside its tree keeps that reference.
  cloneProbe->m_target = Ref<SceneObject>(outside);
  SceneObject* second = engine::Instantiate(clone);
  EXPECT_EQ(second->GetComponent<Probe>()->m_target.get(), outside);
  EXPECT_EQ(second->GetComponent<Probe>()->awakeCalls, 1);
  EXPECT_EQ(probe->awakeCalls, 0) << "templates never wake";
}

TEST_F(ContentFixture, DumpWritesWhatLoadReads) {
  SceneObject* original = engine::Resources::Load("Prefabs/Crate");
  json dumped = engine::DumpObject(*original);
  engine::ObjectLoader loader("dump");
  std::unique_ptr<SceneObject> again = loader.LoadObject(dumped);
  auto* probe = again->GetComponent<Probe>();
  EXPECT_EQ(probe->m_count, 3);
  EXPECT_EQ(probe->m_target.get(), again->Find("Lid"));
  EXPECT_EQ(engine::DumpObject(*again), dumped);
}

struct BadContentCase {
  const char* json;
  const char* expectedPart;  // the message names file, object path and field
};

class BadContent : public ContentFixture, public ::testing::WithParamInterface<BadContentCase> {};

TEST_P(BadContent, FailsWithAMessageThatNamesWhere) {
  testing_support::TempDir dir;
  std::string file = dir.File("bad.json");
  std::ofstream(file) << GetParam().json;
  engine::LogCapture log;
  std::string error;
  const std::size_t scenesBefore = tw->scenes().size();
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
        BadContentCase{R"({"objects": [)", "not valid JSON"}));

TEST_F(ContentFixture, MissingResourcesAreLoggedWithThePath) {
  engine::LogCapture log;
  EXPECT_EQ(engine::Resources::Load("Prefabs/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("Prefabs/Nothing"));
  EXPECT_EQ(engine::Resources::Load("../outside"), nullptr);
  EXPECT_TRUE(log.Contains("not a valid resource path"));
  EXPECT_EQ(engine::Resources::LoadAsset<content_tests::Tune>("Tunes/None"), nullptr);
}

TEST_F(ContentFixture, ReflectedMethodsAreCallableByName) {
  auto* probe = tw->CreateObject("P")->AddComponent<Probe>();
  const engine::MethodBinding* poke = probe->GetType().FindMethod("Poke");
  ASSERT_NE(poke, nullptr);
  engine::MethodArgument arg;
  arg.kind = engine::MethodArgument::Kind::Int;
  arg.intValue = 42;
  poke->invoke(*probe, arg);
  EXPECT_EQ(probe->lastArgument, 42);
  EXPECT_EQ(probe->GetType().FindMethod("Nope"), nullptr);
}

TEST_F(ContentFixture, SingleLoadReplacesScenesButKeepsPersistentObjects) {
  ASSERT_NE(engine::SceneManager::LoadSceneNow("Yard"), nullptr);
  Ref<SceneObject> kept(tw->CreateObject("Kept"));
  tw->DontDestroyOnLoad(kept.get());
  Ref<SceneObject> keeper(engine::SceneManager::GetActiveScene()->root(0));
  engine::SceneManager::LoadScene("Yard");
  tw.Step();
  EXPECT_FALSE(keeper);
  EXPECT_TRUE(kept);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Yard");
  EXPECT_TRUE(engine::SceneManager::CanLoadScene("Yard"));
  EXPECT_FALSE(engine::SceneManager::CanLoadScene("Nowhere"));
}

}  // namespace
