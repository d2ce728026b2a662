// Ray queries: nearest hit, rays from inside, distance limits, colliders that take no
// part, oriented and scaled shapes, and hits that outlive their collider.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "PhysicsTestObjects.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RayIntersect.hpp"
#include "engine/physics/ShapeMath.hpp"
#include "tests/support/TestWorld.hpp"

namespace physics_test {
namespace {

using engine::CapsuleCollider;
using engine::Physics;
using engine::QueryTriggers;
using engine::Quat;
using engine::RaycastHit;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using Dir = CapsuleCollider::Direction;

// The sine and cosine of 45 degrees, which are the x and z parts of the normal on a box face
// turned by 45 degrees about Y.
constexpr float kSqrtHalf = 0.70710678f;

// One row of the table. Rows are filled by position, so the order of these fields is part of every
// row. Fields left off the end keep their defaults, and a row that stops after the direction
// therefore expects an unlimited ray to hit nothing.
struct RayCase {
  const char* name;
  // Runs after the row's own world is up, so the objects it makes belong to that world.
  std::function<void()> build;
  Vec3 origin;
  Vec3 direction;
  float maxDistance = Physics::kInfinity;
  const char* expectHit = nullptr;  // object name, null for no hit
  float expectDistance = 0;
  // Left empty, the normal of the hit is not checked.
  std::optional<Vec3> expectNormal;
  int32_t layerMask = Physics::kAllLayers;
  QueryTriggers triggers = QueryTriggers::Collide;
};

// Compares each component on its own with an absolute tolerance of 1e-4. The checks don't stop the
// test, so one wrong vector reports all its wrong components, with `what` naming the vector.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

const Vec3 kForward{0, 0, 1};

// Each row builds its scene in a world of its own, casts one ray and compares the result. All
// distances in the table are measured from the ray's origin to the surface, not to the centre.
TEST(RaycastTest, TableOfCases) {
  const RayCase cases[] = {
      {"nearest of several, registered far first",
       [] {
         // The surfaces lie at 9, 6.5 and 3, in the reverse of the order they are added, so taking
         // the first collider that is hit would give the wrong answer.
         AddSphere(MakeObject("far", {0, 0, 10}), 1);
         AddCapsule(MakeObject("mid", {0, 0, 7}), 0.5f, 2, Dir::Y);
         AddBox(MakeObject("near", {0, 0, 4}), {2, 2, 2});
       },
       {}, kForward, Physics::kInfinity, "near", 3, Vec3{0, 0, -1}},
      {"equal distances keep the earlier-registered collider",
       [] {
         // Both spheres have their surface at 9. The box beside them spans x from 0.2 to 1.2, so
         // the ray at x = 0 misses it, yet its bounding sphere of radius 0.87 around x = 0.7 does
         // reach the ray.
         AddSphere(MakeObject("first", {0, 0, 10}), 1);
         AddSphere(MakeObject("second", {0, 0, 10}), 1);
         // Passed beside, though its bounding sphere is reached first.
         AddBox(MakeObject("beside", {0.7f, 0, 3}), {1, 1, 1});
       },
       {}, kForward, Physics::kInfinity, "first", 9, Vec3{0, 0, -1}},
      {"origin inside a collider skips it and sees the next",
       [] {
         // The shell of radius 2 holds the origin, so its far side at distance 2 must not be
         // reported. The target's surface is at 5 - 1 = 4.
         AddSphere(MakeObject("shell", {0, 0, 0}), 2);
         AddSphere(MakeObject("target", {0, 0, 5}), 1);
       },
       {}, kForward, Physics::kInfinity, "target", 4, Vec3{0, 0, -1}},
      {"origin inside a big trigger box still sees what is in it",
       [] {
         // The room reaches from -5 to 5 on each axis. Triggers take part by default, so it is
         // left out only because the ray starts inside it.
         AddBox(MakeObject("room", {0, 0, 0}), {10, 10, 10}, true);
         AddSphere(MakeObject("patient", {0, 0, 3}), 1);
       },
       {}, kForward, Physics::kInfinity, "patient", 2},
      {"origin inside the only collider hits nothing",
       [] { AddSphere(MakeObject("self", {0, 0, 0.5f}), 1); }, {}, kForward},
      {"origin on the surface counts as inside",
       [] { AddSphere(MakeObject("touching", {0, 0, 1}), 1); }, {}, kForward},
      {"beyond the maximum distance",
       [] { AddSphere(MakeObject("far", {0, 0, 10}), 1); }, {}, kForward, 8.9f},
      {"exactly at the maximum distance",
       [] { AddSphere(MakeObject("far", {0, 0, 10}), 1); }, {}, kForward, 9, "far", 9},
      {"unlimited distance",
       [] { AddSphere(MakeObject("distant", {0, 0, 100000}), 1); }, {}, kForward, Physics::kInfinity, "distant",
       99999},
      {"direction need not be normalised",
       [] { AddSphere(MakeObject("ball", {0, 0, 10}), 1); }, {}, {0, 0, 25}, Physics::kInfinity, "ball", 9},
      {"zero direction hits nothing",
       [] { AddSphere(MakeObject("ball", {0, 0, 10}), 1); }, {}, {0, 0, 0}},
      {"collider behind the origin",
       [] { AddSphere(MakeObject("behind", {0, 0, -5}), 1); }, {}, kForward},
      {"ray passing beside a box",
       [] { AddBox(MakeObject("aside", {2, 0, 5}), {1, 1, 1}); }, {}, kForward},
      {"disabled collider is skipped",
       [] {
         // Were it still seen, the disabled sphere would answer first, at distance 4.
         AddSphere(MakeObject("off", {0, 0, 5}), 1)->SetEnabled(false);
         AddSphere(MakeObject("on", {0, 0, 10}), 1);
       },
       {}, kForward, Physics::kInfinity, "on", 9},
      {"collider disabled and enabled again is seen",
       [] {
         // Guards against a collider that leaves the query when disabled and doesn't come back.
         auto* c = AddSphere(MakeObject("back", {0, 0, 5}), 1);
         c->SetEnabled(false);
         c->SetEnabled(true);
       },
       {}, kForward, Physics::kInfinity, "back", 4},
      {"inactive object is skipped",
       [] {
         // Here the object is switched off while the collider's own enabled flag stays as it was.
         AddSphere(MakeObject("hidden", {0, 0, 5}), 1)->sceneObject()->SetActive(false);
         AddSphere(MakeObject("shown", {0, 0, 10}), 1);
       },
       {}, kForward, Physics::kInfinity, "shown", 9},
      {"collider under an inactive parent is skipped",
       [] {
         // The child is not switched off itself, so its state has to be taken from its parent as
         // well.
         SceneObject* parent = MakeObject("parent", {0, 0, 0});
         AddSphere(MakeObject("child", {0, 0, 5}, parent), 1);
         parent->SetActive(false);
       },
       {}, kForward},
      {"rotated box: hit on the slanted face",
       [] {
         // Turned by 45 degrees, the box points an edge at the ray, at z = 5 - sqrt(2), about
         // 3.59. The face runs back from that edge one unit in z for each unit in x, so a ray at x
         // = 0.3 meets it at about 3.89.
         SceneObject* o = MakeObject("diamond", {0, 0, 5});
         o->transform()->SetRotation(Quat::Euler(0, 45, 0));
         AddBox(o, {2, 2, 2});
       },
       {0.3f, 0, 0}, kForward, Physics::kInfinity, "diamond", 5 - std::sqrt(2.0f) + 0.3f,
       Vec3{kSqrtHalf, 0, -kSqrtHalf}},
      {"box stretched by its object's scale",
       [] {
         // The half depth becomes 0.5 * 4 = 2, which puts the near face at 5 - 2 = 3.
         SceneObject* o = MakeObject("long", {0, 0, 5});
         o->transform()->SetLocalScale({1, 1, 4});
         AddBox(o, {1, 1, 1});
       },
       {}, kForward, Physics::kInfinity, "long", 3},
      {"box centre offset turns with the object",
       [] {
         // The quarter turn swings the local offset (0, 0, 2) to (2, 0, 0) in the world, so the
         // box sits at (0, 0, 6) with its near face at 5.5. An offset that didn't turn would leave
         // the box at x = -2, out of the ray's way.
         SceneObject* o = MakeObject("offset", {-2, 0, 6});
         o->transform()->SetRotation(Quat::Euler(0, 90, 0));
         AddBox(o, {1, 1, 1})->SetCenter({0, 0, 2});
       },
       {}, kForward, Physics::kInfinity, "offset", 5.5f},
      {"upright capsule: hit on its side",
       [] { AddCapsule(MakeObject("pill", {0, 0, 5}), 0.5f, 3, Dir::Y); },
       {0, 1, 0}, kForward, Physics::kInfinity, "pill", 4.5f, Vec3{0, 0, -1}},
      {"upright capsule: hit on its rounded top",
       [] { AddCapsule(MakeObject("pill", {0, 0, 5}), 1, 4, Dir::Y); },
       {0, 1.6f, 0}, kForward, Physics::kInfinity, "pill", 4.2f, Vec3{0, 0.6f, -0.8f}},
      {"capsule along Z: hit on its end cap",
       [] { AddCapsule(MakeObject("pill", {0, 0, 10}), 0.5f, 3, Dir::Z); },
       {}, kForward, Physics::kInfinity, "pill", 8.5f, Vec3{0, 0, -1}},
      {"capsule along X is passed above its end",
       [] { AddCapsule(MakeObject("pill", {2.2f, 0, 5}), 0.5f, 3, Dir::X); }, {}, kForward},
      {"capsule radius follows the larger cross scale",
       [] {
         // For an upright capsule the cross scales are x and z, here 2 and 1. The larger gives a
         // radius of 0.5 * 2 = 1 and a hit at 4, although the ray runs along the axis with the
         // smaller one.
         SceneObject* o = MakeObject("fat", {0, 0, 5});
         o->transform()->SetLocalScale({2, 1, 1});
         AddCapsule(o, 0.5f, 2, Dir::Y);
       },
       {}, kForward, Physics::kInfinity, "fat", 4},
      {"sphere radius follows the largest scale component",
       [] {
         // The sign of the scale is dropped: the radius is 0.5 * 3 = 1.5, so the hit is at 8.5.
         SceneObject* o = MakeObject("ball", {0, 0, 10});
         o->transform()->SetLocalScale({1, -3, 1});
         AddSphere(o, 0.5f);
       },
       {}, kForward, Physics::kInfinity, "ball", 8.5f},
      {"child collider placed by a rotated parent",
       [] {
         // The parent's turn carries the child's centre offset from +Z to +X, which brings the
         // sphere from x = -2 onto the ray at (0, 0, 10).
         SceneObject* parent = MakeObject("parent", {-2, 0, 10});
         parent->transform()->SetRotation(Quat::Euler(0, 90, 0));
         SceneObject* child = MakeObject("child", {}, parent);
         // Puts the child exactly on its parent, so that only the collider's centre offset is left
         // to be turned.
         child->transform()->SetLocalPosition({0, 0, 0});
         AddSphere(child, 0.5f)->SetCenter({0, 0, 2});
       },
       {}, kForward, Physics::kInfinity, "child", 9.5f},
      {"2D colliders are not seen by 3D rays",
       [] {
         // Both shapes cover the ray's path in x and y, so they are missed for being 2D and not
         // for where they are.
         AddBox2D(MakeObject("panel", {0, 0, 5}), {10, 10});
         AddCircle2D(MakeObject("disc", {0, 0, 7}), 5);
       },
       {}, kForward},
      {"triggers are hit by default",
       [] {
         // The trigger's surface at 4 lies before the solid one at 9, and no trigger setting is
         // passed in this row.
         AddSphere(MakeObject("trigger", {0, 0, 5}), 1, true);
         AddSphere(MakeObject("solid", {0, 0, 10}), 1);
       },
       {}, kForward, Physics::kInfinity, "trigger", 4},
      {"triggers are passed through when asked",
       [] {
         // The same scene as in the row before, with only the trigger setting changed, so the
         // answer moves on to the solid sphere at 9.
         AddSphere(MakeObject("trigger", {0, 0, 5}), 1, true);
         AddSphere(MakeObject("solid", {0, 0, 10}), 1);
       },
       {}, kForward, Physics::kInfinity, "solid", 9, std::nullopt, Physics::kAllLayers, QueryTriggers::Ignore},
      {"layer mask leaves out other layers",
       [] {
         // The mask 1 << 0 has only bit 0 set. The nearer sphere is on layer 3 and must be passed
         // through.
         AddSphere(MakeObject("layer3", {0, 0, 5}), 1)->sceneObject()->SetLayer(3);
         AddSphere(MakeObject("layer0", {0, 0, 10}), 1);
       },
       {}, kForward, Physics::kInfinity, "layer0", 9, std::nullopt, 1 << 0},
  };

  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row and gone at the end of the pass, so no row sees another's colliders.
    // It has to exist before `build` runs.
    testing_support::TestWorld world;
    c.build();
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, &hit, c.layerMask, c.triggers);
    // When the test fails here, the message names the object that was hit. The collider may still
    // be unset, hence the check before its name is read.
    if (!c.expectHit) {
      EXPECT_FALSE(found) << "hit " << (hit.collider ? hit.collider->sceneObject()->name() : "?");
      continue;
    }
    // These two stop the whole test, later rows included, because the lines below read through the
    // collider.
    ASSERT_TRUE(found);
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->sceneObject()->name(), c.expectHit);
    // The tolerance grows with the distance, since floats get coarser: 0.001 up to a distance of
    // 1, 0.009 at 9 and about 100 at 99999.
    EXPECT_NEAR(hit.distance, c.expectDistance, 1e-3f * std::max(1.0f, c.expectDistance));
    // The row with a zero direction expects no hit and has left the loop by now, so this doesn't
    // divide by zero.
    Vec3 unit = c.direction / c.direction.Magnitude();
    // Built from the reported distance, not the expected one, so this checks that point and
    // distance agree with each other. The direction {0, 0, 25} would give a point far off if the
    // distance were counted in lengths of the direction.
    ExpectNear(hit.point, c.origin + unit * hit.distance, "point");
    if (c.expectNormal) ExpectNear(hit.normal, *c.expectNormal, "normal");
  }
}

// Leaves out the hit argument. The second ray points away from the ball, so the answer depends on
// the ray even when no details are wanted.
TEST(RaycastTest, NullHitOnlyAnswersWhetherSomethingIsThere) {
  testing_support::TestWorld world;
  AddSphere(MakeObject("ball", {0, 0, 5}), 1);
  EXPECT_TRUE(Physics::Raycast({}, kForward, Physics::kInfinity));
  EXPECT_FALSE(Physics::Raycast({}, -kForward, Physics::kInfinity));
}

// Along the ray the surfaces lie at 5.5, 11.5 and 19. "around" holds the origin, and "beyond"
// starts at 59, past the limit of 50.
TEST(RaycastTest, AllHitsComeNearestFirstWithoutTheOneContainingTheOrigin) {
  testing_support::TestWorld world;
  AddSphere(MakeObject("far", {0, 0, 20}), 1);
  AddSphere(MakeObject("around", {0, 0, 0}), 3);
  AddBox(MakeObject("near", {0, 0, 6}), {1, 1, 1}, true);
  AddCapsule(MakeObject("mid", {0, 0, 12}), 0.5f, 2, Dir::Y);
  AddSphere(MakeObject("beyond", {0, 0, 60}), 1);

  std::vector<RaycastHit> hits{RaycastHit{}};  // stale content is replaced
  // The returned count and the size of the list must agree. Both stop the test on a mismatch,
  // since the entries are indexed next.
  ASSERT_EQ(Physics::RaycastAll({}, kForward, 50, hits), 3);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->sceneObject()->name(), "near");
  EXPECT_NEAR(hits[0].distance, 5.5f, 1e-4f);
  EXPECT_EQ(hits[1].collider->sceneObject()->name(), "mid");
  EXPECT_NEAR(hits[1].distance, 11.5f, 1e-4f);
  EXPECT_EQ(hits[2].collider->sceneObject()->name(), "far");

  // "near" is a trigger, so only "mid" and "far" remain.
  EXPECT_EQ(Physics::RaycastAll({}, kForward, 50, hits, Physics::kAllLayers, QueryTriggers::Ignore), 2);
}

// Three colliders stand in a row and are removed from the front, each in a different way: an
// object at the end of the frame, a component at once, and an object at once. After each removal
// the ray must reach the next one.
TEST(RaycastTest, DestroyedCollidersDropOutAndKeptHitsReadEmpty) {
  testing_support::TestWorld world;
  SceneObject* near = MakeObject("near", {0, 0, 5});
  AddSphere(near, 1);
  engine::BoxCollider* middle = AddBox(MakeObject("middle", {0, 0, 10}), {1, 1, 1});
  SceneObject* far = MakeObject("far", {0, 0, 15});
  AddSphere(far, 1);

  // Held across the destruction, to show what an old hit reads once its collider is gone.
  RaycastHit kept;
  ASSERT_TRUE(Physics::Raycast({}, kForward, Physics::kInfinity, &kept));
  world->Destroy(near);
  // Destruction waits for the end of the frame.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({}, kForward, Physics::kInfinity, &hit));
  EXPECT_EQ(hit.collider->sceneObject()->name(), "near");
  // Ends the frame, which carries out the destruction asked for above.
  world.Step();
  // The kept hit doesn't dangle: its collider tests false and its transform is null.
  EXPECT_FALSE(kept.collider);
  EXPECT_EQ(kept.transform(), nullptr);

  ASSERT_TRUE(Physics::Raycast({}, kForward, Physics::kInfinity, &hit));
  EXPECT_EQ(hit.collider->sceneObject()->name(), "middle");
  // The object "middle" lives on without a collider, and the ray must already pass it with no
  // frame in between.
  world->DestroyImmediate(middle);  // the component alone, at once
  ASSERT_TRUE(Physics::Raycast({}, kForward, Physics::kInfinity, &hit));
  EXPECT_EQ(hit.collider->sceneObject()->name(), "far");
  EXPECT_EQ(hit.transform(), far->transform());

  // Asked twice, right after the removal and again after a frame, because a frame may tidy up what
  // the removal left behind.
  world->DestroyImmediate(far);
  EXPECT_FALSE(Physics::Raycast({}, kForward, Physics::kInfinity, &hit));
  world.Step();
  EXPECT_FALSE(Physics::Raycast({}, kForward, Physics::kInfinity, &hit));
}

// No frame is stepped anywhere in this test, so each query has to notice the move by itself,
// although an earlier query has already seen the ball elsewhere.
TEST(RaycastTest, ShapesFollowTheirObjectBetweenQueries) {
  testing_support::TestWorld world;
  SceneObject* ball = MakeObject("ball", {0, 0, 5});
  AddSphere(ball, 1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({}, kForward, Physics::kInfinity, &hit));
  EXPECT_NEAR(hit.distance, 4, 1e-4f);
  // Moved within the same frame, as an Update would: the next query sees the new place.
  ball->transform()->SetPosition({0, 0, 8});
  ASSERT_TRUE(Physics::Raycast({}, kForward, Physics::kInfinity, &hit));
  EXPECT_NEAR(hit.distance, 7, 1e-4f);
  // The ball of radius 1 is now 3 units to the side, which leaves 2 units between it and the ray.
  ball->transform()->SetPosition({3, 0, 8});
  EXPECT_FALSE(Physics::Raycast({}, kForward, Physics::kInfinity, &hit));
}

// The nearest hit among `candidates`, each shape tested exactly, in their order: the
// first of equally near ones wins. `ties` counts hits as near as the best so far when
// they came; `tiedAtBest` tells whether another was as near as the winner.
struct BruteForceHit {
  // `ties` only grows, while `tiedAtBest` is cleared when a nearer hit takes over. Distances 5, 5,
  // 3 end with one tie and `tiedAtBest` false; 5, 3, 3 end with one tie and `tiedAtBest` true.
  engine::Collider* collider = nullptr;
  engine::RayShapeHit hit;
  int ties = 0;
  bool tiedAtBest = false;
};
// `unit` must have length 1, so that the distances can be compared with `limit` and with those of
// the real query. A null collider in the result means no hit.
BruteForceHit NearestByBruteForce(const std::vector<engine::Collider*>& candidates, Vec3 origin, Vec3 unit,
                                  float limit, int32_t mask, QueryTriggers triggers) {
  BruteForceHit best;
  for (engine::Collider* c : candidates) {
    if (triggers == QueryTriggers::Ignore && c->isTrigger()) continue;
    // Shifts the bit of the collider's layer down to bit 0. With the mask for layers 1 and 2,
    // which is 6, layer 2 gives 6 >> 2 = 1 and passes, while layer 0 gives an even number and is
    // left out. A mask of 0 lets nothing through.
    if (mask != Physics::kAllLayers && !((mask >> c->sceneObject()->layer()) & 1)) continue;
    engine::RayShapeHit h;
    if (!engine::IntersectRay(c->WorldShape(), origin, unit, limit, &h)) continue;
    // Compares exactly on purpose: equal shapes in equal places give the same distance to the last
    // bit.
    if (best.collider && h.distance == best.hit.distance) {
      ++best.ties;
      best.tiedAtBest = true;
    }
    // An equally near hit stops here too, so the earlier candidate keeps its place.
    if (best.collider && !(h.distance < best.hit.distance)) continue;
    // Reached only by a strictly nearer hit, which makes ties with the old best meaningless.
    if (best.collider) best.tiedAtBest = false;
    best.collider = c;
    best.hit = h;
  }
  return best;
}

// Colliders place a zero centre at the kept world position when the walk up the
// parents would give exactly that; it must agree with the walk to the bit, signed
// zeros, negative and zero scales and all.
TEST(PlacedCenter, SameBitsAsTheWalkUpTheParents) {
  testing_support::TestWorld tw;
  // The fixed seed gives the same scene on every run, so a failing object number can be looked up
  // again.
  std::mt19937 random(3);
  // Few values, so that zeros of both signs, ones and negative numbers often meet in the same
  // transform.
  const float picks[] = {0.0f, -0.0f, 1.0f, -2.5f, 0.3f, 7.0f};
  auto pick = [&] { return picks[random() % 6]; };
  auto anyVec = [&] { return Vec3{pick(), pick(), pick()}; };
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 300; ++i) {
    // Parents are drawn from the objects made earlier, so a chain can't loop. The first object has
    // none to draw from.
    SceneObject* parent = i > 0 && random() % 2 ? objects[random() % objects.size()] : nullptr;
    SceneObject* o = MakeObject("O" + std::to_string(i), anyVec(), parent);
    o->transform()->SetLocalPosition(anyVec());
    // Two in three objects are turned. The picked values become angles such as -100, 12 or 280
    // degrees.
    if (random() % 3) o->transform()->SetLocalRotation(Quat::Euler(pick() * 40, pick() * 40, pick() * 40));
    // Two in three keep the unit scale. The rest may get a zero or a negative scale on any axis.
    o->transform()->SetLocalScale(random() % 3 ? Vec3{1, 1, 1} : anyVec());
    objects.push_back(o);
    // A centre with -0 in x compares equal to the zero centre but differs in its bits, so it needs
    // a try of its own next to a plain zero and a random one.
    for (Vec3 center : {Vec3{0, 0, 0}, Vec3{-0.0f, 0, 0}, anyVec()}) {
      const engine::Transform& t = *o->transform();
      const Vec3 walked = t.TransformPoint(center);
      const Vec3 placed = engine::PlacedCenter(t, center);
      // Compares bytes because == would accept 0 for -0.
      ASSERT_EQ(std::memcmp(&walked, &placed, sizeof(Vec3)), 0) << "object " << i;
    }
  }
}

// The query skips colliders by their kept bounding spheres, reuses placed shapes while
// nothing moves and tests the rest nearest bound first; none of it may change an
// answer. Random scenes of scaled, turned and nested shapes (some exact copies of
// another, so distances tie), moved, reparented, switched off and on between the rays,
// on several layers, some triggers, against every registered collider tested exactly
// in registration order.
TEST(RaycastAgainstBruteForce, SameNearestHitOnRandomScenes) {
  testing_support::TestWorld tw;
  std::mt19937 random(11);
  auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto randomVec = [&](float range) { return Vec3{uniform(-range, range), uniform(-range, range), uniform(-range, range)}; };
  std::vector<SceneObject*> objects;
  // In the order the physics system holds them: switching one on again puts it last.
  std::vector<engine::Collider*> registered;
  // How each object got its collider, so a copy can get the same one.
  std::vector<std::function<void(SceneObject*)>> addCollider;
  for (int i = 0; i < 60; ++i) {
    SceneObject* parent = i > 0 && random() % 3 == 0 ? objects[random() % objects.size()] : nullptr;
    // Now and then an exact copy of an earlier root object: equal shapes tie on distance.
    const std::size_t original = i > 0 ? random() % objects.size() : 0;
    // Only root objects are copied. Their local transform is also their place in the world, so the
    // same local values on another root give a shape in exactly the same place.
    const bool copy = i > 0 && random() % 3 == 0 && !objects[original]->parent();
    SceneObject* o = MakeObject("O" + std::to_string(i), randomVec(20), copy ? nullptr : parent);
    o->SetLayer(static_cast<int32_t>(random() % 3));
    if (copy) {
      const engine::Transform* from = objects[original]->transform();
      o->transform()->SetLocalPosition(from->localPosition());
      o->transform()->SetLocalRotation(from->localRotation());
      o->transform()->SetLocalScale(from->localScale());
      // The stored function carries the sizes and the trigger flag, so the copy gets an identical
      // collider. Its layer was drawn separately and may differ.
      addCollider.push_back(addCollider[original]);
    } else {
      o->transform()->SetLocalRotation(Quat::Euler(uniform(0, 360), uniform(0, 360), uniform(0, 360)));
      o->transform()->SetLocalScale({uniform(0.3f, 2), uniform(0.3f, 2), uniform(0.3f, 2)});
      const bool trigger = random() % 4 == 0;
      // Drawn before the shape is chosen and captured by value, since the functions below are
      // called again for later copies, when these locals are gone.
      const float a = uniform(0.2f, 2), b = uniform(0.2f, 3), c = uniform(0.5f, 4);
      switch (random() % 3) {
        case 0: addCollider.push_back([=](SceneObject* to) { AddSphere(to, a, trigger); }); break;
        case 1: addCollider.push_back([=](SceneObject* to) { AddBox(to, {a, b, c}, trigger); }); break;
        case 2: addCollider.push_back([=](SceneObject* to) { AddCapsule(to, a * 0.5f, c, Dir::Z, trigger); }); break;
      }
    }
    addCollider.back()(o);
    registered.push_back(o->GetComponent<engine::Collider>());
    objects.push_back(o);
  }
  // The last mask is 0, for which both sides have to report no hit.
  const int32_t masks[] = {Physics::kAllLayers, 1 << 0, (1 << 1) | (1 << 2), 0};
  int hits = 0, ties = 0;
  engine::Collider* off = nullptr;
  for (int ray = 0; ray < 4000; ++ray) {
    SceneObject* changed = objects[random() % objects.size()];
    // In each run of 40 rays the scene changes only before rays 0, 10, 20, 30 and 35. The rays in
    // between see a scene at rest, which is when placed shapes can be reused.
    switch (ray % 40) {
      case 0: changed->transform()->SetLocalPosition(randomVec(20)); break;
      case 10: changed->transform()->SetParent(random() % 2 ? objects[random() % objects.size()]->transform() : nullptr); break;
      case 20: changed->transform()->SetLocalScale({uniform(0.3f, 2), uniform(0.3f, 2), uniform(0.3f, 2)}); break;
      case 30:
        // Remembered until step 35 of the same run, so five rays go by without this collider and
        // no two are off at once.
        off = changed->GetComponent<engine::Collider>();
        off->SetEnabled(false);
        std::erase(registered, off);
        break;
      case 35:
        off->SetEnabled(true);
        // Added at the end and not at its old place, because the order decides which of two
        // equally near colliders wins.
        registered.push_back(off);
        break;
    }
    const Vec3 origin = randomVec(30);
    // Half the rays aim at an object, so many hit.
    Vec3 direction = ray % 2 ? objects[random() % objects.size()]->transform()->position() - origin : randomVec(1);
    // Skips directions shorter than 0.01, which have no dependable unit vector. The change above
    // has already been made by then, so skipping a ray never loses one.
    if (direction.SqrMagnitude() < 1e-4f) continue;
    // The odd rays, which aim at an object, get a limit from 1 to 40, so some of them end before
    // they reach it.
    const float limit = ray % 2 == 0 ? Physics::kInfinity : uniform(1, 40);
    // Every second aimed ray looks at all layers, so that the masks don't keep too many rays from
    // hitting.
    const int32_t mask = masks[ray % 4 == 3 ? 0 : random() % 4];
    const QueryTriggers triggers = ray % 3 == 0 ? QueryTriggers::Ignore : QueryTriggers::Collide;
    const Vec3 unit = direction.Normalized();
    const BruteForceHit best = NearestByBruteForce(registered, origin, unit, limit, mask, triggers);
    ties += best.ties;
    engine::Collider* expected = best.collider;
    const engine::RayShapeHit& expectedHit = best.hit;
    RaycastHit hit;
    // Gets the direction at its random length, while the exact test above got the unit vector, so
    // the query has to normalise it in the same way.
    const bool found = Physics::Raycast(origin, direction, limit, &hit, mask, triggers);
    ASSERT_EQ(found, expected != nullptr) << "ray " << ray;
    if (!found) continue;
    ++hits;
    // Compares the collider itself even when distances tie, which works because `registered`
    // follows the order of the physics system.
    ASSERT_EQ(hit.collider.get(), expected) << "ray " << ray;
    // No tolerance: skipping and reordering the candidates must not change a single bit of the
    // result.
    ASSERT_EQ(hit.distance, expectedHit.distance) << "ray " << ray;
    ASSERT_EQ(hit.normal, expectedHit.normal) << "ray " << ray;
  }
  // The scene is dense enough for the comparison to mean something.
  EXPECT_GT(hits, 100);
  // Without enough ties the rule about the earlier collider would go untested.
  EXPECT_GT(ties, 10);
}

// The ray grid and the moved-transform reports behind it, against every collider that
// takes part tested exactly: objects moved through their parents (far, and by small
// steps that mostly stay in their cells), turned, rescaled, reparented, switched off
// and on (the collider or a parent object), their shapes edited, destroyed at once or
// at the end of a frame, new ones made; tiny shapes, shapes spanning many cells, far
// ones; rays from inside and far outside the scene, along the axes, finite and
// infinite, with layer masks and triggers. Frames run now and then, so the physics
// step closes the gaps in its list between rays.
TEST(RaycastAgainstBruteForce, SameNearestHitWhileObjectsMoveComeAndGo) {
  testing_support::TestWorld tw;
  std::mt19937 random(23);
  auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto randomVec = [&](float range) { return Vec3{uniform(-range, range), uniform(-range, range), uniform(-range, range)}; };
  // References that read null once their object is destroyed. Entries are never removed, so the
  // list keeps the order in which the objects were made.
  std::vector<engine::Ref<SceneObject>> objects;
  std::vector<engine::Collider*> live;
  int made = 0;
  // Gives up after eight draws that all met destroyed objects and returns null, which every caller
  // has to check. The list must not be empty.
  auto pick = [&]() -> SceneObject* {
    for (int tries = 0; tries < 8; ++tries)
      if (SceneObject* o = objects[random() % objects.size()].get()) return o;
    return nullptr;
  };
  auto make = [&] {
    SceneObject* parent = !objects.empty() && random() % 3 == 0 ? pick() : nullptr;
    // One in eight is large, a quarter of the others are tiny, and the rest are of middling size.
    const float size = random() % 8 == 0 ? uniform(8, 40) : random() % 4 == 0 ? uniform(0.02f, 0.2f) : uniform(0.3f, 3);
    // One in ten is placed up to 3000 units away on each axis.
    const Vec3 at = random() % 10 == 0 ? randomVec(3000) : randomVec(20);
    SceneObject* o = MakeObject("N" + std::to_string(made++), at, parent);
    o->SetLayer(static_cast<int32_t>(random() % 3));
    o->transform()->SetLocalRotation(Quat::Euler(uniform(0, 360), uniform(0, 360), uniform(0, 360)));
    o->transform()->SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)});
    const bool trigger = random() % 4 == 0;
    switch (random() % 3) {
      case 0: AddSphere(o, size * 0.5f, trigger); break;
      // The first side is the longest, and the other two are a fifth of it or more.
      case 1: AddBox(o, {size, uniform(0.2f, 1) * size, uniform(0.2f, 1) * size}, trigger); break;
      case 2: AddCapsule(o, size * 0.25f, size, Dir::Y, trigger); break;
    }
    objects.push_back(engine::Ref<SceneObject>(o));
  };
  for (int i = 0; i < 120; ++i) make();

  const int32_t masks[] = {Physics::kAllLayers, 1 << 0, (1 << 1) | (1 << 2)};
  // Axis directions and flat diagonals have components that are exactly zero, which the random
  // directions practically never have.
  const Vec3 axes[] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 1, 0}, {0, -1, 1}};
  int hits = 0, far = 0;
  for (int ray = 0; ray < 6000; ++ray) {
    SceneObject* changed = pick();
    if (changed) {
      engine::Transform* t = changed->transform();
      // Draws 11, 12 and 13 change nothing, so about one ray in five meets the scene as the last
      // one left it.
      switch (random() % 14) {
        case 0: t->SetLocalPosition(t->localPosition() + randomVec(3)); break;
        case 1: t->SetLocalRotation(Quat::Euler(uniform(0, 360), uniform(0, 360), uniform(0, 360))); break;
        case 2: t->SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)}); break;
        case 3: {
          SceneObject* to = random() % 2 ? pick() : nullptr;
          if (to != changed) t->SetParent(to ? to->transform() : nullptr, random() % 2 == 0);
          break;
        }
        // Toggles the object's own flag, which also takes any children out of the query or back
        // into it.
        case 4: changed->SetActive(!changed->activeSelf()); break;
        case 5: {
          auto* c = changed->GetComponent<engine::Collider>();
          c->SetEnabled(!c->enabled());
          break;
        }
        case 6:
          // An object has a single collider, so at most one of these two applies, and a capsule is
          // left as it is.
          if (auto* sphere = changed->GetComponent<engine::SphereCollider>()) sphere->SetRadius(uniform(0.05f, 4));
          if (auto* box = changed->GetComponent<engine::BoxCollider>()) box->SetCenter(randomVec(1));
          break;
        case 7:
          if (random() % 2)
            tw->DestroyImmediate(changed);
          else
            tw->Destroy(changed);
          // Makes a new object for each one destroyed here, so the scene doesn't run empty over
          // the 6000 rays.
          make();
          break;
        case 8: tw.Step(); break;
        case 9: changed->SetLayer(static_cast<int32_t>(random() % 3)); break;
        // Small steps, as walkers make: most stay in their cells, some cross an edge.
        case 10: t->SetLocalPosition(t->localPosition() + randomVec(0.05f)); break;
        default: break;  // most rays see no change
      }
    }
    Vec3 origin = random() % 3 == 0 ? randomVec(200) : randomVec(40);
    // One ray in four starts at an object's position, often inside its collider, which the query
    // then has to leave out.
    if (SceneObject* from = random() % 4 == 0 ? pick() : nullptr) origin = from->transform()->position();
    Vec3 direction = randomVec(1);
    // Of every five rays one runs along an entry of `axes`, three aim at an object and one keeps
    // its random direction.
    if (ray % 5 == 1) direction = axes[random() % 5];
    if (ray % 5 >= 2)
      if (SceneObject* at = pick()) direction = at->transform()->position() - origin;
    // Also catches a ray that starts at the very object it aims at, where the difference is zero.
    if (direction.SqrMagnitude() < 1e-4f) continue;
    const float limit = ray % 3 == 0 ? Physics::kInfinity : uniform(0.5f, 150);
    const int32_t mask = masks[random() % 3];
    const QueryTriggers triggers = ray % 2 ? QueryTriggers::Ignore : QueryTriggers::Collide;
    const Vec3 unit = direction.Normalized();

    // Every collider that takes part, in the order of the objects.
    live.clear();
    // Collected afresh for each ray, which follows every kind of change without bookkeeping. The
    // order is that of creation, which can differ from the order the physics system holds after
    // colliders are switched off and on.
    for (const engine::Ref<SceneObject>& ref : objects) {
      SceneObject* o = ref.get();
      auto* c = o ? o->GetComponent<engine::Collider>() : nullptr;
      if (c && !c->IsDestroyed() && c->isActiveAndEnabled()) live.push_back(c);
    }
    const BruteForceHit best = NearestByBruteForce(live, origin, unit, limit, mask, triggers);
    const engine::Collider* expected = best.collider;
    const engine::RayShapeHit& expectedHit = best.hit;
    const bool tie = best.tiedAtBest;
    RaycastHit hit;
    const bool found = Physics::Raycast(origin, direction, limit, &hit, mask, triggers);
    ASSERT_EQ(found, expected != nullptr) << "ray " << ray;
    if (!found) continue;
    ++hits;
    // Counts the hits that needed a long walk through the grid.
    if (hit.distance > 60) ++far;
    // The two orders may pick different colliders among equally near ones, so which collider it is
    // counts only when the winner stands alone. The distance must match either way.
    if (!tie) {
      ASSERT_EQ(hit.collider.get(), expected) << "ray " << ray;
    }
    ASSERT_EQ(hit.distance, expectedHit.distance) << "ray " << ray;
    ASSERT_EQ(hit.normal, expectedHit.normal) << "ray " << ray;
  }
  // Enough hits, some of them far along the ray, for the comparison to mean something.
  EXPECT_GT(hits, 600);
  EXPECT_GT(far, 20);
}

}  // namespace
}  // namespace physics_test
