/*
 * Tests helpers that need no world, a shuffle and a range mapping, and then scene behaviours
 * inside a test world. Where an object is about to be destroyed, the test holds an engine::Ref to
 * it, since the Ref turns false once the object is gone while a raw pointer would dangle. The last
 * test looks component types up by their registered names.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/core/TypeInfo.hpp"
#include "src/kit/motion/Chunk.hpp"
#include "src/kit/motion/ComponentLookup.hpp"
#include "src/kit/motion/KillMePlease.hpp"
#include "src/kit/motion/MathHelper.hpp"
#include "src/kit/motion/UtilHelper.hpp"
#include "tests/src/kit/motion/FieldSetter.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::Vec3;
using motion_tests::SetField;
using PLGameplay::Chunk;
using PLGameplay::MathHelper;
using PLGameplay::UtilHelper;

// ---- shuffle -------------------------------------------------------------------

// Follows i -> list[i] from 0 and counts the steps back to 0: the cycle length through 0.
std::size_t CycleLengthThroughZero(const std::vector<std::size_t>& permutation) {
  // Needs a non-empty list whose entries are valid indices. {1, 2, 0} goes 0, 1, 2, 0 and gives 3.
  // If the walk does not come back to 0, which means that the list is no permutation, the bound
  // ends it at size + 1, a length the caller does not accept.
  std::size_t steps = 0, at = 0;
  do {
    at = permutation[at];
    ++steps;
  } while (at != 0 && steps <= permutation.size());
  return steps;
}

TEST(ShuffleTest, EveryElementLeavesItsPlaceInOneCycle) {
  for (std::size_t size : {2u, 3u, 5u, 17u}) {
    for (int run = 0; run < 50; ++run) {
      std::vector<std::size_t> list(size);
      // Starting from list[i] == i, each entry afterwards tells which position its element came
      // from.
      std::iota(list.begin(), list.end(), 0);
      UtilHelper::Shuffle(list);
      for (std::size_t i = 0; i < size; ++i) EXPECT_NE(list[i], i) << "size " << size;
      // Moving every element is not enough: {1, 0, 3, 2} does that, yet its cycle through 0 has
      // length 2 instead of 4.
      EXPECT_EQ(CycleLengthThroughZero(list), size) << "size " << size;
    }
  }
}

TEST(ShuffleTest, SmallListsHaveFixedOutcomes) {
  std::vector<std::string> two = {"a", "b"};
  UtilHelper::Shuffle(two);
  EXPECT_EQ(two, (std::vector<std::string>{"b", "a"}));

  // Three elements have just two arrangements that form a single cycle, and either may come up,
  // hence the repeated runs.
  const std::vector<std::vector<char>> rotations = {{'b', 'c', 'a'}, {'c', 'a', 'b'}};
  for (int run = 0; run < 20; ++run) {
    std::vector<char> three = {'a', 'b', 'c'};
    UtilHelper::Shuffle(three);
    EXPECT_TRUE(three == rotations[0] || three == rotations[1]);
  }

  std::vector<int> one = {7};
  UtilHelper::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
  std::vector<int> none;
  UtilHelper::Shuffle(none);
  EXPECT_TRUE(none.empty());
}

// ---- range mapping -------------------------------------------------------------

TEST(MathHelperTest, MapsRanges) {
  struct Case {
    float value, inMin, inMax, outMin, outMax, unclamped, clamped;
  };
  // The unclamped result may leave the output range: 25 in 10..20 is 1.5 of the way, so 0..100
  // gives 150, and the clamped version stops at 100.
  const Case cases[] = {
      {15, 10, 20, 0, 100, 50, 50},   {25, 10, 20, 0, 100, 150, 100}, {5, 10, 20, 0, 100, -50, 0},
      {0.5f, 0, 1, -1, 1, 0, 0},      {10, 10, 20, 3, 4, 3, 3},       {1, 0, 4, 10, 20, 12.5f, 12.5f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MathHelper::MapFloatUnclamped(c.value, c.inMin, c.inMax, c.outMin, c.outMax), c.unclamped);
    EXPECT_FLOAT_EQ(MathHelper::MapFloatClamped(c.value, c.inMin, c.inMax, c.outMin, c.outMax), c.clamped);
  }
}

// ---- scene behaviours ----------------------------------------------------------

class KitBehaviourTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
};

TEST_F(KitBehaviourTest, LookupFindsTheComponentOnTheObjectOrItsNearestParent) {
  engine::SceneObject* root = engine::SceneObject::Create("Root");
  engine::SceneObject* middle = engine::SceneObject::Create("Middle", root);
  engine::SceneObject* leaf = engine::SceneObject::Create("Leaf", middle);
  Chunk* onRoot = root->AddComponent<Chunk>();
  EXPECT_EQ(PLCore::Extensions::GetComponentInSelfOrParents<Chunk>(leaf), onRoot);
  // A component added nearer to the leaf takes over from the one further up, ending with the
  // leaf's own.
  Chunk* onMiddle = middle->AddComponent<Chunk>();
  EXPECT_EQ(PLCore::Extensions::GetComponentInSelfOrParents<Chunk>(leaf), onMiddle);
  Chunk* onLeaf = leaf->AddComponent<Chunk>();
  EXPECT_EQ(PLCore::Extensions::GetComponentInSelfOrParents<Chunk>(leaf), onLeaf);
  EXPECT_EQ(PLCore::Extensions::GetComponentInSelfOrParents<Chunk>(leaf->transform()), onLeaf);
  EXPECT_EQ(PLCore::Extensions::GetComponentInSelfOrParents<PLGameplay::KillMePlease>(leaf), nullptr);
}

TEST_F(KitBehaviourTest, KillMePleaseDestroysItsObjectAfterTheKillTime) {
  engine::SceneObject* object = engine::SceneObject::Create("Doomed");
  // Kept inactive so that the kill time is set before the component wakes.
  object->SetActive(false);
  SetField(*object->AddComponent<PLGameplay::KillMePlease>(), "m_killTime", 0.5f);
  object->SetActive(true);
  engine::Ref<engine::SceneObject> doomed(object);
  world.StepSeconds(0.4f);
  EXPECT_TRUE(doomed);
  // 0.6 s in total, past the kill time of 0.5 s.
  world.StepSeconds(0.2f);
  EXPECT_FALSE(doomed);
}

TEST_F(KitBehaviourTest, ChunkGivesItsEndPointGuidesAndCleansItselfUp) {
  engine::SceneObject* object = engine::SceneObject::Create("Chunk");
  object->transform()->SetLocalPosition({0, 0, 5});
  Chunk* chunk = object->AddComponent<Chunk>();
  SetField(*chunk, "m_endPoint", Vec3{0, 0, 20});
  SetField(*chunk, "m_helperLinesOffset", Vec3{3, 0, 0});
  EXPECT_EQ(chunk->EndPoint(), Vec3(0, 0, 20));

  const Chunk::Guides guides = chunk->GetGuides();
  ASSERT_EQ(guides.lines.size(), 3u);
  // The first guide runs 3 to each side of the object's position at z = 5. The second does the
  // same around the end point, which is used as it stands at z = 20, without the object's position
  // added.
  EXPECT_EQ(guides.lines[0].from, Vec3(-3, 0, 5));
  EXPECT_EQ(guides.lines[0].to, Vec3(3, 0, 5));
  EXPECT_EQ(guides.lines[1].from, Vec3(-3, 0, 20));
  EXPECT_EQ(guides.lines[2].from, Vec3(0, 25.5f, 0));
  EXPECT_EQ(guides.lines[2].to, Vec3(100, 25.5f, 0));
  ASSERT_EQ(guides.spheres.size(), 2u);
  EXPECT_EQ(guides.spheres[0].centre, Vec3(0, 0, 0));
  EXPECT_EQ(guides.spheres[1].centre, Vec3(0, 0, 20));
  SetField(*chunk, "m_drawGuides", false);
  EXPECT_TRUE(chunk->GetGuides().lines.empty());

  engine::Ref<engine::SceneObject> ref(object);
  chunk->HandleCleanChunks();
  world.Step();
  EXPECT_FALSE(ref);
}

TEST(MotionTypesTest, RegisteredUnderTheirFullNames) {
  for (const char* name : {"PLGameplay.Spline", "PLGameplay.PatternMovement", "PLGameplay.Pattern",
                           "PLGameplay.SplinePlacer", "PLGameplay.Chunk", "PLGameplay.KillMePlease",
                           "PLGameplay.MatchBoxCollider", "PLGameplay.SplineDrawer", "PLGameplay.PatternDrawer",
                           "PLGameplay.CameraAutoFit", "PLGameplay.ExecuteOnTrigger", "PLGameplay.EventPropagator"}) {
    // Loaded content names its component types by these strings, so a renamed type would no longer
    // be found.
    const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_TRUE(type->IsCreatable()) << name;
  }
}

}  // namespace
