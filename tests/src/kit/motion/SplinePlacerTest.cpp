/*
 * Checks a component that lays clones of a template along a spline when it starts. The fixture
 * builds a straight spline from x = 1 to x = 4, and NewPlacer wires a placer to it. The first
 * world step then starts the placer, and the clones appear as children of its object, in order
 * along the spline. Fields must therefore be set between NewPlacer and that step.
 */
#include "src/kit/motion/SplinePlacer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "src/kit/motion/Spline.hpp"
#include "tests/src/kit/motion/FieldSetter.hpp"
#include "tests/src/kit/motion/VecMatchers.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::Vec3;
using motion_tests::SetField;
using motion_tests::VecNear;
using PLGameplay::Spline;
using PLGameplay::SplinePlacer;

class SplinePlacerTest : public ::testing::Test {
 protected:
  SplinePlacerTest() {
    engine::SceneObject* path = engine::SceneObject::Create("Path");
    spline = path->AddComponent<Spline>();  // the default segment (1,0,0)-(4,0,0)
  }
  // A placer that has not started yet, with the spline and the marker template set.
  SplinePlacer* NewPlacer(float density, bool withSpline = true, bool withTemplate = true) {
    // Each call replaces placerObject, so the checks see the newest placer while earlier ones stay
    // in the world.
    placerObject = engine::SceneObject::Create("Placer");
    SplinePlacer* placer = placerObject->AddComponent<SplinePlacer>();
    SetField(*placer, "m_density", density);
    if (withSpline) SetField(*placer, "m_spline", engine::Ref<Spline>(spline));
    // The reference is made from a raw pointer; the fixture's unique_ptr keeps ownership of the
    // template.
    if (withTemplate) SetField(*placer, "m_objectToSpawn", engine::Ref<engine::SceneObject>(marker.get()));
    return placer;
  }

  testing_support::TestWorld world;
  Spline* spline = nullptr;
  std::unique_ptr<engine::SceneObject> marker = std::make_unique<engine::SceneObject>("Marker");
  engine::SceneObject* placerObject = nullptr;
};

struct DensityCase {
  float density;
  std::vector<float> xs;  // x of each clone, in order
};

class SplinePlacerDensityTest : public SplinePlacerTest, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(SplinePlacerDensityTest, PlacesClonesAtEvenStepsShortOfTheEnd) {
  const DensityCase c = GetParam();
  engine::LogCapture log;
  NewPlacer(c.density);
  world.Step();
  // Asserted rather than expected, because the loop below indexes children by the expected count.
  ASSERT_EQ(placerObject->childCount(), c.xs.size());
  for (std::size_t i = 0; i < c.xs.size(); ++i)
    EXPECT_TRUE(VecNear(placerObject->child(i)->transform()->position(), {c.xs[i], 0, 0}, 1e-5f)) << i;
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

// Clone k sits at x = 1 + 3k / density while k / density is below 1. Density 2.5 gives steps of
// 1.2, so 1, 2.2 and 3.4; density 3 stops at 3 because the next would be the end itself. Zero and
// negative densities place nothing and log no error.
INSTANTIATE_TEST_SUITE_P(Densities, SplinePlacerDensityTest,
                         ::testing::Values(DensityCase{3, {1, 2, 3}}, DensityCase{2.5f, {1, 2.2f, 3.4f}},
                                           DensityCase{1, {1}}, DensityCase{0, {}}, DensityCase{-2, {}}));

TEST_F(SplinePlacerTest, FacingClonesLookAlongTheSpline) {
  SplinePlacer* placer = NewPlacer(3);
  SetField(*placer, "m_faceDirection", true);
  world.Step();
  ASSERT_EQ(placerObject->childCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(VecNear(placerObject->child(i)->transform()->forward(), {1, 0, 0}, 1e-5f)) << i;
    // Forward alone would leave the roll about the spline free; checking up pins it.
    EXPECT_TRUE(VecNear(placerObject->child(i)->transform()->up(), {0, 1, 0}, 1e-5f)) << i;
  }
}

TEST_F(SplinePlacerTest, ClonesKeepNoRotationWhenNotFacing) {
  NewPlacer(2);
  // The placer itself is turned, so the clones, though its children, must still end with identity
  // world rotation.
  placerObject->transform()->SetLocalEulerAngles({0, 90, 0});
  world.Step();
  ASSERT_EQ(placerObject->childCount(), 2u);
  EXPECT_NEAR(engine::Quat::Dot(placerObject->child(0)->transform()->rotation(), engine::Quat::Identity()), 1.0f,
              1e-5f);
}

TEST_F(SplinePlacerTest, MissingReferencesAreLoggedAndNothingIsPlaced) {
  struct Case {
    bool withSpline, withTemplate;
    const char* message;
  };
  // With both references missing only the spline message appears, so the spline is checked first
  // and ends the attempt.
  for (const Case& c : {Case{false, true, "Spline is null"}, Case{true, false, "Object to spawn on spline is null"},
                        Case{false, false, "Spline is null"}}) {
    engine::LogCapture log;
    NewPlacer(3, c.withSpline, c.withTemplate);
    world.Step();
    EXPECT_EQ(placerObject->childCount(), 0u);
    // Placers from earlier rounds are still in the world, so a count of one also shows that they
    // do not report again.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(log.Entries()[0].message, c.message);
    EXPECT_EQ(log.Entries()[0].context, placerObject->Path());
  }
}

}  // namespace
