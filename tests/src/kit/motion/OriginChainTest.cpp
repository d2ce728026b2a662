// The origin chain's shortcuts both ways against the transform's own walk, to the bit,
// through chains of several levels, while levels move, turn, scale and come back.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "src/kit/motion/OriginChain.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::Vec3;

// Each component a zero of either sign or a value of either sign, in every combination:
// every case the way back can tell apart (its rotation can leave a zero of either sign,
// depending on the other components), with tiny and huge values among them.
std::vector<Vec3> Points() {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {0.0f, -0.0f, 1e-40f, -2.5f, 7.0f, -1e30f};
  std::vector<Vec3> points;
  for (float x : values)
    for (float y : values)
      for (float z : values) points.push_back({x, y, z});
  points.push_back({inf, 0.0f, 1.0f});
  points.push_back({nan, -0.0f, 3.0f});
  return points;
}

TEST(OriginChain, BothWaysGiveTheWalksBitsAsTheChainChanges) {
  testing_support::TestWorld world;
  engine::SceneObject* building = engine::SceneObject::Create("Building");
  engine::SceneObject* floor = engine::SceneObject::Create("Floor");
  engine::SceneObject* room = engine::SceneObject::Create("Room");
  floor->SetParent(building);
  room->SetParent(floor);
  // One per level, each kept across the changes below.
  const PLGameplay::OriginChain chains[3];
  const std::vector<Vec3> points = Points();
  const auto expectWalked = [&](const char* when) {
    engine::SceneObject* levels[] = {building, floor, room};
    for (int i = 0; i < 3; ++i) {
      const PLGameplay::OriginChain& chain = chains[i];
      engine::SceneObject* level = levels[i];
      const engine::Transform& pose = *level->transform();
      for (const Vec3& p : points) {
        EXPECT_TRUE(engine::SameBits(chain.TransformPoint(pose, p), pose.TransformPoint(p)))
            << when << ", out of " << level->name() << ", point (" << p.x << ", " << p.y << ", " << p.z << ")";
        EXPECT_TRUE(engine::SameBits(chain.InverseTransformPoint(pose, p), pose.InverseTransformPoint(p)))
            << when << ", into " << level->name() << ", point (" << p.x << ", " << p.y << ", " << p.z << ")";
      }
    }
  };
  expectWalked("at the origin");
  floor->transform()->SetLocalPosition({0, 0, 5});
  expectWalked("floor moved");
  floor->transform()->SetLocalPosition(Vec3::Zero());
  expectWalked("floor moved back");
  building->transform()->SetLocalRotation(engine::Quat::Euler(0, 90, 0));
  expectWalked("building turned");
  building->transform()->SetLocalRotation(engine::Quat::Identity());
  room->transform()->SetLocalScale({2, 2, 2});
  expectWalked("room scaled");
  room->transform()->SetLocalScale(Vec3::One());
  expectWalked("back at the origin");
  floor->transform()->SetLocalPosition({-0.0f, 0, 0});
  expectWalked("floor at minus zero");
  room->SetParent(building);
  floor->transform()->SetLocalPosition(Vec3::Zero());
  expectWalked("room moved up a level");
}

}  // namespace
