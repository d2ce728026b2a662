// The 3D pass through OpenGL, checked the way a person looks at a picture: something
// is drawn, a box shows where it projects, lit faces differ, letterbox bars are black,
// particles and lines show where and as wide as they should.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "tests/engine/gl/GlScene.hpp"

namespace {

using engine::Vec3;
using gl_tests::Pixel;

struct SceneRenderTest : gl_tests::GlScene {
  // Screen pixel of a world point seen by `camera`.
  static std::pair<int, int> Project(const engine::Camera& camera, Vec3 world) {
    const Vec3 s = camera.WorldToScreenPoint(world);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }
};

TEST_F(SceneRenderTest, ARedBoxShowsRedWhereItProjectsOverTheBackground) {
  engine::Camera* camera = MakeCamera();
  MakeShape("Box", {1, 0.5f, 0}, {1, 0, 0, 1});
  Draw();
  const int blue = Count(gl_tests::IsBlue), red = Count(gl_tests::IsRed);
  EXPECT_GT(blue, 0);
  EXPECT_GT(red, 0);
  EXPECT_LT(red, kWidth * kHeight / 4);

  const auto [cx, cy] = Project(*camera, {1, 0.5f, 0});
  EXPECT_TRUE(gl_tests::IsRed(At(cx, cy))) << cx << "," << cy;
  // The box's projected corners bound the red: just outside them is background.
  const auto [x0, y0] = Project(*camera, {0.5f, 0, -0.5f});
  const auto [x1, y1] = Project(*camera, {1.5f, 1, -0.5f});
  EXPECT_EQ(Count(gl_tests::IsRed, x0 - 4, y0 - 4, x1 + 4, y1 + 4), red);
  EXPECT_TRUE(gl_tests::IsBlue(At(x0 - 5, cy)));
  EXPECT_TRUE(gl_tests::IsBlue(At(cx, y1 + 5)));
}

TEST_F(SceneRenderTest, FacesTurnedToTheLightAreBrighter) {
  MakeCamera({0, 0, -6});
  engine::SceneObject* sun = engine::SceneObject::Create("Sun");
  sun->transform()->SetRotation(engine::Quat::Euler(0, 90, 0));  // shining towards +x
  auto* light = sun->AddComponent<engine::Light>();
  light->SetAmbientColor({0.2f, 0.2f, 0.2f, 1});
  engine::MeshRenderer* box = MakeShape("Box", {0, 0, 0}, {1, 1, 1, 1}, true);
  box->transform()->SetRotation(engine::Quat::Euler(0, 45, 0));
  Draw();
  // Two faces show: the left one faces -x, against the light's travel, so it is lit.
  const Pixel left = At(kWidth / 2 - 15, kHeight / 2), right = At(kWidth / 2 + 15, kHeight / 2);
  EXPECT_GT(left[0], right[0] + 60) << int(left[0]) << " vs " << int(right[0]);
  EXPECT_GT(right[0], 20);  // the ambient still shows the shadowed face
  EXPECT_EQ(left[0], left[1]);  // a white light on a white box stays grey
}

TEST_F(SceneRenderTest, LetterboxBarsOutsideTheCameraRectAreBlack) {
  engine::Camera* camera = MakeCamera();
  camera->SetRect({0, 0.125f, 1, 0.75f});
  Draw();
  const int bar = kHeight / 8;  // 40 rows top and bottom
  EXPECT_EQ(Count(gl_tests::IsBlack, 0, 0, kWidth, bar), kWidth * bar);
  EXPECT_EQ(Count(gl_tests::IsBlack, 0, kHeight - bar, kWidth, kHeight), kWidth * bar);
  EXPECT_EQ(Count(gl_tests::IsBlue, 0, bar, kWidth, kHeight - bar), kWidth * (kHeight - 2 * bar));
}

TEST_F(SceneRenderTest, AFrameWithoutACameraIsBlackAfterOneThatClearedItAll) {
  engine::Camera* camera = MakeCamera();
  Draw();
  EXPECT_EQ(Count(gl_tests::IsBlue), kWidth * kHeight);
  camera->SetEnabled(false);
  Draw();
  EXPECT_EQ(Count(gl_tests::IsBlack), kWidth * kHeight);
}

TEST_F(SceneRenderTest, CamerasDrawInDepthOrderEachInItsRect) {
  engine::Camera* back = MakeCamera({0, 0, -10}, {0, 0, 1, 1});
  engine::Camera* inset = MakeCamera({0, 0, -10}, {0, 1, 0, 1});
  inset->SetRect({0.5f, 0.5f, 0.5f, 0.5f});
  inset->SetDepth(1);
  back->SetDepth(0);
  Draw();
  EXPECT_TRUE(gl_tests::IsGreen(At(kWidth * 3 / 4, kHeight * 3 / 4)));
  EXPECT_TRUE(gl_tests::IsBlue(At(kWidth / 4, kHeight / 4)));
  inset->SetDepth(-1);  // now drawn first, and covered by the full-screen one
  Draw();
  EXPECT_TRUE(gl_tests::IsBlue(At(kWidth * 3 / 4, kHeight * 3 / 4)));
}

TEST_F(SceneRenderTest, ParticlesAreRoundDotsWhereTheyAre) {
  engine::Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0, 1});
  auto* ps = engine::SceneObject::Create("Puff")->AddComponent<engine::ParticleSystem>();
  ps->SetRateOverTime(0);
  ps->SetStartSpeed(0);
  ps->SetStartSize(2);
  ps->SetStartColor({0, 1, 0, 1});
  ps->transform()->SetPosition({-1, 1, 0});
  ps->Emit(1);
  Draw();
  const auto [cx, cy] = Project(*camera, {-1, 1, 0});
  EXPECT_TRUE(gl_tests::IsGreen(At(cx, cy)));
  // Round: the quad's corners stay dark while its edge midpoints' inner side is lit.
  const auto [ex, ey] = Project(*camera, {0, 2, 0});
  EXPECT_TRUE(gl_tests::IsBlack(At(ex - 2, ey - 2)));
  EXPECT_GT(At(cx, (cy + ey) / 2)[1], 100);
}

TEST_F(SceneRenderTest, LinesAreAsWideAsTheirWidthCurve) {
  engine::Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0, 1});
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);  // 320 px over 10 units: 32 px a unit
  auto* line = engine::SceneObject::Create("Line")->AddComponent<engine::LineRenderer>();
  line->SetPositions({{-3, 0, 0}, {3, 0, 0}});
  line->SetWidthCurve(engine::AnimationCurve::Linear(0, 1, 1, 0.25f));
  line->SetColor({1, 0, 0, 1});
  Draw();
  auto thickness = [&](float worldX) {
    const int x = static_cast<int>(camera->WorldToScreenPoint({worldX, 0, 0}).x);
    return Count(gl_tests::IsRed, x, 0, x + 1, kHeight);
  };
  // At x = -2 the curve is at 1/6 (width 0.875 = 28 px), at x = 2 at 5/6 (0.375 = 12 px).
  EXPECT_NEAR(thickness(-2), 28, 2);
  EXPECT_NEAR(thickness(2), 12, 2);
  EXPECT_EQ(thickness(-3.5f), 0);
}

TEST_F(SceneRenderTest, MeshesThatComeAndGoAreDrawnAsTheyAreNow) {
  MakeCamera();
  engine::MeshRenderer* box = MakeShape("Box", {0, 0, 0}, {1, 0, 0, 1});
  Draw();
  ASSERT_GT(Count(gl_tests::IsRed), 0);
  tw->Destroy(box->sceneObject());
  tw.Step();
  MakeShape("Sphere", {0, 0, 0}, {0, 1, 0, 1});
  Draw();
  EXPECT_EQ(Count(gl_tests::IsRed), 0);
  EXPECT_GT(Count(gl_tests::IsGreen), 0);
}

TEST_F(SceneRenderTest, DrawsOfOneMeshShareACallYetShowTheirOwnPlaceColourAndBlend) {
  engine::Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0, 1});
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);  // 32 px a unit
  const Vec3 red{-3, 2, 0}, green{0, 2, 0}, big{2, 2, 0}, ball{0, -2, 0}, under{-3, -2, 0};
  MakeShape("Box", red, {1, 0, 0, 1});
  MakeShape("Sphere", ball, {0, 0, 1, 1});
  MakeShape("Box", green, {0, 1, 0, 1});
  MakeShape("Box", big, {1, 1, 1, 1})->transform()->SetLocalScale({1.5f, 0.5f, 1});
  MakeShape("Box", under, {1, 0, 0, 1});
  // Two half-transparent white boxes over the red one at the bottom, nearest last.
  MakeShape("Box", under + Vec3{0, 0, -2}, {1, 1, 1, 0.5f});
  MakeShape("Box", under + Vec3{0.25f, 0, -3}, {1, 1, 1, 0.5f});
  Draw();
  // Opaque boxes, the sphere, and the transparent boxes: three calls for seven draws.
  EXPECT_EQ(surface_->device().lastFrameDrawCalls(), 3u);

  auto at = [&](Vec3 p) {
    const auto [x, y] = Project(*camera, p);
    return At(x, y);
  };
  EXPECT_TRUE(gl_tests::IsRed(at(red)));
  EXPECT_TRUE(gl_tests::IsGreen(at(green)));
  EXPECT_TRUE(gl_tests::IsBlue(at(ball)));
  // The stretched box covers 1.5 units across and half a unit up and down.
  EXPECT_TRUE(gl_tests::IsWhitish(at(big + Vec3{0.65f, 0, 0})));
  EXPECT_TRUE(gl_tests::IsBlack(at(big + Vec3{0, 0.4f, 0})));
  EXPECT_TRUE(gl_tests::IsBlack(at(big + Vec3{0.85f, 0, 0})));
  // White at half over red twice: red stays full, green and blue reach three quarters.
  const Pixel mixed = at(under);
  EXPECT_GT(mixed[0], 245);
  EXPECT_NEAR(mixed[1], 191, 4);
  EXPECT_NEAR(mixed[2], 191, 4);
}

}  // namespace
