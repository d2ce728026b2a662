// Motion pieces authored the way scenes describe them, loaded and cloned into a world.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.hpp"
#include "engine/content/ObjectLoader.hpp"
#include "engine/core/SceneObject.hpp"
#include "src/kit/motion/Pattern.hpp"
#include "src/kit/motion/PatternMovement.hpp"
#include "src/kit/motion/Spline.hpp"
#include "tests/src/kit/motion/VecMatchers.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::Vec3;
using motion_tests::VecNear;
using PLGameplay::Spline;

const char* kTrack = R"({
  "name": "Track",
  "children": [
    {"name": "Path", "transform": {"position": [0, 0, 0]},
     "components": [{"type": "PLGameplay.Spline", "id": "spline", "fields": {
       "m_points": [[0, 0, 0], [0.33333334, 0, 0], [0.6666667, 0, 0], [1, 0, 0], [2, 0, 0], [3, 0, 0], [4, 0, 0]],
       "m_modes": [0, 2, 0],
       "m_distributedEvaluation": true}}]},
    {"name": "Walker",
     "components": [
       {"type": "PLGameplay.Pattern", "fields": {"m_speedMultiplier": 2.0}},
       {"type": "PLGameplay.PatternMovement", "fields": {
         "m_type": 4, "m_duration": 2.0, "m_spline": {"ref": "spline"}, "m_orientateToSplineDirection": true,
         "m_curve": {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                              {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]}}}]}
  ]})";

TEST(MotionContentTest, LoadedTrackWalksTheSplineByLength) {
  testing_support::TestWorld world;
  engine::ObjectLoader loader("track.json");
  std::unique_ptr<engine::SceneObject> track = loader.LoadObject(nlohmann::json::parse(kTrack));
  engine::SceneObject* live = engine::Instantiate(track.get());
  ASSERT_NE(live, nullptr);

  const Spline* spline = live->Find("Path")->GetComponent<Spline>();
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->CurveCount(), 2);
  EXPECT_EQ(spline->GetControlPointMode(3), PLGameplay::BezierControlPointMode::Mirrored);
  // The clone computed its shares when it woke: lengths 1 and 3.
  ASSERT_EQ(spline->SegmentDistribution().size(), 2u);
  EXPECT_NEAR(spline->SegmentDistribution()[0], 0.25f, 1e-5f);

  // Twice the speed over a 2 s run: half a second in is half of the run, and half of the length.
  engine::SceneObject* walker = live->Find("Walker");
  world.StepSeconds(0.5f);
  EXPECT_TRUE(VecNear(walker->transform()->localPosition(), {2, 0, 0}, 1e-3f));
  EXPECT_TRUE(VecNear(walker->transform()->forward(), {1, 0, 0}, 1e-5f));
  EXPECT_EQ(walker->GetComponent<PLGameplay::Pattern>()->Current(), 0);
}

}  // namespace
