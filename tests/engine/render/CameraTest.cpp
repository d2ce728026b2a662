// Camera projection: hand-computed points, round trips between spaces, the
// viewport rectangle, rays through the screen and the main-camera lookup.
#include "engine/render/Camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Screen.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::Camera;
using engine::Quat;
using engine::Rect;
using engine::SceneObject;
using engine::Vec3;

// Checks each component on its own with an absolute tolerance. The expectations don't stop the
// test, so one bad case reports every component that is off, and `what` tells which case or
// direction it was.
void ExpectVec(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Screen size is static and outlives a test, so the fixture notes it on construction and puts it
// back on destruction. Tests can then call SetSize freely without affecting later ones.
struct CameraTest : ::testing::Test {
  CameraTest() : width_(engine::Screen::width()), height_(engine::Screen::height()) {}
  ~CameraTest() override { engine::Screen::SetSize(width_, height_); }

  // With the default arguments the camera sits at the origin and looks along +Z. Each call adds
  // another camera to the same world, and all of them share the name "Camera".
  Camera* MakeCamera(Vec3 position = {}, Quat rotation = {}) {
    SceneObject* o = SceneObject::Create("Camera");
    o->transform()->SetPosition(position);
    o->transform()->SetRotation(rotation);
    return o->AddComponent<Camera>();
  }

  testing_support::TestWorld tw;

 private:
  int width_, height_;
};

TEST_F(CameraTest, ProjectsHandComputedPoints) {
  struct Case {
    std::string name;
    int screenW, screenH;
    bool ortho;
    // Vertical field of view in degrees for a perspective row, half the visible height in world
    // units for an orthographic one.
    float fovOrSize;
    Vec3 world;
    Vec3 viewport;
  };
  // fov 90: at distance d the view is 2d high (and 2d x aspect wide).
  const std::vector<Case> cases = {
      {"on the axis", 500, 500, false, 90, {0, 0, 5}, {0.5f, 0.5f, 5}},
      {"right edge at distance 1", 500, 500, false, 90, {1, 0, 1}, {1, 0.5f, 1}},
      {"half way up at distance 2", 500, 500, false, 90, {0, 1, 2}, {0.5f, 0.75f, 2}},
      {"wide screen spreads x", 1000, 500, false, 90, {1, 0, 1}, {0.75f, 0.5f, 1}},
      {"fov 60 top edge", 500, 500, false, 60, {0, std::tan(30.0f * engine::kDeg2Rad) * 4, 4}, {0.5f, 1, 4}},
      {"orthographic ignores distance", 1000, 500, true, 5, {5, 0, 30}, {0.75f, 0.5f, 30}},
      {"orthographic top edge", 1000, 500, true, 5, {0, 5, 3}, {0.5f, 1, 3}},
  };
  for (const Case& c : cases) {
    // The size has to be set before projecting, because the aspect comes from it. In "wide screen
    // spreads x" the aspect is 2, so at distance 1 the view reaches 2 to each side and x = 1 lands
    // at 0.5 + 1 / 4 = 0.75.
    engine::Screen::SetSize(c.screenW, c.screenH);
    Camera* cam = MakeCamera();
    cam->SetOrthographic(c.ortho);
    if (c.ortho)
      cam->SetOrthographicSize(c.fovOrSize);
    else
      cam->SetFieldOfView(c.fovOrSize);
    ExpectVec(cam->WorldToViewportPoint(c.world), c.viewport, 1e-4f, c.name);
  }
}

TEST_F(CameraTest, WorldViewportAndScreenRoundTrips) {
  engine::Screen::SetSize(1280, 720);
  struct Rig {
    std::string name;
    bool ortho;
    Rect rect;
    Vec3 position;
    Vec3 euler;
  };
  const std::vector<Rig> rigs = {
      {"perspective full screen", false, {0, 0, 1, 1}, {1, 2, -10}, {20, -35, 5}},
      {"perspective in a corner", false, {0.1f, 0.6f, 0.3f, 0.4f}, {-3, 8, 2}, {60, 120, 0}},
      {"orthographic pillarboxed", true, {0.2f, 0, 0.6f, 1}, {0, 10, 0}, {90, 0, 0}},
  };
  const std::vector<Vec3> points = {{0, 0, 0}, {3, -1, 4}, {-2, 5, 7}, {10, 0, -6}};
  for (const Rig& r : rigs) {
    Camera* cam = MakeCamera(r.position, Quat::Euler(r.euler));
    cam->SetOrthographic(r.ortho);
    cam->SetRect(r.rect);
    // Viewport and screen points carry the depth in z, which is what makes them invertible: x and
    // y alone would only fix a ray. For the orthographic rig looking down from y = 10, the point
    // {-2, 5, 7} has depth 5.
    for (Vec3 p : points) {
      Vec3 v = cam->WorldToViewportPoint(p);
      ExpectVec(cam->ViewportToWorldPoint(v), p, 2e-3f, r.name + " via viewport");
      Vec3 s = cam->WorldToScreenPoint(p);
      ExpectVec(cam->ScreenToWorldPoint(s), p, 2e-3f, r.name + " via screen");
      // Viewport z is the distance along the camera's forward.
      EXPECT_NEAR(v.z, Vec3::Dot(p - r.position, cam->transform()->forward()), 1e-3f) << r.name;
    }
  }
}

TEST_F(CameraTest, ViewportRectMapsIntoItsPartOfTheScreen) {
  engine::Screen::SetSize(1000, 500);
  Camera* cam = MakeCamera();
  // The right half of a 1000x500 screen is 500x500 pixels, hence aspect 1. The axis then lands at
  // x = 500 + 0.5 * 500 = 750, and screen x = 625 goes back to (625 - 500) / 500 = 0.25.
  cam->SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_EQ(cam->pixelRect(), (Rect{500, 0, 500, 500}));
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  ExpectVec(cam->WorldToScreenPoint({0, 0, 3}), {750, 250, 3}, 1e-3f, "axis to the rect centre");
  ExpectVec(cam->ViewportToScreenPoint({0, 0, 1}), {500, 0, 1}, 1e-4f, "viewport origin");
  ExpectVec(cam->ViewportToScreenPoint({1, 1, 1}), {1000, 500, 1}, 1e-4f, "viewport far corner");
  ExpectVec(cam->ScreenToViewportPoint({625, 375, 2}), {0.25f, 0.75f, 2}, 1e-5f, "screen to viewport");

  // A rectangle hanging over the screen edge is clipped to the screen.
  cam->SetRect({0.75f, -0.5f, 0.5f, 1});
  // Unclipped, the rectangle would span x 750 to 1250 and y -250 to 250; the part on the screen is
  // 250x250.
  EXPECT_EQ(cam->pixelRect(), (Rect{750, 0, 250, 250}));
}

TEST_F(CameraTest, RayThroughTheCentreGoesAlongTheLookDirection) {
  engine::Screen::SetSize(800, 600);
  const Vec3 eye{1, 2, 3}, target{4, -2, 15};
  Camera* cam = MakeCamera(eye);
  cam->transform()->LookAt(target);
  cam->SetNearClipPlane(0.5f);
  // The offset is (3, -4, 12), of length 13, so the look direction is tilted on all three axes.
  const Vec3 look = (target - eye).Normalized();
  for (Rect rect : {Rect{0, 0, 1, 1}, Rect{0.5f, 0.25f, 0.5f, 0.5f}}) {
    cam->SetRect(rect);
    // The centre is taken from the pixel rectangle, not the screen: the second rectangle covers
    // 400x300 pixels from (400, 150), so its centre is (600, 300).
    Rect px = cam->pixelRect();
    engine::Ray ray = cam->ScreenPointToRay({px.x + px.width / 2, px.y + px.height / 2, 0});
    ExpectVec(ray.direction, look, 1e-4f, "direction");
    ExpectVec(ray.origin, eye + look * 0.5f, 1e-4f, "origin on the near plane");
  }
  // Off the centre the ray still passes through the points it projects from.
  cam->SetRect({0, 0, 1, 1});
  engine::Ray ray = cam->ScreenPointToRay({100, 500, 0});
  Vec3 far = cam->ScreenToWorldPoint({100, 500, 20});
  Vec3 toFar = far - ray.origin;
  // The cross product of two unit vectors is zero only when they are parallel, so this compares
  // directions without needing the distance between the points.
  ExpectVec(Vec3::Cross(ray.direction, toFar.Normalized()), {}, 1e-4f, "far point on the ray");
  EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
  engine::Screen::SetSize(800, 600);
  Camera* cam = MakeCamera({0, 10, 0}, Quat::Euler(90, 0, 0));  // looking down
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(3);
  // Opposite corners of the screen: the directions must agree, and only the origins may differ.
  engine::Ray a = cam->ScreenPointToRay({0, 0, 0});
  engine::Ray b = cam->ScreenPointToRay({800, 600, 0});
  ExpectVec(a.direction, {0, -1, 0}, 1e-5f, "down");
  ExpectVec(b.direction, {0, -1, 0}, 1e-5f, "down");
  // Corner to corner: 2 x 3 x aspect wide, 6 deep (screen up is world +Z when looking down).
  EXPECT_NEAR(b.origin.x - a.origin.x, 8.0f, 1e-4f);
  EXPECT_NEAR(b.origin.z - a.origin.z, 6.0f, 1e-4f);
}

// Zero near plane, far plane behind it, zero field of view and an empty rectangle, all at once.
// Apart from the fallback aspect of 1 and the order of the clip planes, results need only be free
// of NaN and infinity.
TEST_F(CameraTest, UnusableSettingsStillGiveFiniteAnswers) {
  engine::Screen::SetSize(800, 600);
  Camera* cam = MakeCamera();
  cam->SetNearClipPlane(0);
  cam->SetFarClipPlane(-5);
  cam->SetFieldOfView(0);
  cam->SetRect({0.3f, 0.3f, 0, 0});
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  EXPECT_GT(cam->farClipPlane(), cam->nearClipPlane());
  Vec3 v = cam->WorldToViewportPoint({1, 1, 5});
  Vec3 s = cam->WorldToScreenPoint({1, 1, 5});
  Vec3 back = cam->ScreenToViewportPoint({10, 10, 0});
  engine::Ray ray = cam->ScreenPointToRay({10, 10, 0});
  for (float f : {v.x, v.y, v.z, s.x, s.y, back.x, back.y, ray.origin.x, ray.direction.z})
    EXPECT_TRUE(std::isfinite(f));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  // Created before the tagged cameras, so it would win the lookup if the tag were ignored.
  Camera* untagged = MakeCamera();
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera();
  first->sceneObject()->SetTag("MainCamera");
  Camera* second = MakeCamera();
  second->sceneObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  // Switching off the object rules its camera out just as disabling the component did for `first`.
  second->sceneObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  untagged->sceneObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), untagged) << "the tag is read at lookup time";
  tw->Destroy(untagged->sceneObject());
  // Destroy is deferred, so a step is needed before the camera is gone. `second` is still
  // inactive, which leaves `first` as the only candidate once enabled again.
  tw.Step();
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), first);
}

}  // namespace
