// Trigger contacts in the 2D plane: OnTriggerEnter2D once per overlap start, only
// between 2D colliders, with depth ignored and the rotation about Z applied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestObjects.hpp"
#include "engine/core/World.hpp"
#include "tests/support/TestWorld.hpp"

namespace physics_test {
namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using Names = std::vector<std::string>;

// The zone spans x from -1 to 1, so the coin of radius 0.5 overlaps it while its centre is between
// -1.5 and 1.5, both ends included.
TEST(TriggerContact2DTest, CircleSlidingThroughABoxFiresOncePerPassWhateverTheDepth) {
  testing_support::TestWorld w;
  SceneObject* zone = MakeObject("Zone", {0, 0, 0});
  AddBox2D(zone, {2, 2}, true);
  auto* zoneLog = zone->AddComponent<TriggerLog>();
  // Far behind the zone in depth: 2D contacts only look at x and y.
  SceneObject* coin = MakeObject("Coin", {-4, 0, 30});
  AddCircle2D(coin, 0.5f);
  auto* coinLog = coin->AddComponent<TriggerLog>();

  // Runs a frame after each small move, so that every position on the way is looked at.
  auto slide = [&](int frames, float step) {
    for (int i = 0; i < frames; ++i) {
      coin->transform()->SetPosition(coin->transform()->position() + Vec3{step, 0, 0});
      w.Step();
    }
  };
  slide(9, 0.25f);  // front edge at x = -1.25
  EXPECT_TRUE(zoneLog->entered2D.empty());
  // The centre is at -1.5 and the front edge exactly at -1. Quarters are exact in floats, so this
  // is a true touch, and touching already counts.
  slide(1, 0.25f);  // touching the zone's edge
  EXPECT_EQ(zoneLog->entered2D, Names{"Coin"});
  EXPECT_EQ(coinLog->entered2D, Names{"Zone"});
  // Ends at x = 3.5 and adds no entry, since an overlap that goes on is not reported again.
  slide(20, 0.25f);  // out the other side
  EXPECT_EQ(zoneLog->entered2D.size(), 1u);
  // Overlap starts anew at x = 1.5 and lasts to the final position at -1.5, so the way back adds
  // one entry.
  slide(20, -0.25f);  // and back through
  EXPECT_EQ(zoneLog->entered2D.size(), 2u);
  EXPECT_EQ(coinLog->entered2D.size(), 2u);
  // The logs for the 3D hook stay empty throughout.
  EXPECT_TRUE(zoneLog->entered.empty());
  EXPECT_TRUE(coinLog->entered.empty());
}

// Both are triggers of radius 1 in the same place, so only their kind keeps them apart.
TEST(TriggerContact2DTest, TwoDAndThreeDCollidersNeverMeet) {
  testing_support::TestWorld w;
  SceneObject* flat = MakeObject("Flat", {0, 0, 0});
  AddCircle2D(flat, 1, true);
  auto* flatLog = flat->AddComponent<TriggerLog>();
  SceneObject* solid = MakeObject("Solid", {0, 0, 0});
  AddSphere(solid, 1, true);
  auto* solidLog = solid->AddComponent<TriggerLog>();
  w.Step(2);
  EXPECT_TRUE(flatLog->entered2D.empty());
  EXPECT_TRUE(flatLog->entered.empty());
  EXPECT_TRUE(solidLog->entered.empty());
  EXPECT_TRUE(solidLog->entered2D.empty());
}

// The bar reaches 2 units along its length and 0.1 across. Turned by 45 degrees it covers (1.3,
// 1.3), which is 1.84 from the origin. Stretched along z it still ends at x = 2, short of the
// dot's edge at 2.3.
TEST(TriggerContact2DTest, BoxTurnsWithTheRotationAboutZAndScalesInThePlane) {
  struct Case {
    const char* name;
    Vec3 eulerOfBar;
    Vec3 scaleOfBar;
    Vec2 dotAt;
    bool expectContact;
  };
  // A 4 x 0.2 bar at the origin and a dot of radius 0.2.
  const Case cases[] = {
      {"unturned bar reaches along x", {0, 0, 0}, {1, 1, 1}, {1.9f, 0}, true},
      {"unturned bar does not reach along y", {0, 0, 0}, {1, 1, 1}, {0, 1.9f}, false},
      {"bar turned 90 degrees reaches along y", {0, 0, 90}, {1, 1, 1}, {0, 1.9f}, true},
      {"bar turned 90 degrees leaves x", {0, 0, 90}, {1, 1, 1}, {1.9f, 0}, false},
      {"bar turned 45 degrees reaches the diagonal", {0, 0, 45}, {1, 1, 1}, {1.3f, 1.3f}, true},
      {"bar stretched along x", {0, 0, 0}, {2, 1, 1}, {3.9f, 0}, true},
      {"bar stretched along z stays as it was", {0, 0, 0}, {1, 1, 5}, {2.5f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestWorld w;
    SceneObject* bar = MakeObject("Bar", {0, 0, 0});
    bar->transform()->SetRotation(Quat::Euler(c.eulerOfBar));
    bar->transform()->SetLocalScale(c.scaleOfBar);
    AddBox2D(bar, {4, 0.2f}, true);
    auto* barLog = bar->AddComponent<TriggerLog>();
    AddCircle2D(MakeObject("Dot", {c.dotAt.x, c.dotAt.y, 0}), 0.2f);
    w.Step();
    EXPECT_EQ(barLog->entered2D.size(), c.expectContact ? 1u : 0u);
  }
}

// One pair is parted and joined again in two ways, by the enabled flag and by the radius, and each
// return has to count as a new overlap.
TEST(TriggerContact2DTest, OffsetsScaledCirclesAndReEnabling) {
  testing_support::TestWorld w;
  SceneObject* pad = MakeObject("Pad", {0, 0, 0});
  pad->transform()->SetLocalScale({3, 1, 1});
  auto* padCircle = AddCircle2D(pad, 0.5f, true);  // radius 1.5 after scaling
  auto* padLog = pad->AddComponent<TriggerLog>();
  SceneObject* token = MakeObject("Token", {0, 5, 0});
  auto* tokenBox = AddBox2D(token, {1, 1});
  // The circle reaches y = 1.5 and the box starts at 5 - 3.2 - 0.5 = 1.3, so they meet only
  // through the offset and the scale.
  tokenBox->SetOffset({0, -3.2f});  // box spans y 1.3 .. 2.3
  w.Step();
  EXPECT_EQ(padLog->entered2D, Names{"Token"});

  tokenBox->SetEnabled(false);
  // This frame is needed: the overlap has to be seen to end before enabling the box can start a
  // new one.
  w.Step();
  tokenBox->SetEnabled(true);
  w.Step();
  EXPECT_EQ(padLog->entered2D.size(), 2u);

  // The circle now ends at 0.4 * 3 = 1.2, just below the box at 1.3.
  padCircle->SetRadius(0.4f);  // radius 1.2: out of reach
  w.Step();
  padCircle->SetRadius(0.5f);
  w.Step();
  EXPECT_EQ(padLog->entered2D.size(), 3u);
}

TEST(TriggerContact2DTest, HookThatDestroysTheOtherObjectAtOnce) {
  testing_support::TestWorld w;
  SceneObject* sink = MakeObject("Sink", {0, 0, 0});
  AddBox2D(sink, {2, 2}, true);
  auto* sinkLog = sink->AddComponent<TriggerLog>();
  // Destroys the other object from inside the hook, while the contact between the two is still
  // being reported.
  sinkLog->onEnter2D = [&](engine::Collider2D& other) { w->DestroyImmediate(other.sceneObject()); };
  SceneObject* drop = MakeObject("Drop", {0, 0, 0});
  AddCircle2D(drop, 0.5f);
  // Kept outside the drop, which is gone before its turn would come.
  int dropCalls = 0;
  drop->AddComponent<TriggerLog>()->onEnter2D = [&](engine::Collider2D&) { ++dropCalls; };
  // Further frames show that the destroyed object is not reported again.
  w.Step(3);
  EXPECT_EQ(sinkLog->entered2D, Names{"Drop"});
  EXPECT_EQ(dropCalls, 0);
  EXPECT_EQ(w->FindObject("Drop"), nullptr);
}

}  // namespace
}  // namespace physics_test
