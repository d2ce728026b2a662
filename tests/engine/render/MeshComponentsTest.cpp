// Mesh filters and renderers authored in content, and line renderers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// Checks how mesh filters, mesh renderers, skinned renderers and line renderers turn authored or
// code-set values into geometry. Shape values are edited through meshParams() and mesh() answers
// for the values as they are when it is called, so the tests edit first and fetch afterwards. The
// line tests follow widths and points from the component into world space. This helper compares
// vectors axis by axis within a tolerance, because rotations and curved shapes leave small
// rounding errors.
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
  // A quarter turn about Y swaps the x and z half sizes, so {1, 0.5, 2} becomes {2, 0.5, 1} in the
  // world. The unequal sizes make a missed rotation show up.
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
  // Compares addresses, not contents: both filters must hand out the very same mesh object.
  EXPECT_EQ(a->mesh(), b->mesh());
  // Since the mesh is shared, an edit must move this filter to another mesh instead of changing
  // the one the second clone still uses.
  a->meshParams().shape = "Sphere";
  a->meshParams().radius = 3;
  ASSERT_NE(a->mesh(), nullptr);
  EXPECT_NE(a->mesh(), b->mesh());
  ExpectVec(a->mesh()->bounds.extents, {3, 3, 3});
  ExpectVec(b->mesh()->bounds.extents, {1, 0.5f, 2});
}

// Every edge of a coarser build stays within half a pixel of the true surface at the
// largest on-screen radius that build is drawn at; builds get finer as that grows.
TEST_F(MeshComponentsTest, RoundShapesCarryCoarserBuildsThatStayCloseToTheCurve) {
  struct Case {
    const char* shape;
    float radius, height;
    int32_t segments, rings;
    // Marks the shapes that must carry coarser builds; for the others that list has to be empty.
    bool round;
  };
  const Case cases[] = {
      {"Sphere", 0.3f, 2, 12, 8, true},   {"Capsule", 0.35f, 1.2f, 12, 8, true}, {"Capsule", 0.11f, 0.7f, 6, 4, true},
      {"Capsule", 0.5f, 0.8f, 8, 6, true},  // too short for its caps: a sphere
      {"Cylinder", 0.3f, 1, 12, 8, false}, {"Box", 0.5f, 1, 12, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " r " + std::to_string(c.radius) + " h " + std::to_string(c.height));
    auto* filter = SceneObject::Create("Round")->AddComponent<engine::MeshFilter>();
    engine::ProceduralMeshParams& p = filter->meshParams();
    p.shape = c.shape;
    p.radius = c.radius;
    p.height = c.height;
    p.segments = c.segments;
    p.rings = c.rings;
    const engine::Mesh* fine = filter->mesh();
    ASSERT_NE(fine, nullptr);
    if (!c.round) {
      EXPECT_TRUE(fine->coarser.empty());
      continue;
    }
    ASSERT_FALSE(fine->coarser.empty());
    EXPECT_EQ(fine->curveRadius, c.radius);
    // The skeleton the surface lies at `radius` from: a segment along Y (a point for a sphere).
    const float halfSpine = std::string(c.shape) == "Capsule" ? std::max(c.height * 0.5f - c.radius, 0.0f) : 0.0f;
    // Depth of a point below the true surface: the nearest spine point is found by clamping y, and
    // the distance to it is taken from the radius. For radius 0.35 and height 1.2 the half spine
    // is 0.25, so {0.3, 0.25, 0} lies 0.05 deep.
    const auto distanceToSurface = [&](Vec3 q) {
      const float y = std::clamp(q.y, -halfSpine, halfSpine);
      return c.radius - (q - Vec3{0, y, 0}).Magnitude();
    };
    // Starting from zero, the first build only needs a positive reach and triangle count; each
    // later one must exceed the build before it in both.
    float lastReach = 0;
    std::size_t lastTriangles = 0;
    for (const engine::MeshDetail& detail : fine->coarser) {
      const engine::Mesh& m = *detail.mesh;
      EXPECT_GT(detail.maxPixelRadius, lastReach);
      EXPECT_GT(m.triangleCount(), lastTriangles);
      EXPECT_LT(m.triangleCount(), fine->triangleCount());
      for (const Vec3& v : m.vertices) EXPECT_NEAR(distanceToSurface(v), 0.0f, 1e-5f) << "every vertex on the curve";
      // Edges are sampled at their midpoint, where a chord between two points of a circle lies
      // deepest under the curve.
      float worst = 0;
      for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
          const Vec3 a = m.vertices[m.indices[t + e]], b = m.vertices[m.indices[t + (e + 1) % 3]];
          worst = std::max(worst, distanceToSurface((a + b) * 0.5f));
        }
      // Dividing by the radius makes the error relative, and the largest on-screen radius turns it
      // into pixels. A depth of 0.003 on radius 0.3 is 0.01, which at 50 pixels is just the
      // allowed 0.5.
      EXPECT_LE(worst / c.radius * detail.maxPixelRadius, 0.5f + 1e-3f) << m.triangleCount() << " triangles";
      lastReach = detail.maxPixelRadius;
      lastTriangles = m.triangleCount();
    }
  }
}

TEST_F(MeshComponentsTest, UnknownShapeIsLoggedOnceAndDrawsNothing) {
  engine::LogCapture log;
  SceneObject* odd = engine::Instantiate(engine::Resources::Load("Prefabs/OddShape"));
  auto* renderer = odd->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->mesh(), nullptr);
  // Asked a second time on purpose: the answer must be null again without another error, which the
  // count of one below checks.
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
  // mesh() has already returned null once, so the renderer must not hold on to that answer when a
  // filter, and later a shape, arrives.
  bare->sceneObject()->AddComponent<engine::MeshFilter>();
  EXPECT_EQ(bare->mesh(), nullptr) << "a filter without a shape is empty";
  bare->GetComponent<engine::MeshFilter>()->meshParams().shape = "Plane";
  EXPECT_NE(bare->mesh(), nullptr) << "a filter added later is found";
}

TEST_F(MeshComponentsTest, LineWidthFollowsCurveAndMultiplier) {
  SceneObject* crate = engine::Instantiate(engine::Resources::Load("Prefabs/Crate"));
  auto* line = crate->GetComponent<engine::LineRenderer>();
  ASSERT_EQ(line->positionCount(), 3u);
  // WidthAt() takes a fraction along the line, and the authored crate line tapers evenly from 0.5
  // at its start to nothing at its end.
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
  // The turn sends local +Z to world +X, so the point {0, 0, 2} ends up 2 along x from the holder,
  // at {2, 0, 5}.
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
  // Capturing starts after the valid edit, so the two errors counted are one for the refused write
  // and one for the refused read.
  engine::LogCapture log;
  // With two points the valid indices are 0 and 1, so 2 is the first one out of range.
  line->SetPosition(2, {1, 1, 1});
  ExpectVec(line->GetPosition(5), {0, 0, 0});
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << log.Dump();
  EXPECT_EQ(line->positionCount(), 2u);
  ExpectVec(line->GetPosition(1), {4, 5, 6});
  // A negative count is taken as zero and does not wrap round to a huge unsigned size.
  line->SetPositionCount(-3);
  EXPECT_EQ(line->positionCount(), 0u);
}

}  // namespace
