// Mesh filters and renderers authored in content, and line renderers.
#include <gtest/gtest.h>

#include "RenderFixture.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"

namespace {

using engine::SceneObject;
using engine::Vec3;
using render_tests::RenderFixture;

void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using MeshComponentsTest = RenderFixture;

TEST_F(MeshComponentsTest, AuthoredShapeBuildsTheMeshAndWorldBounds) {
  SceneObject* crate = engine::Instantiate(engine::Resources::Load("Prefabs/Crate"));
  ASSERT_NE(crate, nullptr);
  auto* renderer = crate->GetComponent<engine::MeshRenderer>();
  const engine::Mesh* mesh = renderer->mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount(), 24u);
  ExpectVec(mesh->bounds.extents, {1, 0.5f, 2});
  crate->transform()->SetLocalRotation(engine::Quat::Euler(0, 90, 0));
  engine::Bounds world = renderer->bounds();
  ExpectVec(world.center, {0, 2, 0});
  ExpectVec(world.extents, {2, 0.5f, 1});
}

TEST_F(MeshComponentsTest, SkinnedRendererCarriesItsOwnShape) {
  SceneObject* patient = engine::Instantiate(engine::Resources::Load("Prefabs/Patient"));
  auto* body = patient->GetComponentInChildren<engine::SkinnedMeshRenderer>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body->mesh(), nullptr);
  ExpectVec(body->mesh()->bounds.extents, {0.25f, 0.75f, 0.25f});
}

TEST_F(MeshComponentsTest, EqualShapesShareOneMeshAndEditsRebuild) {
  SceneObject* crate = engine::Resources::Load("Prefabs/Crate");
  auto* a = engine::Instantiate(crate)->GetComponent<engine::MeshFilter>();
  auto* b = engine::Instantiate(crate)->GetComponent<engine::MeshFilter>();
  EXPECT_EQ(a->mesh(), b->mesh());
  a->meshParams().shape = "Sphere";
  a->meshParams().radius = 3;
  ASSERT_NE(a->mesh(), nullptr);
  EXPECT_NE(a->mesh(), b->mesh());
  ExpectVec(a->mesh()->bounds.extents, {3, 3, 3});
  ExpectVec(b->mesh()->bounds.extents, {1, 0.5f, 2});
}

TEST_F(MeshComponentsTest, UnknownShapeIsLoggedOnceAndDrawsNothing) {
  engine::LogCapture log;
  SceneObject* odd = engine::Instantiate(engine::Resources::Load("Prefabs/OddShape"));
  auto* renderer = odd->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->mesh(), nullptr);
  EXPECT_EQ(renderer->mesh(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
  EXPECT_TRUE(log.Contains("Teapot")) << log.Dump();
  ASSERT_FALSE(log.Entries().empty());
  EXPECT_EQ(log.Entries().back().context, odd->Path());
  ExpectVec(renderer->bounds().extents, {0, 0, 0});
}

TEST_F(MeshComponentsTest, RendererWithoutFilterOrShapeHasNoMesh) {
  auto* bare = SceneObject::Create("Bare")->AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(bare->mesh(), nullptr);
  bare->sceneObject()->AddComponent<engine::MeshFilter>();
  EXPECT_EQ(bare->mesh(), nullptr) << "a filter without a shape is empty";
  bare->GetComponent<engine::MeshFilter>()->meshParams().shape = "Plane";
  EXPECT_NE(bare->mesh(), nullptr) << "a filter added later is found";
}

TEST_F(MeshComponentsTest, LineWidthFollowsCurveAndMultiplier) {
  SceneObject* crate = engine::Instantiate(engine::Resources::Load("Prefabs/Crate"));
  auto* line = crate->GetComponent<engine::LineRenderer>();
  ASSERT_EQ(line->positionCount(), 3u);
  EXPECT_FLOAT_EQ(line->WidthAt(0), 0.5f);
  EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(line->WidthAt(1), 0.0f);
  EXPECT_TRUE(line->useWorldSpace());
  // World-space points ignore the object's transform (it sits at y = 2).
  ExpectVec(line->WorldPosition(2), {1, 1, 0});
}

TEST_F(MeshComponentsTest, LocalSpaceLinePointsMoveWithTheObject) {
  SceneObject* holder = SceneObject::Create("Holder");
  holder->transform()->SetPosition({0, 0, 5});
  holder->transform()->SetLocalRotation(engine::Quat::Euler(0, 90, 0));
  auto* line = holder->AddComponent<engine::LineRenderer>();
  line->SetUseWorldSpace(false);
  line->SetPositions({{0, 0, 0}, {0, 0, 2}});
  ExpectVec(line->WorldPosition(0), {0, 0, 5});
  ExpectVec(line->WorldPosition(1), {2, 0, 5});
}

TEST_F(MeshComponentsTest, LinePointEditsOutOfRangeAreRefused) {
  auto* line = SceneObject::Create("Line")->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, {4, 5, 6});
  engine::LogCapture log;
  line->SetPosition(2, {1, 1, 1});
  ExpectVec(line->GetPosition(5), {0, 0, 0});
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << log.Dump();
  EXPECT_EQ(line->positionCount(), 2u);
  ExpectVec(line->GetPosition(1), {4, 5, 6});
  line->SetPositionCount(-3);
  EXPECT_EQ(line->positionCount(), 0u);
}

}  // namespace
