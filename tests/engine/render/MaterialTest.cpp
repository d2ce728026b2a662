// Shared materials and per-renderer copies.
#include <gtest/gtest.h>

#include <memory>

#include "RenderFixture.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"

namespace {

using engine::Color;
using engine::Material;
using engine::SceneObject;
using render_tests::RenderFixture;

// Checks how a renderer's shared material relates to the private copy that material() hands out.
// The tests give renderers a shared material or none, call material() on some of them and compare
// what sharedMaterial(), activeMaterial() and HasOwnMaterial() report afterwards. activeMaterial()
// yields the private copy once there is one and the shared material otherwise, so reading through
// it leaves a renderer uncopied, while material() does not. The last two tests take their
// materials from the content folder set up by the fixture.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};

using MaterialTest = RenderFixture;

TEST_F(MaterialTest, OwnCopyChangesOnlyThatRenderer) {
  auto shared = std::make_shared<Material>();
  shared->SetColor(kRed);
  shared->SetShader("Toon");
  shared->SetTexture("Textures/Skin");
  auto* a = SceneObject::Create("A")->AddComponent<engine::MeshRenderer>();
  auto* b = SceneObject::Create("B")->AddComponent<engine::SkinnedMeshRenderer>();
  auto* c = SceneObject::Create("C")->AddComponent<engine::SkinnedMeshRenderer>();
  for (engine::Renderer* r : {static_cast<engine::Renderer*>(a), static_cast<engine::Renderer*>(b),
                              static_cast<engine::Renderer*>(c)})
    r->SetSharedMaterial(shared);

  Material* own = a->material();
  own->SetColor(kBlue);
  b->material()->SetColor(kGreen);

  EXPECT_EQ(shared->color(), kRed);
  EXPECT_EQ(a->material(), own) << "the copy is made once";
  EXPECT_EQ(a->activeMaterial(), own);
  EXPECT_EQ(a->sharedMaterial(), shared.get());
  EXPECT_EQ(b->activeMaterial()->color(), kGreen);
  EXPECT_EQ(c->activeMaterial(), shared.get()) << "a renderer that never asked keeps drawing the shared one";
  EXPECT_FALSE(c->HasOwnMaterial());
  EXPECT_EQ(own->shader(), "Toon");
  EXPECT_EQ(own->texture(), "Textures/Skin");
  EXPECT_TRUE(own->path().empty());
}

TEST_F(MaterialTest, RendererWithoutMaterialGetsADefaultCopy) {
  auto* r = SceneObject::Create("A")->AddComponent<engine::MeshRenderer>();
  // This has to be read before material(), because that call gives the renderer a copy and the
  // null result would be gone.
  EXPECT_EQ(r->activeMaterial(), nullptr);
  Material* own = r->material();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->color(), Color::White());
  EXPECT_EQ(own->shader(), Material::kDefaultShader);
  // The default copy stays private to the renderer and does not turn into its shared material.
  EXPECT_EQ(r->sharedMaterial(), nullptr);
}

TEST_F(MaterialTest, SettingTheSharedMaterialDropsTheOwnCopy) {
  auto first = std::make_shared<Material>();
  auto second = std::make_shared<Material>();
  second->SetColor(kGreen);
  auto* r = SceneObject::Create("A")->AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(first);
  // Creates the copy that the next SetSharedMaterial() must discard. Without it HasOwnMaterial()
  // would be false from the start and the check below would prove nothing.
  r->material()->SetColor(kBlue);
  r->SetSharedMaterial(second);
  EXPECT_FALSE(r->HasOwnMaterial());
  EXPECT_EQ(r->activeMaterial()->color(), kGreen);
}

TEST_F(MaterialTest, ClonesOfOneTemplateAreColouredSeparately) {
  SceneObject* patient = engine::Resources::Load("Prefabs/Patient");
  ASSERT_NE(patient, nullptr);
  SceneObject* one = engine::Instantiate(patient);
  SceneObject* two = engine::Instantiate(patient);
  auto* bodyOne = one->GetComponentInChildren<engine::SkinnedMeshRenderer>();
  auto* bodyTwo = two->GetComponentInChildren<engine::SkinnedMeshRenderer>();
  ASSERT_NE(bodyOne, nullptr);
  ASSERT_NE(bodyTwo, nullptr);
  bodyOne->material()->SetColor(kRed);
  bodyTwo->material()->SetColor(kBlue);

  auto skin = engine::Resources::LoadAsset<Material>("Materials/Skin");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(bodyOne->sharedMaterial(), skin.get()) << "both clones name the one loaded asset";
  EXPECT_EQ(bodyTwo->sharedMaterial(), skin.get());
  EXPECT_EQ(skin->color(), Color::White());
  EXPECT_EQ(bodyOne->activeMaterial()->color(), kRed);
  EXPECT_EQ(bodyTwo->activeMaterial()->color(), kBlue);
  EXPECT_EQ(bodyOne->activeMaterial()->shader(), "Toon");
  // The template's renderer still draws the loaded asset, so colouring the clones did not write
  // back into the prefab.
  EXPECT_EQ(patient->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)->activeMaterial(), skin.get());
}

TEST_F(MaterialTest, MaterialWithoutShaderFailsToLoadWithItsPath) {
  // The capture must exist before the load, since the messages checked below are written during
  // it.
  engine::LogCapture log;
  EXPECT_EQ(engine::Resources::LoadAsset<Material>("Materials/NoShader"), nullptr);
  EXPECT_TRUE(log.Contains("NoShader")) << log.Dump();
  EXPECT_TRUE(log.Contains("m_shader")) << log.Dump();
}

}  // namespace
