// The world's render lists follow enabling, activation and destruction.
#include "engine/render/RenderRegistry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "RenderFixture.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"

namespace {

using engine::SceneObject;
using render_tests::RenderFixture;

// Checks that the registry lists renderers, line renderers, particle systems and cameras just
// while they are enabled and their objects active. MakeRig() builds a parent and child carrying
// one component of each type, Listed() counts how many of them the registry reports, and the tests
// toggle, deactivate or destroy parts and look again. The random test keeps an expected list of
// its own and compares order as well as content. This lookup compares addresses and does not read
// through the item.
template <class T>
bool Lists(const std::vector<T*>& list, const void* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Plain pointers to objects that belong to the current world; none of them may be read once the
// root has been destroyed.
struct Rig {
  SceneObject* root;
  engine::MeshRenderer* mesh;
  engine::SkinnedMeshRenderer* skinned;
  engine::LineRenderer* line;
  engine::ParticleSystem* particles;
  engine::Camera* camera;
};

// Mesh renderer and camera sit on the root and the other three on the child, so deactivating the
// child leaves two listed.
Rig MakeRig() {
  Rig r{};
  r.root = SceneObject::Create("Rig");
  SceneObject* child = SceneObject::Create("Child", r.root);
  r.mesh = r.root->AddComponent<engine::MeshRenderer>();
  r.skinned = child->AddComponent<engine::SkinnedMeshRenderer>();
  r.line = child->AddComponent<engine::LineRenderer>();
  r.particles = child->AddComponent<engine::ParticleSystem>();
  r.camera = r.root->AddComponent<engine::Camera>();
  return r;
}

// How many of the rig's five components the registry lists.
int Listed(engine::RenderRegistry& reg, const Rig& r) {
  // Each lookup adds 0 or 1, so a full rig gives 5.
  return Lists(reg.renderers(), r.mesh) + Lists(reg.renderers(), r.skinned) + Lists(reg.lineRenderers(), r.line) +
         Lists(reg.particleSystems(), r.particles) + Lists(reg.cameras(), r.camera);
}

using RenderRegistryTest = RenderFixture;

TEST_F(RenderRegistryTest, EachKindGoesToItsOwnList) {
  Rig r = MakeRig();
  auto& reg = tw->GetSystem<engine::RenderRegistry>();
  // Plain and skinned renderers share one list, in the order they were added.
  EXPECT_EQ(reg.renderers(), (std::vector<engine::Renderer*>{r.mesh, r.skinned}));
  EXPECT_EQ(reg.lineRenderers(), (std::vector<engine::LineRenderer*>{r.line}));
  EXPECT_EQ(reg.particleSystems(), (std::vector<engine::ParticleSystem*>{r.particles}));
  EXPECT_EQ(reg.cameras(), (std::vector<engine::Camera*>{r.camera}));
}

TEST_F(RenderRegistryTest, ListsFollowEnabledActiveAndDestroyed) {
  Rig r = MakeRig();
  auto& reg = tw->GetSystem<engine::RenderRegistry>();
  ASSERT_EQ(Listed(reg, r), 5);

  r.skinned->SetEnabled(false);
  r.camera->SetEnabled(false);
  EXPECT_EQ(Listed(reg, r), 3);
  r.skinned->SetEnabled(true);
  r.camera->SetEnabled(true);
  EXPECT_EQ(Listed(reg, r), 5);

  r.root->child(0)->SetActive(false);
  EXPECT_EQ(Listed(reg, r), 2);
  r.root->SetActive(false);
  EXPECT_EQ(Listed(reg, r), 0);
  r.root->SetActive(true);
  EXPECT_EQ(Listed(reg, r), 2) << "the child stays inactive";
  r.root->child(0)->SetActive(true);
  EXPECT_EQ(Listed(reg, r), 5);

  tw->Destroy(r.line);
  EXPECT_TRUE(Lists(reg.lineRenderers(), r.line)) << "destruction waits for the end of the frame";
  tw.Step();
  EXPECT_TRUE(reg.lineRenderers().empty());
  // Destroying the root takes the child with it, so the components on both levels have to leave
  // their lists.
  tw->Destroy(r.root);
  tw.Step();
  EXPECT_TRUE(reg.renderers().empty());
  EXPECT_TRUE(reg.particleSystems().empty());
  EXPECT_TRUE(reg.cameras().empty());
}

// Renderers joining and leaving in any order, with the list read in between or not:
// it always holds the enabled, active ones in the order they last joined.
TEST_F(RenderRegistryTest, ListKeepsJoinOrderThroughRandomComingAndGoing) {
  auto& reg = tw->GetSystem<engine::RenderRegistry>();
  // The fixed seed repeats the same sequence in each run, so a failing step can be reproduced.
  std::mt19937 rng(7);
  auto make = [] { return SceneObject::Create("R")->AddComponent<engine::MeshRenderer>(); };
  auto listed = [](const engine::Renderer* r) { return r->enabled() && r->sceneObject()->activeInHierarchy(); };
  std::vector<engine::MeshRenderer*> alive;
  std::vector<engine::Renderer*> expected;
  for (int i = 0; i < 24; ++i) expected.push_back(alive.emplace_back(make()));
  for (int step = 0; step < 3000; ++step) {
    // A reference to the slot, so that a destroyed renderer can be replaced in place and the
    // vector keeps its 24 live entries.
    engine::MeshRenderer*& r = alive[rng() % alive.size()];
    // Must be read before the change; comparing it with the state afterwards tells whether the
    // renderer joined, left or stayed.
    const bool was = listed(r);
    switch (rng() % 5) {
      case 0: r->SetEnabled(!r->enabled()); break;
      case 1: r->sceneObject()->SetActive(!r->sceneObject()->activeSelf()); break;
      case 2:
        tw->DestroyImmediate(r->sceneObject());
        if (was) std::erase(expected, r);
        r = make();
        expected.push_back(r);
        // Skips the checks below, because the earlier state belongs to the destroyed renderer. If
        // that one was unlisted, they would add the new renderer a second time.
        continue;
      case 3: ASSERT_EQ(reg.renderers(), expected) << "step " << step; break;
      case 4: tw.Step(); break;
    }
    // Leaving forgets the old position and joining appends, so with a, b, c listed, switching a
    // off and on again gives b, c, a.
    if (was && !listed(r)) std::erase(expected, r);
    if (!was && listed(r)) expected.push_back(r);
  }
  EXPECT_EQ(reg.renderers(), expected);
}

TEST_F(RenderRegistryTest, TemplatesAreNotListedButTheirClonesAre) {
  SceneObject* crate = engine::Resources::Load("Prefabs/Crate");
  ASSERT_NE(crate, nullptr);
  auto& reg = tw->GetSystem<engine::RenderRegistry>();
  EXPECT_TRUE(reg.renderers().empty());
  SceneObject* clone = engine::Instantiate(crate);
  EXPECT_EQ(reg.renderers(), (std::vector<engine::Renderer*>{clone->GetComponent<engine::MeshRenderer>()}));
  // The crate also carries a line renderer, and a count of one shows that the clone's is listed
  // and the template's is not.
  EXPECT_EQ(reg.lineRenderers().size(), 1u);
}

}  // namespace
