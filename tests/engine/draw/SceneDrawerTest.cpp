// What the 3D pass submits: cameras in depth order with their rectangles and clears,
// layers, opaque before transparent, per-renderer colours, the light, surface
// patterns, blob shadows flat on the ground, dots and particle quads facing the
// camera and line ribbons following their width curve.
#include "engine/draw/SceneDrawer.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/BlobShadow.hpp"
#include "engine/render/DotRenderer.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "tests/engine/draw/SceneFixture.hpp"

namespace {

using engine::Color;
using engine::PixelRect;
using engine::Vec3;

struct SceneDrawerTest : draw_tests::SceneFixture {};

TEST_F(SceneDrawerTest, DrawsOnlyOnceADeviceIsAttached) {
  MakeCamera();
  MakeBox({0, 0, 0}, {1, 0, 0, 1});
  tw.Step(2);
  EXPECT_EQ(device.frames, 0);
  Attach();
  tw.Step(3);
  EXPECT_EQ(device.frames, 3);
  ASSERT_EQ(device.meshes.size(), 1u);
  EXPECT_EQ(device.meshes[0].draws.size(), 1u);
  renderer().SetDevice(nullptr);
  tw.Step();
  EXPECT_EQ(device.frames, 3);
}

TEST_F(SceneDrawerTest, CamerasDrawInDepthOrderIntoTheirRectanglesWithTheirClears) {
  auto* overlay = MakeCamera({0, 0, -10}, 5);
  overlay->SetClearFlags(engine::Camera::ClearFlags::DepthOnly);
  auto* main = MakeCamera({0, 0, -10}, -1);
  main->SetRect({0, 0.1f, 1, 0.8f});
  main->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1});
  auto* still = MakeCamera({0, 0, -10}, 2);
  still->SetClearFlags(engine::Camera::ClearFlags::Nothing);
  MakeBox({0, 0, 0}, {1, 1, 1, 1});
  Attach();
  tw.Step();

  ASSERT_EQ(device.clears.size(), 2u);
  // Letterboxed: a tenth of the height off at the top and at the bottom.
  EXPECT_EQ(device.clears[0].area, (PixelRect{0, 96, 540, 768}));
  ASSERT_TRUE(device.clears[0].color.has_value());
  EXPECT_EQ(*device.clears[0].color, (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_TRUE(device.clears[0].depth);
  EXPECT_FALSE(device.clears[1].color.has_value());
  EXPECT_TRUE(device.clears[1].depth);
  ASSERT_EQ(device.meshes.size(), 3u);
  EXPECT_EQ(device.meshes[0].view.viewport, (PixelRect{0, 96, 540, 768}));
  EXPECT_EQ(device.meshes[1].view.viewport, (PixelRect{0, 0, 540, 960}));
}

TEST_F(SceneDrawerTest, CullingMaskLeavesOutOtherLayers) {
  auto* camera = MakeCamera();
  auto* onUi = MakeBox({0, 0, 0}, {1, 0, 0, 1});
  onUi->sceneObject()->SetLayer(5);
  MakeBox({1, 0, 0}, {0, 1, 0, 1});
  camera->SetCullingMask(~(1 << 5));
  Attach();
  tw.Step();
  ASSERT_EQ(device.meshes.size(), 1u);
  ASSERT_EQ(device.meshes[0].draws.size(), 1u);
  EXPECT_EQ(device.meshes[0].draws[0].color, (Color{0, 1, 0, 1}));
}

TEST_F(SceneDrawerTest, OpaqueFirstThenTransparentFromFarToNear) {
  MakeCamera({0, 0, -10});
  MakeBox({0, 0, 2}, {1, 0, 0, 0.5f});   // transparent, near
  MakeBox({0, 0, 8}, {0, 1, 0, 0.5f});   // transparent, far
  MakeBox({0, 0, 5}, {0, 0, 1, 1});      // opaque
  MakeBox({0, 0, 6}, {1, 1, 1, 0});      // invisible
  Attach();
  tw.Step();
  ASSERT_EQ(device.meshes.size(), 1u);
  const auto& d = device.meshes[0].draws;
  ASSERT_EQ(d.size(), 3u);
  EXPECT_FALSE(d[0].transparent);
  EXPECT_EQ(d[1].color.g, 1.0f);
  EXPECT_EQ(d[2].color.r, 1.0f);
  EXPECT_TRUE(d[1].transparent && d[2].transparent);
}

TEST_F(SceneDrawerTest, MeshesWhollyOutsideTheViewAreNotSubmitted) {
  MakeCamera({0, 0, -10});  // 60 degrees high, 540x960, looking along +z
  struct Case {
    Vec3 position;
    bool drawn;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},      // in the middle
      {{0, 0, -12}, false},   // behind the camera
      {{0, 0, 2000}, false},  // beyond the far plane
      {{40, 0, 0}, false},    // far off to the right
      {{0, -40, 0}, false},   // far below
      {{3.3f, 0, 0}, true},   // its left half reaches in at the right edge
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    MakeBox(cases[i].position, {static_cast<float>(i) / 10, 0, 0, 1});
  Attach();
  tw.Step();
  ASSERT_EQ(device.meshes.size(), 1u);
  std::vector<bool> drawn(std::size(cases), false);
  for (const auto& d : device.meshes[0].draws) drawn.at(static_cast<std::size_t>(std::lround(d.color.r * 10))) = true;
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(drawn[i], cases[i].drawn) << i;
}

TEST_F(SceneDrawerTest, RoundMeshesSmallOnScreenDrawACoarserBuild) {
  MakeCamera({0, 0, -10});  // 60 degrees high, 540x960: about 830 pixels per unit at 1 unit
  struct Case {
    const char* shape;
    Vec3 position;
    float scale;
    bool coarser;
  };
  const Case cases[] = {
      {"Sphere", {0, 0, -7}, 1, false},    // a unit across at 3 units: a few hundred pixels
      {"Sphere", {0, 0, 300}, 1, true},    // a pixel or two across
      {"Sphere", {0, 0, 300}, 40, false},  // sixty pixels round: a 24-segment build's own size
      {"Capsule", {0, 0, 300}, 1, true},
      {"Box", {0, 0, 300}, 1, false},  // flat faces have no coarser build
  };
  std::vector<engine::MeshRenderer*> renderers;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    renderers.push_back(MakeBox(cases[i].position, {static_cast<float>(i) / 10, 0, 0, 1}, cases[i].shape));
    renderers.back()->transform()->SetLocalScale({cases[i].scale, cases[i].scale, cases[i].scale});
  }
  Attach();
  tw.Step();
  ASSERT_EQ(device.meshes.size(), 1u);
  ASSERT_EQ(device.meshes[0].draws.size(), std::size(cases));
  for (const auto& d : device.meshes[0].draws) {
    const std::size_t i = static_cast<std::size_t>(std::lround(d.color.r * 10));
    const engine::Mesh* authored = renderers.at(i)->mesh();
    EXPECT_EQ(d.mesh->get() != authored, cases[i].coarser) << i;
    EXPECT_LE(d.mesh->get()->triangleCount(), authored->triangleCount()) << i;
  }
}

TEST_F(SceneDrawerTest, RenderersSharingAMaterialDrawTheirOwnColours) {
  MakeCamera();
  auto shared = std::make_shared<engine::Material>();
  shared->SetColor({0.5f, 0.5f, 0.5f, 1});
  auto* a = MakeBox({0, 0, 0}, {1, 1, 1, 1});
  auto* b = MakeBox({1, 0, 0}, {1, 1, 1, 1});
  a->SetSharedMaterial(engine::AssetRef<engine::Material>(shared));
  b->SetSharedMaterial(engine::AssetRef<engine::Material>(shared));
  b->material()->SetColor({0, 0, 1, 1});
  Attach();
  tw.Step();
  const auto& d = device.meshes.at(0).draws;
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].color, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(d[1].color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(shared->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(SceneDrawerTest, TheFirstLightLightsTheFrameElseADefault) {
  MakeCamera();
  MakeBox({0, 0, 0}, {1, 1, 1, 1});
  Attach();
  tw.Step();
  const engine::LightSetup fallback;
  EXPECT_EQ(device.meshes.at(0).light.direction, fallback.direction);

  engine::SceneObject* sun = engine::SceneObject::Create("Sun");
  sun->transform()->SetRotation(engine::Quat::Euler(90, 0, 0));  // straight down
  auto* light = sun->AddComponent<engine::Light>();
  light->SetColor({1, 0.5f, 0.25f, 1});
  light->SetIntensity(2);
  light->SetAmbientColor({0.1f, 0.2f, 0.3f, 1});
  engine::SceneObject::Create("Second")->AddComponent<engine::Light>()->SetIntensity(9);
  tw.Step();
  const engine::LightSetup& l = device.meshes.at(0).light;
  EXPECT_NEAR(l.direction.y, -1.0f, 1e-5);
  EXPECT_EQ(l.color, (Color{2, 1, 0.5f, 1}));
  EXPECT_EQ(l.ambient, (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(SceneDrawerTest, MaterialShaderNamesPickTheSurfacePattern) {
  MakeCamera();
  const struct {
    const char* shader;
    engine::SurfacePattern pattern;
    bool lit;
  } cases[] = {
      {"Standard", engine::SurfacePattern::None, true},
      {"Tiles", engine::SurfacePattern::Tiles, true},
      {"Stripes", engine::SurfacePattern::Stripes, true},
      {"Unlit", engine::SurfacePattern::None, false},
  };
  for (const auto& c : cases) MakeBox({0, 0, 0}, {1, 1, 1, 1})->material()->SetShader(c.shader);
  Attach();
  tw.Step();
  ASSERT_EQ(device.meshes.at(0).draws.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(device.meshes[0].draws[i].pattern, cases[i].pattern) << cases[i].shader;
    EXPECT_EQ(device.meshes[0].draws[i].lit, cases[i].lit) << cases[i].shader;
  }
}

// A shadow lies flat at its ground height under the object however high the object
// is, long along its heading and scaled with it; it comes before the other effects.
TEST_F(SceneDrawerTest, BlobShadowsLieOnTheGroundAlongTheHeadingBeforeOtherEffects) {
  MakeCamera({0, 10, -10})->transform()->LookAt({0, 0, 0});
  engine::SceneObject* o = engine::SceneObject::Create("Walker");
  o->transform()->SetPosition({2, 1.5f, 3});
  o->transform()->SetRotation(engine::Quat::Euler(0, 90, 0));  // heading +X
  o->transform()->SetLocalScale({2, 1, 2});
  auto* shadow = o->AddComponent<engine::BlobShadow>();
  shadow->SetSize({1, 3});
  shadow->SetOpacity(0.4f);
  engine::SceneObject::Create("Eye")->AddComponent<engine::DotRenderer>();
  Attach();
  tw.Step();
  ASSERT_EQ(device.effects.size(), 1u);
  const auto& v = device.effects[0].vertices;
  ASSERT_EQ(v.size(), 2u * 6u);
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(v[i].position.y, shadow->groundHeight(), 1e-5);
    EXPECT_EQ(v[i].disc, 3.0f);
    EXPECT_EQ(v[i].color, (Color{0, 0, 0, 0.4f}));
    minX = std::min(minX, v[i].position.x), maxX = std::max(maxX, v[i].position.x);
    minZ = std::min(minZ, v[i].position.z), maxZ = std::max(maxZ, v[i].position.z);
  }
  EXPECT_NEAR(maxX - minX, 6.0f, 1e-4);  // 3 along the heading, x 2
  EXPECT_NEAR(maxZ - minZ, 2.0f, 1e-4);  // 1 across it, x 2
  EXPECT_NEAR((minX + maxX) / 2, 2.0f, 1e-4);
  EXPECT_NEAR((minZ + maxZ) / 2, 3.0f, 1e-4);
  EXPECT_EQ(v[6].disc, 2.0f);  // then the dot
}

// A dot faces the camera, centred on its object, its diameter grown with the
// object's scale (a child of a scaled head); a see-through colour hides none.
TEST_F(SceneDrawerTest, DotsFaceTheCameraAndGrowWithTheirObject) {
  auto* camera = MakeCamera({3, 4, -10});
  camera->transform()->LookAt({0, 0, 0});
  engine::SceneObject* head = engine::SceneObject::Create("Head");
  head->transform()->SetLocalScale({2, 2, 2});
  engine::SceneObject* eye = engine::SceneObject::Create("Eye");
  eye->transform()->SetParent(head->transform(), false);
  eye->transform()->SetLocalPosition({0.1f, 0, 0.3f});
  auto* dot = eye->AddComponent<engine::DotRenderer>();
  dot->SetDiameter(0.1f);
  dot->SetColor({0, 0, 0, 1});
  engine::SceneObject::Create("Hidden")->AddComponent<engine::DotRenderer>()->SetColor({0, 0, 0, 0});
  Attach();
  tw.Step();
  ASSERT_EQ(device.effects.size(), 1u);
  const auto& v = device.effects[0].vertices;
  ASSERT_EQ(v.size(), 6u);
  const Vec3 e1 = v[1].position - v[0].position, e2 = v[2].position - v[0].position;
  EXPECT_NEAR(std::fabs(Vec3::Dot(Vec3::Cross(e1, e2).Normalized(), camera->transform()->forward())), 1.0f, 1e-4);
  EXPECT_NEAR(e1.Magnitude(), 0.2f, 1e-4);
  // On the line from the object to the camera, one radius nearer.
  const Vec3 centre = (v[0].position + v[2].position) * 0.5f;
  const Vec3 toCamera = (camera->transform()->position() - eye->transform()->position()).Normalized();
  EXPECT_NEAR((centre - (eye->transform()->position() + toCamera * 0.1f)).Magnitude(), 0.0f, 1e-4);
}

TEST_F(SceneDrawerTest, ParticlesAreQuadsFacingTheCamera) {
  auto* camera = MakeCamera({3, 4, -10});
  camera->transform()->LookAt({0, 0, 0});
  engine::SceneObject* o = engine::SceneObject::Create("Smoke");
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  ps->SetRateOverTime(0);
  ps->SetStartSpeed(0);
  ps->SetStartSize(0.6f);
  ps->SetStartColor({1, 1, 1, 0.5f});
  ps->Emit(3);
  Attach();
  tw.Step();
  ASSERT_EQ(device.effects.size(), 1u);
  const auto& v = device.effects[0].vertices;
  ASSERT_EQ(v.size(), 3u * 6u);
  const Vec3 forward = camera->transform()->forward();
  for (std::size_t q = 0; q < v.size(); q += 6) {
    const Vec3 e1 = v[q + 1].position - v[q].position, e2 = v[q + 2].position - v[q].position;
    const Vec3 n = Vec3::Cross(e1, e2).Normalized();
    EXPECT_NEAR(std::fabs(Vec3::Dot(n, forward)), 1.0f, 1e-4);
    EXPECT_NEAR(e1.Magnitude(), 0.6f, 1e-4);
    EXPECT_EQ(v[q].disc, 1.0f);
    EXPECT_EQ(v[q].color.a, 0.5f);
  }
}

TEST_F(SceneDrawerTest, LinesAreRibbonsWithTheirWidthCurve) {
  MakeCamera({0, 10, 0});
  tw->FindObject("Camera")->transform()->SetRotation(engine::Quat::Euler(90, 0, 0));
  engine::SceneObject* o = engine::SceneObject::Create("Line");
  auto* line = o->AddComponent<engine::LineRenderer>();
  line->SetPositions({{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
  line->SetWidthMultiplier(0.5f);
  line->SetWidthCurve(engine::AnimationCurve::Linear(0, 2, 1, 0.5f));
  line->SetColor({0, 1, 0, 1});
  Attach();
  tw.Step();
  ASSERT_EQ(device.effects.size(), 1u);
  const auto& v = device.effects[0].vertices;
  ASSERT_EQ(v.size(), 2u * 6u);  // two segments
  // The first segment's start edge is a-b, the last segment's end edge is d-c.
  EXPECT_NEAR((v[1].position - v[0].position).Magnitude(), 1.0f, 1e-4);     // 0.5 x 2
  EXPECT_NEAR((v[6 + 2].position - v[6 + 5].position).Magnitude(), 0.25f, 1e-4);  // 0.5 x 0.5
  EXPECT_EQ(v[0].color, (Color{0, 1, 0, 1}));

  line->SetLoop(true);
  tw.Step();
  EXPECT_EQ(device.effects.at(0).vertices.size(), 3u * 6u);
}

TEST_F(SceneDrawerTest, OpaqueDrawsOfOneMeshComeTogetherInTheOrderMeshesWereFirstMet) {
  MakeCamera({2.5f, 0, -20});  // far enough back to see the whole row
  // Colours number the renderers in the order they were made.
  const char* shapes[] = {"Sphere", "Box", "Sphere", "Capsule", "Box", "Sphere"};
  for (int i = 0; i < 6; ++i) MakeBox({static_cast<float>(i), 0, 0}, {static_cast<float>(i) / 10, 0, 0, 1}, shapes[i]);
  MakeBox({0, 1, 0}, {0.9f, 0, 0, 0.5f}, "Sphere");  // transparent: stays after the opaque ones
  Attach();
  tw.Step();
  const auto& d = device.meshes.at(0).draws;
  ASSERT_EQ(d.size(), 7u);
  const float expected[] = {0, 0.2f, 0.5f, 0.1f, 0.4f, 0.3f, 0.9f};
  for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i].color.r, expected[i]) << i;
  EXPECT_EQ(d[0].mesh->get(), d[2].mesh->get());
  EXPECT_EQ(d[3].mesh->get(), d[4].mesh->get());
  EXPECT_NE(d[2].mesh->get(), d[3].mesh->get());
  EXPECT_TRUE(d[6].transparent);
}

}  // namespace
