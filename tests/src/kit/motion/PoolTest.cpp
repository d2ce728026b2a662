/*
 * Checks a pool that clones a template component, hands the clones out and takes them back. Each
 * test builds its own pool over the fixture's template and parking parent, then judges it through
 * the scene tree: a clone's parent, its active flag and its world position. Idle clones wait
 * inactive under the parking parent and leave in first-in, first-out order. When none is left, a
 * fixed pool answers null and a dynamic one clones again.
 */
#include "src/kit/motion/Pool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "src/kit/motion/Chunk.hpp"
#include "tests/src/kit/motion/VecMatchers.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::Vec3;
using PLGameplay::Chunk;
using PLGameplay::Pool;

class PoolTest : public ::testing::Test {
 protected:
  // The two offsets lie on different axes, so a clone's world position shows which parent placed
  // it: (10, 1, 0) under parking, (0, 1, 0) with no parent offset.
  PoolTest() {
    templateObject->AddComponent<Chunk>();
    templateObject->transform()->SetLocalPosition({0, 1, 0});
    parking = engine::SceneObject::Create("Parking");
    parking->transform()->SetLocalPosition({10, 0, 0});
  }
  Chunk* TemplateComponent() const { return templateObject->GetComponent<Chunk>(); }

  // Declared first, so the world exists before the other members and outlives the template, which
  // the fixture owns.
  testing_support::TestWorld world;
  // A template outside the world, as loaded content gives it.
  std::unique_ptr<engine::SceneObject> templateObject = std::make_unique<engine::SceneObject>("Coin");
  engine::SceneObject* parking = nullptr;
};

TEST_F(PoolTest, InitialClonesWaitInactiveUnderTheParkingParent) {
  Pool pool(false, TemplateComponent(), 3, parking->transform());
  EXPECT_EQ(pool.IdleCount(), 3u);
  ASSERT_EQ(parking->childCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    engine::SceneObject* clone = parking->child(i);
    EXPECT_EQ(clone->name(), "Coin");
    EXPECT_FALSE(clone->activeSelf());
    EXPECT_NE(clone->GetComponent<Chunk>(), nullptr);
    // The template's local placement is kept under the new parent.
    EXPECT_EQ(clone->transform()->localPosition(), Vec3(0, 1, 0));
  }
}

TEST_F(PoolTest, FixedPoolRunsOutWhileADynamicPoolGrows) {
  for (bool dynamic : {false, true}) {
    Pool pool(dynamic, TemplateComponent(), 3, parking->transform());
    std::vector<Chunk*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(pool.GetElement<Chunk>());
    for (Chunk* c : taken) {
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(c->sceneObject()->activeSelf());
    }
    Chunk* fourth = pool.GetElement<Chunk>();
    if (!dynamic) {
      EXPECT_EQ(fourth, nullptr);
      continue;
    }
    ASSERT_NE(fourth, nullptr);
    // Reaching the end of the list proves the fourth element is a new clone, not one already
    // handed out.
    EXPECT_EQ(std::find(taken.begin(), taken.end(), fourth), taken.end());
    EXPECT_EQ(fourth->sceneObject()->name(), "Coin");
    EXPECT_TRUE(fourth->sceneObject()->activeInHierarchy());
    EXPECT_EQ(fourth->sceneObject()->parent(), parking);
  }
}

TEST_F(PoolTest, ElementsComeBackOutInTheOrderTheyWereReturned) {
  Pool pool(false, TemplateComponent(), 3, parking->transform());
  Chunk* a = pool.GetElement<Chunk>();
  Chunk* b = pool.GetElement<Chunk>();
  Chunk* c = pool.GetElement<Chunk>();
  // The return order b, c, a is neither the hand-out order nor its reverse, so only a queue
  // passes; a stack would give a, c, b.
  pool.ReturnElement(b);
  pool.ReturnElement(c);
  pool.ReturnElement(a);
  EXPECT_FALSE(b->sceneObject()->activeSelf());
  EXPECT_EQ(pool.GetElement<Chunk>(), b);
  EXPECT_EQ(pool.GetElement<Chunk>(), c);
  EXPECT_EQ(pool.GetElement<Chunk>(), a);
  EXPECT_EQ(pool.GetElement<Chunk>(), nullptr);
}

TEST_F(PoolTest, HandingOutAndReturningMoveBetweenParents) {
  Pool pool(false, TemplateComponent(), 2, parking->transform());
  engine::SceneObject* holder = engine::SceneObject::Create("Holder");
  holder->transform()->SetLocalPosition({0, 5, 0});

  // By default the world position survives the move: parking (10, 0, 0) plus local (0, 1, 0) stays
  // (10, 1, 0), although the holder is at (0, 5, 0).
  Chunk* kept = pool.GetElement<Chunk>(holder->transform());
  EXPECT_EQ(kept->sceneObject()->parent(), holder);
  EXPECT_TRUE(motion_tests::VecNear(kept->transform()->position(), {10, 1, 0}, 1e-5f));

  // With false the local position is kept instead, so (0, 5, 0) plus (0, 1, 0) gives (0, 6, 0).
  Chunk* local = pool.GetElement<Chunk>(holder->transform(), false);
  EXPECT_TRUE(motion_tests::VecNear(local->transform()->position(), {0, 6, 0}, 1e-5f));

  // Returning keeps the world position too, so the clone does not snap back to its place beside
  // the parking parent.
  pool.ReturnElement(local);
  EXPECT_EQ(local->sceneObject()->parent(), parking);
  EXPECT_TRUE(motion_tests::VecNear(local->transform()->position(), {0, 6, 0}, 1e-5f));
  EXPECT_FALSE(local->sceneObject()->activeSelf());
}

TEST_F(PoolTest, ClearDestroysOnlyIdleElements) {
  Pool pool(true, TemplateComponent(), 3, parking->transform());
  std::vector<engine::Ref<engine::SceneObject>> clones;
  // The references are taken while all three clones are idle, so the one handed out next is among
  // them and must be the single survivor.
  for (std::size_t i = 0; i < parking->childCount(); ++i) clones.emplace_back(parking->child(i));
  engine::Ref<Chunk> out(pool.GetElement<Chunk>());
  pool.Clear();
  EXPECT_EQ(pool.IdleCount(), 0u);
  world.Step();
  EXPECT_TRUE(out);
  EXPECT_EQ(std::count_if(clones.begin(), clones.end(), [](const auto& c) { return static_cast<bool>(c); }), 1);
  EXPECT_EQ(parking->childCount(), 1u);
  // A dynamic pool goes on cloning after a clear.
  EXPECT_NE(pool.GetElement<Chunk>(), nullptr);
}

TEST_F(PoolTest, IdleElementsDestroyedFromOutsideAreSkipped) {
  Pool pool(false, TemplateComponent(), 2, parking->transform());
  engine::SceneObject* first = parking->child(0);
  engine::SceneObject* second = parking->child(1);
  // The pool is not told of this, so its idle queue still holds the dead entry when the next
  // element is asked for.
  world->DestroyImmediate(first);
  EXPECT_EQ(pool.GetElement<Chunk>(), second->GetComponent<Chunk>());
  EXPECT_EQ(pool.GetElement<Chunk>(), nullptr);
}

}  // namespace
