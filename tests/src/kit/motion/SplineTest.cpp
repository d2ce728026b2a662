#include "src/kit/motion/Spline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "tests/src/kit/motion/FieldSetter.hpp"
#include "tests/src/kit/motion/VecMatchers.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::Vec3;
using motion_tests::SetField;
using motion_tests::VecNear;
using PLGameplay::BezierControlPointMode;
using PLGameplay::Spline;

class SplineTest : public ::testing::Test {
 protected:
  Spline& MakeSpline(std::vector<Vec3> points = {}) {
    engine::SceneObject* object = engine::SceneObject::Create("Path");
    Spline* spline = object->AddComponent<Spline>();
    if (!points.empty()) {
      std::vector<BezierControlPointMode> modes((points.size() - 1) / 3 + 1, BezierControlPointMode::Free);
      spline->SetPoints(std::move(points));
      SetField(*spline, "m_modes", modes);
    }
    spline->CalculateDistribution();
    return *spline;
  }

  testing_support::TestWorld world;
};

// (t, t^2, 0): the parabola y = x^2 as a cubic, degree-elevated from the quadratic (0,0) (0.5,0) (1,1).
std::vector<Vec3> ParabolaPoints() { return {{0, 0, 0}, {1.0f / 3.0f, 0, 0}, {2.0f / 3.0f, 1.0f / 3.0f, 0}, {1, 1, 0}}; }

// Straight curves of lengths 1 and 3 along x, each with evenly spaced handles.
std::vector<Vec3> OneAndThreePoints() {
  return {{0, 0, 0}, {1.0f / 3.0f, 0, 0}, {2.0f / 3.0f, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
}

// Arc length of y = x^2 from 0 to 1.
const float kParabolaLength = static_cast<float>(std::sqrt(5.0) / 2.0 + std::asinh(2.0) / 4.0);

// ---- curve functions ---------------------------------------------------------

TEST(BezierCurveTest, CubicAndQuadraticMatchTheirPolynomials) {
  const Vec3 p0{0, 0, 0}, p1{0, 1, 0}, p2{1, 1, 0}, p3{1, 0, 0};
  EXPECT_TRUE(VecNear(Spline::GetPoint(p0, p1, p2, p3, 0.5f), {0.5f, 0.75f, 0}, 1e-6f));
  EXPECT_TRUE(VecNear(Spline::GetFirstDerivative(p0, p1, p2, p3, 0.5f), {1.5f, 0, 0}, 1e-6f));
  // The cubic clamps its parameter, both for the point and for the derivative.
  EXPECT_EQ(Spline::GetPoint(p0, p1, p2, p3, -1.0f), p0);
  EXPECT_EQ(Spline::GetPoint(p0, p1, p2, p3, 2.0f), p3);
  EXPECT_TRUE(VecNear(Spline::GetFirstDerivative(p0, p1, p2, p3, 2.0f), {0, -3, 0}, 1e-6f));

  const Vec3 q0{0, 0, 0}, q1{1, 2, 0}, q2{2, 0, 0};
  EXPECT_TRUE(VecNear(Spline::GetPoint(q0, q1, q2, 0.5f), {1, 1, 0}, 1e-6f));
  EXPECT_EQ(Spline::GetPoint(q0, q1, q2, 3.0f), q2);
  // The quadratic derivative does not clamp: at t = 2 it is 2(-1)(p1-p0) + 4(p2-p1).
  EXPECT_TRUE(VecNear(Spline::GetFirstDerivative(q0, q1, q2, 2.0f), {2, -12, 0}, 1e-6f));
}

// ---- evaluation --------------------------------------------------------------

struct ParameterCase {
  float t;
  float expectedX;
};

class ResetSplinePointTest : public SplineTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(ResetSplinePointTest, LiesOnTheSegmentFromOneToFour) {
  Spline& spline = MakeSpline();
  const ParameterCase c = GetParam();
  EXPECT_TRUE(VecNear(spline.GetPoint(c.t), {c.expectedX, 0, 0}, 1e-6f));
  // One curve: the length remapping is the identity.
  Spline& distributed = MakeSpline();
  distributed.SetPoints(spline.Points());
  EXPECT_TRUE(VecNear(distributed.GetPointInternal(c.t, true), {c.expectedX, 0, 0}, 1e-5f));
}

INSTANTIATE_TEST_SUITE_P(Parameters, ResetSplinePointTest,
                         ::testing::Values(ParameterCase{-1.0f, 1.0f}, ParameterCase{0.0f, 1.0f},
                                           ParameterCase{0.25f, 1.75f}, ParameterCase{0.5f, 2.5f},
                                           ParameterCase{1.0f, 4.0f}, ParameterCase{7.0f, 4.0f}));

TEST_F(SplineTest, ResetSplineHasLengthThreeAndConstantVelocityLessItsLocalPosition) {
  Spline& spline = MakeSpline();
  EXPECT_EQ(spline.ControlPointCount(), 4);
  EXPECT_EQ(spline.CurveCount(), 1);
  EXPECT_NEAR(spline.GetLengthApproximately(0, 1, 50), 3.0f, 1e-5f);
  // A parameter of 0 / 0 (a walker on a path without length) reads as the start.
  EXPECT_EQ(spline.GetPoint(std::numeric_limits<float>::quiet_NaN()), Vec3(1, 0, 0));
  spline.transform()->SetLocalPosition({5, 1, -2});
  for (float t : {-0.5f, 0.0f, 0.3f, 0.99f, 1.0f, 4.0f})
    EXPECT_TRUE(VecNear(spline.GetVelocity(t), {3 - 5, -1, 2}, 1e-5f)) << "t = " << t;
}

TEST_F(SplineTest, CurvedSplineMatchesTheParabolaItTraces) {
  Spline& spline = MakeSpline(ParabolaPoints());
  for (float t : {0.0f, 0.1f, 0.37f, 0.5f, 0.8f, 1.0f}) {
    EXPECT_TRUE(VecNear(spline.GetPoint(t), {t, t * t, 0}, 1e-6f)) << "t = " << t;
    EXPECT_TRUE(VecNear(spline.GetVelocity(t), {1, 2 * t, 0}, 1e-5f)) << "t = " << t;
  }
  // Chords fall a little short of the arc; more samples come closer.
  const float coarse = spline.GetLengthApproximately(0, 1, 50);
  const float fine = spline.GetLengthApproximately(0, 1, 1000);
  EXPECT_LT(coarse, kParabolaLength);
  EXPECT_NEAR(coarse, kParabolaLength, 1e-4f);
  EXPECT_NEAR(fine, kParabolaLength, 2e-5f);
  EXPECT_GT(fine, coarse);
  // The first half of the parabola: integral of sqrt(1 + 4x^2) from 0 to 0.5.
  const float half = static_cast<float>(std::sqrt(2.0) / 4.0 + std::asinh(1.0) / 4.0);
  EXPECT_NEAR(spline.GetLengthApproximately(0, 0.5f, 100), half, 1e-4f);
}

struct SpanCase {
  float start, end, expected;
};

class LengthSpanTest : public SplineTest, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(LengthSpanTest, MeasuresTheClippedSpanInEitherOrder) {
  Spline& spline = MakeSpline();
  const SpanCase c = GetParam();
  EXPECT_NEAR(spline.GetLengthApproximately(c.start, c.end, 50), c.expected, 1e-5f);
  EXPECT_NEAR(spline.GetLengthApproximately(c.end, c.start, 50), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Spans, LengthSpanTest,
                         ::testing::Values(SpanCase{0, 1, 3}, SpanCase{0.5f, 0, 1.5f}, SpanCase{-1, 2, 3},
                                           SpanCase{0.25f, 0.75f, 1.5f}, SpanCase{0.3f, 0.3f, 0},
                                           // Spans entirely past one end clip away to nothing.
                                           SpanCase{1.5f, 2.0f, 0}, SpanCase{-2.0f, -1.0f, 0}));

// The whole length is kept between queries: every kind of edit must make the next
// query measure again, giving what a spline built with the edited points measures.
TEST_F(SplineTest, KeptWholeLengthFollowsEveryEditOfThePoints) {
  using Edit = void (*)(Spline&);
  const std::pair<const char*, Edit> edits[] = {
      {"SetPoints", [](Spline& s) { s.SetPoints(ParabolaPoints()); }},
      {"SetControlPoint on a handle", [](Spline& s) { s.SetControlPoint(1, {1, 2, 0}); }},
      {"SetControlPoint on an anchor", [](Spline& s) { s.SetControlPoint(3, {1, 1, 1}); }},
      {"SetControlPointMode", [](Spline& s) { s.SetControlPointMode(3, BezierControlPointMode::Mirrored); }},
      {"AddPointAtIndex", [](Spline& s) { s.AddPointAtIndex(1); }},
      {"SetLoop", [](Spline& s) { s.SetLoop(true); }},
      {"Reset", [](Spline& s) { s.Reset(); }},
      {"field written by content", [](Spline& s) { SetField(s, "m_points", ParabolaPoints()); }},
  };
  for (const auto& [name, edit] : edits) {
    Spline& spline = MakeSpline(OneAndThreePoints());
    SetField(spline, "m_modes", std::vector<BezierControlPointMode>{BezierControlPointMode::Free,
                                                                    BezierControlPointMode::Aligned,
                                                                    BezierControlPointMode::Free});
    ASSERT_NEAR(spline.GetLengthApproximately(0, 1, 50), 4.0f, 1e-4f);
    edit(spline);
    Spline& fresh = MakeSpline(spline.Points());
    EXPECT_EQ(spline.GetLengthApproximately(0, 1, 50), fresh.GetLengthApproximately(0, 1, 50)) << name;
    EXPECT_EQ(spline.GetLengthApproximately(0, 1, 7), fresh.GetLengthApproximately(0, 1, 7)) << name;
  }
}

TEST_F(SplineTest, LengthOfASpanBelowTheFloatResolutionEnds) {
  Spline& spline = MakeSpline();
  const float lo = 0.5f;
  const float hi = std::nextafter(lo, 1.0f);
  EXPECT_NEAR(spline.GetLengthApproximately(lo, hi, 50), 3.0f * (hi - lo), 1e-6f);
}

TEST(SplineStepTest, AccuracyMapsToAClampedStep) {
  const std::pair<float, float> cases[] = {{0, 0.2f},   {-5, 0.2f},  {2, 0.2f},    {5, 0.2f},
                                           {50, 0.02f}, {100, 0.01f}, {5000, 0.001f}, {1000, 0.001f}};
  for (auto [accuracy, step] : cases) EXPECT_FLOAT_EQ(Spline::AccuracyToStepSize(accuracy), step) << accuracy;
}

// ---- distributed evaluation --------------------------------------------------

TEST_F(SplineTest, DistributedEvaluationCoversEqualLengthForEqualSteps) {
  Spline& spline = MakeSpline(OneAndThreePoints());
  const std::vector<float>& shares = spline.SegmentDistribution();
  ASSERT_EQ(shares.size(), 2u);
  EXPECT_NEAR(shares[0], 0.25f, 1e-5f);
  EXPECT_NEAR(shares[1], 0.75f, 1e-5f);

  // With lengths 1 and 3 the remapped spline runs at x = 4t.
  for (float t : {-0.5f, 0.0f, 0.1f, 0.25f, 0.5f, 0.625f, 0.9f, 1.0f, 1.5f})
    EXPECT_TRUE(VecNear(spline.GetPointInternal(t, true), {4 * std::clamp(t, 0.0f, 1.0f), 0, 0}, 2e-5f)) << t;
  // On the plain parameter each curve takes half of the range.
  EXPECT_TRUE(VecNear(spline.GetPointInternal(0.25f, false), {0.5f, 0, 0}, 1e-6f));
  EXPECT_TRUE(VecNear(spline.GetPointInternal(0.75f, false), {2.5f, 0, 0}, 1e-6f));

  // A t equal to the first share maps onto the anchor between the curves, exactly.
  EXPECT_EQ(spline.GetPointInternal(shares[0], true), Vec3(1, 0, 0));
}

TEST_F(SplineTest, GetPointFollowsTheDistributedSwitch) {
  Spline& plain = MakeSpline(OneAndThreePoints());
  EXPECT_TRUE(VecNear(plain.GetPoint(0.625f), plain.GetPointInternal(0.625f, false), 0));
  SetField(plain, "m_distributedEvaluation", true);
  EXPECT_TRUE(VecNear(plain.GetPoint(0.625f), {2.5f, 0, 0}, 2e-5f));
  EXPECT_EQ(plain.GetPoint(1.0f), Vec3(4, 0, 0));
  EXPECT_EQ(plain.GetPoint(-3.0f), Vec3(0, 0, 0));
}

TEST_F(SplineTest, NaNOnADistributedSingleCurveGivesTheStart) {
  // One curve has one share: nothing after it to walk to.
  Spline& spline = MakeSpline(ParabolaPoints());
  ASSERT_EQ(spline.SegmentDistribution().size(), 1u);
  EXPECT_EQ(spline.GetPointInternal(std::numeric_limits<float>::quiet_NaN(), true), Vec3(0, 0, 0));
}

// The evaluation rule written out step by step, with nothing kept between calls:
// the spline's own evaluation must give these bits, whatever it keeps or inlines.
Vec3 PlainRulePoint(const std::vector<Vec3>& p, const std::vector<float>& share, float t, bool distributed) {
  const int n = (static_cast<int>(p.size()) - 1) / 3;
  if (n < 1) return {};
  std::size_t first = p.size() - 4;
  float local = 1.0f;
  if (!(t >= 1.0f)) {
    if (distributed && share.size() == static_cast<std::size_t>(n)) {
      const float perCurve = 1.0f / static_cast<float>(n);
      auto part = [](float a, float b) { return b > 0.0f ? a / b : 0.0f; };
      if (n == 1 || t <= share[0]) {
        t = perCurve * part(t, share[0]);
      } else {
        float prev = share[0];
        int k = 1;
        while (k < n - 1 && prev + share[static_cast<std::size_t>(k)] < t) prev += share[static_cast<std::size_t>(k++)];
        t = perCurve * static_cast<float>(k) + perCurve * part(t - prev, share[static_cast<std::size_t>(k)]);
      }
    }
    t = t >= 0.0f ? std::min(t, 1.0f) : 0.0f;
    const float s = t * static_cast<float>(n);
    const int i = static_cast<int>(s);
    if (i < n) {
      first = 3 * static_cast<std::size_t>(i);
      local = s - static_cast<float>(i);
    }
  }
  const float c = std::clamp(local, 0.0f, 1.0f);
  const float u = 1.0f - c;
  return u * u * u * p[first] + 3.0f * u * u * c * p[first + 1] + 3.0f * u * c * c * p[first + 2] +
         c * c * c * p[first + 3];
}

TEST_F(SplineTest, EvaluationGivesTheBitsOfThePlainRule) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
  std::uniform_real_distribution<float> parameter(-0.1f, 1.1f);
  for (int curves : {1, 2, 3, 5, 9}) {
    std::vector<Vec3> points;
    for (int i = 0; i < 3 * curves + 1; ++i) points.push_back({coordinate(random), coordinate(random), coordinate(random)});
    Spline& spline = MakeSpline(points);
    // The ends, each curve's seam and the floats either side of it, then many in between.
    std::vector<float> ts{0.0f, -0.0f, 1.0f, -1.0f, 2.0f, std::nextafter(1.0f, 0.0f),
                          std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (int k = 1; k < curves; ++k) {
      const float seam = static_cast<float>(k) / static_cast<float>(curves);
      ts.insert(ts.end(), {seam, std::nextafter(seam, 0.0f), std::nextafter(seam, 1.0f)});
    }
    float shareSum = 0.0f;
    for (float share : spline.SegmentDistribution()) ts.push_back(shareSum += share);
    for (int i = 0; i < 2000; ++i) ts.push_back(parameter(random));
    for (float t : ts) {
      for (bool distributed : {false, true})
        ASSERT_TRUE(SameBits(spline.GetPointInternal(t, distributed),
                             PlainRulePoint(points, spline.SegmentDistribution(), t, distributed)))
            << curves << " curves, t " << t << (distributed ? ", distributed" : "");
      ASSERT_TRUE(SameBits(spline.GetPoint(t), PlainRulePoint(points, spline.SegmentDistribution(), t, false)));
    }
  }
}

TEST_F(SplineTest, ZeroLengthSplineGetsEqualSharesAndFinitePoints) {
  // At the origin every term of the curve is exactly zero, so the sampled length is exactly 0.
  const Vec3 spot{0, 0, 0};
  Spline& spline = MakeSpline(std::vector<Vec3>(7, spot));
  ASSERT_EQ(spline.SegmentDistribution().size(), 2u);
  EXPECT_FLOAT_EQ(spline.SegmentDistribution()[0], 0.5f);
  EXPECT_FLOAT_EQ(spline.SegmentDistribution()[1], 0.5f);
  // A walker that divides its distance by this spline's zero length asks for NaN at the start.
  for (float t : {0.0f, 0.3f, 0.5f, 0.99f, 1.0f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_EQ(spline.GetPointInternal(t, true), spot) << t;
  EXPECT_EQ(spline.GetLengthApproximately(0, 1, 50), 0.0f);
}

TEST_F(SplineTest, CurveWithoutLengthInsideALongerSplineStaysFinite) {
  // Curve 0 is a single point, curve 1 runs from x = 0 to x = 3.
  Spline& spline = MakeSpline({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(spline.SegmentDistribution()[0], 0.0f);
  EXPECT_EQ(spline.GetPointInternal(0.0f, true), Vec3(0, 0, 0));
  EXPECT_TRUE(VecNear(spline.GetPointInternal(0.5f, true), {1.5f, 0, 0}, 1e-5f));
}

TEST_F(SplineTest, SharesFromBeforeAnInsertedCurveFallBackToThePlainParameter) {
  Spline& spline = MakeSpline(OneAndThreePoints());
  spline.AddPointAtIndex(2);
  ASSERT_EQ(spline.CurveCount(), 3);
  ASSERT_EQ(spline.SegmentDistribution().size(), 2u);
  for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(spline.GetPointInternal(t, true), spline.GetPointInternal(t, false));
}

TEST_F(SplineTest, SplineWithoutACurveEvaluatesToTheOrigin) {
  Spline& spline = MakeSpline();
  spline.SetPoints({});
  spline.CalculateDistribution();
  EXPECT_TRUE(spline.SegmentDistribution().empty());
  EXPECT_EQ(spline.GetPoint(0.5f), Vec3(0, 0, 0));
  EXPECT_EQ(spline.GetLengthApproximately(0, 1, 50), 0.0f);
  spline.InitSpline();
  EXPECT_EQ(spline.ControlPointCount(), 4);
}

// ---- world space -------------------------------------------------------------

TEST_F(SplineTest, WorldSpaceSplineConvertsPointsButNotVelocity) {
  Spline& spline = MakeSpline();
  SetField(spline, "m_isInWorldSpace", true);
  ASSERT_TRUE(spline.IsInWorldSpace());
  // Turned a quarter about +y (local +x becomes world -z) and moved to (10, 0, 0).
  spline.transform()->SetLocalPosition({10, 0, 0});
  spline.transform()->SetLocalRotation(engine::Quat::Euler(0, 90, 0));
  const Vec3 start = spline.GetPoint(0);
  EXPECT_TRUE(VecNear(start, spline.transform()->TransformPoint({1, 0, 0}), 1e-5f));
  EXPECT_TRUE(VecNear(spline.GetLengthApproximately(0, 1, 50) * Vec3(1, 0, 0), {3, 0, 0}, 1e-5f));
  EXPECT_TRUE(VecNear(spline.GetVelocity(0.5f), Vec3(3, 0, 0) - Vec3(10, 0, 0), 1e-5f));

  // Editing takes world positions and stores local ones.
  const Vec3 worldTarget = spline.transform()->TransformPoint({2, 5, 0});
  spline.SetControlPoint(1, worldTarget);
  EXPECT_TRUE(VecNear(spline.GetControlPoint(1), {2, 5, 0}, 1e-5f));

  float t = 0;
  const Vec3 nearest = spline.FindClosestPoint(spline.GetPoint(1.0f) + Vec3(0, 0, -5), t, 50);
  EXPECT_GT(t, 0.99f);
  EXPECT_TRUE(VecNear(nearest, spline.GetPoint(t), 0));
}

// Levels at the origin are passed over without the walk; every point, whatever its
// bits (zeros of either sign, tiny, huge, infinite, NaN), must come out as the walk
// gives it, and so must every point after a level above moves, turns or scales.
TEST_F(SplineTest, WorldSpaceSplineUnderLevelsAtTheOriginGivesTheBitsOfTheWalk) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vec3 values[] = {{-0.0f, 0.0f, -0.0f}, {1e-40f, -3.5f, 1e30f}, {-7.25f, -0.0f, 12.5f},
                         {inf, 1.0f, -inf},    {nan, 2.0f, 3.0f}};
  engine::SceneObject* building = engine::SceneObject::Create("Building");
  engine::SceneObject* room = engine::SceneObject::Create("Room");
  room->SetParent(building);
  for (const Vec3& value : values) {
    Spline& spline = MakeSpline({value, {-0.0f, 1, -0.0f}, {2, -0.0f, -0.0f}, value});
    SetField(spline, "m_isInWorldSpace", true);
    spline.sceneObject()->SetParent(room);
    engine::Transform* roomPose = room->transform();
    const auto expectWalked = [&](const char* when) {
      for (float t : {0.0f, 0.3f, 1.0f}) {
        const Vec3 walked = spline.transform()->TransformPoint(spline.GetPointInternal(t, false));
        EXPECT_TRUE(engine::SameBits(spline.GetPoint(t), walked))
            << when << ", point (" << value.x << ", " << value.y << ", " << value.z << "), t " << t;
      }
    };
    expectWalked("at the origin");
    roomPose->SetLocalPosition({0, 0, 5});
    expectWalked("room moved");
    roomPose->SetLocalPosition(Vec3::Zero());
    expectWalked("room moved back");
    building->transform()->SetLocalRotation(engine::Quat::Euler(0, 90, 0));
    expectWalked("building turned");
    building->transform()->SetLocalRotation(engine::Quat::Identity());
    roomPose->SetLocalScale({2, 2, 2});
    expectWalked("room scaled");
    roomPose->SetLocalScale(Vec3::One());
    expectWalked("back at the origin");
  }
}

// ---- closest point -----------------------------------------------------------

TEST_F(SplineTest, ClosestPointSamplesTheAccumulatedSteps) {
  Spline& spline = MakeSpline();
  float t = 0;
  // Far beyond the end, the last sample wins.
  Vec3 p = spline.FindClosestPoint({10, 0, 0}, t, 0);
  float last = 0;
  for (int i = 0; i < 4; ++i) last += 0.2f;
  EXPECT_EQ(t, last);
  EXPECT_TRUE(VecNear(p, {1 + 3 * last, 0, 0}, 1e-5f));

  // Fifty steps of 0.02 stay below 1, so a 51st sample falls a hair before the end.
  spline.FindClosestPoint({10, 0, 0}, t, 50);
  EXPECT_LT(t, 1.0f);
  EXPECT_GT(t, 0.9999f);

  p = spline.FindClosestPoint({2.5f, 3, 0}, t, 50);
  EXPECT_NEAR(t, 0.5f, 1e-5f);
  EXPECT_TRUE(VecNear(p, {2.5f, 0, 0}, 1e-5f));
  p = spline.FindClosestPoint({-4, 0, 0}, t, 50);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(p, Vec3(1, 0, 0));
}

TEST_F(SplineTest, ClosestPointTiesKeepTheEarlierSample) {
  // Every sample of a curve collapsed onto the origin is exactly the origin.
  Spline& spline = MakeSpline(std::vector<Vec3>(4, Vec3{0, 0, 0}));
  float t = 0.5f;
  EXPECT_EQ(spline.FindClosestPoint({1, 2, 3}, t, 10), Vec3(0, 0, 0));
  EXPECT_EQ(t, 0.0f);
}

// ---- editing -----------------------------------------------------------------

std::vector<Vec3> TwoCurvePoints() {
  return {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}};
}

TEST_F(SplineTest, MovingAnAnchorOfAnOpenSplineDragsItsOwnHandles) {
  const Vec3 delta{0, 0, 2};
  struct Case {
    int32_t anchor;
    std::vector<int32_t> moved;  // the anchor and the handles that follow it
  };
  const Case cases[] = {{0, {0, 1}}, {3, {2, 3, 4}}, {6, {5, 6}}};
  for (const Case& c : cases) {
    Spline& spline = MakeSpline(TwoCurvePoints());
    const std::vector<Vec3> before = spline.Points();
    spline.SetControlPoint(c.anchor, before[static_cast<std::size_t>(c.anchor)] + delta);
    for (int32_t i = 0; i < spline.ControlPointCount(); ++i) {
      const bool moved = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
      EXPECT_EQ(spline.GetControlPoint(i), before[static_cast<std::size_t>(i)] + (moved ? delta : Vec3{}))
          << "anchor " << c.anchor << ", point " << i;
    }
  }
}

TEST_F(SplineTest, MovingAHandleMovesOnlyThatHandleWhenFree) {
  Spline& spline = MakeSpline(TwoCurvePoints());
  const std::vector<Vec3> before = spline.Points();
  spline.SetControlPoint(2, {9, 9, 9});
  for (int32_t i = 0; i < 7; ++i)
    EXPECT_EQ(spline.GetControlPoint(i), i == 2 ? Vec3(9, 9, 9) : before[static_cast<std::size_t>(i)]) << i;
}

TEST_F(SplineTest, LoopTiesTheLastAnchorToTheFirst) {
  Spline& spline = MakeSpline(TwoCurvePoints());
  spline.SetControlPointMode(0, BezierControlPointMode::Mirrored);
  spline.SetLoop(true);
  EXPECT_TRUE(spline.Loop());
  EXPECT_EQ(spline.GetControlPoint(6), Vec3(0, 0, 0));
  EXPECT_EQ(spline.GetControlPointMode(6), BezierControlPointMode::Mirrored);
  // Mirrored across the seam: handle 1 reflects handle 5 (now relative to the shared anchor).
  EXPECT_EQ(spline.GetControlPoint(1), Vec3(0, 0, 0) - (spline.GetControlPoint(5) - Vec3(0, 0, 0)));

  // Moving anchor 0 moves the last anchor with it and shifts handles 1 and count - 2.
  const std::vector<Vec3> before = spline.Points();
  const Vec3 delta{1, 2, 3};
  spline.SetControlPoint(0, before[0] + delta);
  EXPECT_EQ(spline.GetControlPoint(0), before[0] + delta);
  EXPECT_EQ(spline.GetControlPoint(6), before[0] + delta);
  EXPECT_EQ(spline.GetControlPoint(1), before[1] + delta);
  EXPECT_EQ(spline.GetControlPoint(5), before[5] + delta);
  for (int32_t i : {2, 3, 4}) EXPECT_EQ(spline.GetControlPoint(i), before[static_cast<std::size_t>(i)]) << i;

  // Moving the last anchor moves anchor 0 and handles 1 and count - 2 the same way.
  spline.SetControlPoint(6, before[0]);
  EXPECT_EQ(spline.GetControlPoint(0), before[0]);
  EXPECT_EQ(spline.GetControlPoint(1), before[1]);
  EXPECT_EQ(spline.GetControlPoint(5), before[5]);

  // Switching the loop off changes nothing else.
  const std::vector<Vec3> looped = spline.Points();
  spline.SetLoop(false);
  EXPECT_EQ(spline.Points(), looped);
}

TEST_F(SplineTest, LoopOnAWorldSpaceSplineKeepsTheFirstAnchorInPlace) {
  Spline& spline = MakeSpline(TwoCurvePoints());
  SetField(spline, "m_isInWorldSpace", true);
  spline.transform()->SetLocalPosition({10, 0, 0});
  spline.SetLoop(true);
  EXPECT_EQ(spline.GetControlPoint(0), Vec3(0, 0, 0));
  EXPECT_EQ(spline.GetControlPoint(6), Vec3(0, 0, 0));
  EXPECT_EQ(spline.GetControlPoint(1), Vec3(1, 1, 0));
}

TEST_F(SplineTest, ModesShapeTheOppositeHandleOfAMiddleAnchor) {
  struct Case {
    BezierControlPointMode mode;
    int32_t movedHandle;
    Vec3 moveTo;
    int32_t enforcedHandle;
    Vec3 expected;
  };
  // Anchor 3 sits at (3, 0, 0); handle 4 starts at distance sqrt(2), handle 2 likewise.
  const float r = std::sqrt(2.0f);
  const Case cases[] = {
      {BezierControlPointMode::Free, 2, {1, 0, 0}, 4, {4, -1, 0}},
      {BezierControlPointMode::Mirrored, 2, {1, 0, 0}, 4, {5, 0, 0}},
      {BezierControlPointMode::Aligned, 2, {1, 0, 0}, 4, {3 + r, 0, 0}},
      {BezierControlPointMode::Mirrored, 4, {3, 0, 4}, 2, {3, 0, -4}},
      {BezierControlPointMode::Aligned, 4, {3, 0, 4}, 2, {3, 0, -r}},
  };
  for (const Case& c : cases) {
    Spline& spline = MakeSpline(TwoCurvePoints());
    spline.SetControlPointMode(3, c.mode);
    EXPECT_EQ(spline.GetControlPointMode(2), c.mode);
    EXPECT_EQ(spline.GetControlPointMode(4), c.mode);
    spline.SetControlPoint(c.movedHandle, c.moveTo);
    EXPECT_EQ(spline.GetControlPoint(c.movedHandle), c.moveTo);
    EXPECT_TRUE(VecNear(spline.GetControlPoint(c.enforcedHandle), c.expected, 1e-5f))
        << "mode " << static_cast<int>(c.mode) << ", handle " << c.movedHandle;
  }
}

TEST_F(SplineTest, SettingAModeEnforcesItAtOnce) {
  Spline& spline = MakeSpline(TwoCurvePoints());
  // Index 2 is before the anchor, so handle 2 stays and handle 4 is made its mirror image.
  spline.SetControlPointMode(2, BezierControlPointMode::Mirrored);
  EXPECT_EQ(spline.GetControlPoint(2), Vec3(2, 1, 0));
  EXPECT_EQ(spline.GetControlPoint(4), Vec3(4, -1, 0));
  spline.SetControlPoint(1, {1, 1, 0});
  spline.SetControlPointMode(4, BezierControlPointMode::Mirrored);
  EXPECT_EQ(spline.GetControlPoint(2), Vec3(2, 1, 0));
}

TEST_F(SplineTest, OpenEndsAreNeverConstrained) {
  for (BezierControlPointMode mode : {BezierControlPointMode::Aligned, BezierControlPointMode::Mirrored}) {
    for (int32_t index : {0, 1, 5, 6}) {
      Spline& spline = MakeSpline(TwoCurvePoints());
      const std::vector<Vec3> before = spline.Points();
      spline.SetControlPointMode(index, mode);
      EXPECT_EQ(spline.GetControlPointMode(index), mode);
      EXPECT_EQ(spline.Points(), before) << "index " << index;
      // Moving a point at an open end never reaches across the neighbouring anchor.
      spline.SetControlPoint(index, before[static_cast<std::size_t>(index)] + Vec3(0, 3, 0));
      for (int32_t i : {2, 3, 4}) EXPECT_EQ(spline.GetControlPoint(i), before[static_cast<std::size_t>(i)]) << i;
    }
  }
}

TEST_F(SplineTest, ModeOfTheFirstAnchorOfALoopIsSharedWithTheLast) {
  Spline& spline = MakeSpline(TwoCurvePoints());
  spline.SetLoop(true);
  spline.SetControlPointMode(6, BezierControlPointMode::Aligned);
  EXPECT_EQ(spline.GetControlPointMode(0), BezierControlPointMode::Aligned);
  spline.SetControlPointMode(0, BezierControlPointMode::Mirrored);
  EXPECT_EQ(spline.GetControlPointMode(6), BezierControlPointMode::Mirrored);
  // Index 0 is at its anchor: handle count - 2 stays, handle 1 becomes its reflection.
  EXPECT_EQ(spline.GetControlPoint(1), Vec3(0, 0, 0) - (spline.GetControlPoint(5) - Vec3(0, 0, 0)));
}

TEST_F(SplineTest, AddCurveSplitsTheCurveAtItsMiddle) {
  Spline& spline = MakeSpline();
  spline.AddPointAtIndex(1);
  const std::vector<Vec3> expected = {{1, 0, 0},   {2, 0, 0}, {1.5f, 0, 0}, {2.5f, 0, 0},
                                      {3.5f, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  EXPECT_EQ(spline.Points(), expected);
  EXPECT_EQ(spline.CurveCount(), 2);
  EXPECT_EQ(spline.GetControlPointMode(6), BezierControlPointMode::Free);

  // Anchor numbers 0 and beyond the last curve are ignored.
  spline.AddPointAtIndex(0);
  spline.AddPointAtIndex(3);
  spline.AddPointAtIndex(-1);
  EXPECT_EQ(spline.Points(), expected);
}

TEST_F(SplineTest, AddCurveGivesTheNewAnchorTheOldLastMode) {
  Spline& spline = MakeSpline(TwoCurvePoints());
  spline.SetControlPointMode(6, BezierControlPointMode::Mirrored);
  spline.AddPointAtIndex(2);  // splits curve 1 between (3, 0, 0) and (6, 0, 0)
  ASSERT_EQ(spline.ControlPointCount(), 10);
  EXPECT_EQ(spline.GetControlPoint(6), Vec3(4.5f, 0, 0));
  EXPECT_EQ(spline.GetControlPointMode(6), BezierControlPointMode::Mirrored);
  EXPECT_EQ(spline.GetControlPointMode(9), BezierControlPointMode::Mirrored);
  EXPECT_EQ(spline.GetControlPointMode(3), BezierControlPointMode::Free);
  // Index count - 4 is the new anchor; its inserted handles are already mirrored.
  EXPECT_EQ(spline.GetControlPoint(5), Vec3(3.5f, 0, 0));
  EXPECT_EQ(spline.GetControlPoint(7), Vec3(5.5f, 0, 0));
  EXPECT_EQ(spline.GetControlPoint(9), Vec3(6, 0, 0));
}

TEST_F(SplineTest, AddCurveOnALoopKeepsTheSeamClosed) {
  Spline& spline = MakeSpline(TwoCurvePoints());
  spline.SetControlPointMode(0, BezierControlPointMode::Mirrored);
  spline.SetLoop(true);
  spline.AddPointAtIndex(1);
  ASSERT_EQ(spline.ControlPointCount(), 10);
  EXPECT_EQ(spline.GetControlPoint(9), spline.GetControlPoint(0));
  EXPECT_EQ(spline.GetControlPointMode(9), BezierControlPointMode::Mirrored);
  EXPECT_EQ(spline.GetControlPoint(1), Vec3(0, 0, 0) - (spline.GetControlPoint(8) - Vec3(0, 0, 0)));
}

TEST_F(SplineTest, ResetRestoresTheDefaultCurveAndKeepsTheSwitches) {
  Spline& spline = MakeSpline(TwoCurvePoints());
  spline.SetLoop(true);
  spline.Reset();
  const std::vector<Vec3> expected = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  EXPECT_EQ(spline.Points(), expected);
  EXPECT_EQ(spline.GetControlPointMode(0), BezierControlPointMode::Free);
  EXPECT_EQ(spline.GetControlPointMode(3), BezierControlPointMode::Free);
  EXPECT_TRUE(spline.Loop());

  spline.SetPoints(TwoCurvePoints());
  spline.InitSpline();
  EXPECT_EQ(spline.Points(), TwoCurvePoints());
}

TEST_F(SplineTest, AuthoringDisplayDefaults) {
  Spline& spline = MakeSpline();
  EXPECT_FALSE(spline.ShowDirection());
  EXPECT_FALSE(spline.RenderWhenNotSelected());
  EXPECT_EQ(spline.GetDirectionColour(), (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(spline.GetDirectionScale(), 0.5f);
  EXPECT_EQ(spline.GetDirectionStepSize(), 10);
}

}  // namespace
