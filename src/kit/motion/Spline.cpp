/*
 * Evaluates and edits a chain of cubic curves in which neighbours share an anchor: n curves need
 * 3n + 1 points and n + 1 modes. A query goes through SelectCurve, which picks four points and a
 * local parameter, after RemapByLength has bent t when distributed evaluation is on. The length
 * shares it uses come from CalculateDistribution, which Awake runs; edits do not refresh them, so
 * call it again after changing points. Edits reach the points through PointAt or call
 * PointsChanged themselves, because either way the remembered whole length must be dropped.
 */
#include "src/kit/motion/Spline.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.hpp"

namespace PLGameplay {

using engine::Vec3;

ENGINE_REGISTER(Spline, "PLGameplay.Spline")

namespace {

// A share of zero belongs to a curve without length: every local parameter names the same point.
float PartOfShare(float part, float share) { return share > 0.0f ? part / share : 0.0f; }

}  // namespace

Spline::Spline() { Reset(); }

// The shares are not among the reflected fields, so they are computed here from the points.
void Spline::Awake() { CalculateDistribution(); }

void Spline::Reflect(engine::ReflectVisitor& v) {
  // Loading and cloning write the points through here.
  PointsChanged();
  Super::Reflect(v);
  v.Field("m_points", m_points);
  v.Field("m_modes", m_modes);
  v.Field("m_loop", m_loop);
  v.Field("m_distributedEvaluation", m_distributedEvaluation);
  v.Field("m_isInWorldSpace", m_isInWorldSpace);
  v.Field("m_showDirection", m_showDirection);
  v.Field("m_directionColour", m_directionColour);
  v.Field("m_stepsPerCurve", m_stepsPerCurve);
  v.Field("m_directionScale", m_directionScale);
  v.Field("m_renderWhenNotSelected", m_renderWhenNotSelected);
}

// Points 2, 3 and 4 all map to mode 1, since (index + 1) / 3 rounds down. The index is not range
// checked, so it must name an existing point.
BezierControlPointMode Spline::GetControlPointMode(int32_t index) const { return m_modes[ModeIndexOf(index)]; }

// ---- curve functions ---------------------------------------------------------

Vec3 Spline::GetFirstDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  // Clamping makes any t outside [0, 1] give the tangent at the nearer end: 3(p1 - p0) at the
  // start and 3(p3 - p2) at the finish.
  t = engine::Clamp01(t);
  float u = 1.0f - t;
  return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

Vec3 Spline::GetPoint(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
  t = engine::Clamp01(t);
  float u = 1.0f - t;
  return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

Vec3 Spline::GetFirstDerivative(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
  return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
}

// ---- evaluation --------------------------------------------------------------

bool Spline::HasDistributionFor(int32_t curveCount) const {
  // RemapByLength divides by the curve count and indexes the shares by curve, so both conditions
  // must hold before it runs. Only the count is compared: shares measured before a point moved
  // still pass.
  return curveCount > 0 && m_segmentDistribution.size() == static_cast<std::size_t>(curveCount);
}

// Turns a fraction of the length into the plain parameter, in which every curve takes an equal
// 1/n. With shares 0.25 and 0.75, t = 0.5 lies 0.25 into the second curve, a third of its share,
// so the result is 0.5 + 0.5 / 3, about 0.667.
float Spline::RemapByLength(float t) const {
  const std::vector<float>& share = m_segmentDistribution;
  const int32_t n = CurveCount();
  const float perCurve = 1.0f / static_cast<float>(n);
  // With one curve there is no share after the first to walk to (a NaN t gets here).
  if (n == 1 || t <= share[0]) return perCurve * PartOfShare(t, share[0]);
  float prev = share[0];
  int32_t k = 1;
  // Stopping at the last curve keeps the index in range even when rounding leaves the sum of the
  // shares a little below t.
  while (k < n - 1 && prev + share[static_cast<std::size_t>(k)] < t) {
    prev += share[static_cast<std::size_t>(k)];
    ++k;
  }
  return perCurve * static_cast<float>(k) + perCurve * PartOfShare(t - prev, share[static_cast<std::size_t>(k)]);
}

Vec3 Spline::ToWorld(Vec3 local) const { return placement_.TransformPoint(*transform(), local); }

Vec3 Spline::GetVelocity(float t) const {
  if (CurveCount() < 1) return {};
  CurveAt c = SelectCurve(t, false);
  // Curve i owns points 3i to 3i + 3, so four points can be read from here whenever there is at
  // least one curve.
  const Vec3* p = &m_points[static_cast<std::size_t>(c.firstPoint)];
  return GetFirstDerivative(p[0], p[1], p[2], p[3], c.localT) - transform()->localPosition();
}

float Spline::AccuracyToStepSize(float accuracy) {
  if (accuracy <= 0.0f) return 0.2f;
  // Accuracy 50 gives a step of 0.02; 5 or less gives the coarsest step of 0.2, and 1000 or more
  // the finest of 0.001.
  return std::clamp(1.0f / accuracy, 0.001f, 0.2f);
}

float Spline::LengthBetween(float startNormalizedT, float endNormalizedT, float accuracy) const {
  // The ends may come in either order and are cut to [0, 1], so the length is the same both ways
  // round.
  const float lo = std::max(std::min(startNormalizedT, endNormalizedT), 0.0f);
  const float hi = std::min(std::max(startNormalizedT, endNormalizedT), 1.0f);
  // Walkers ask for the whole length every frame; the same points give the same sum.
  if (lo == 0.0f && hi == 1.0f) {
    // Only one accuracy is remembered, so callers alternating between 50 and 100 make it measure
    // again each time.
    if (!wholeLengthKnown_ || !(wholeLengthAccuracy_ == accuracy)) {
      wholeLength_ = MeasureLength(lo, hi, accuracy);
      wholeLengthAccuracy_ = accuracy;
      wholeLengthKnown_ = true;
    }
    return wholeLength_;
  }
  return MeasureLength(lo, hi, accuracy);
}

float Spline::MeasureLength(float lo, float hi, float accuracy) const {  // A span clipped away entirely (both ends past the same end of [0, 1]) has no length; walking
  // it with a negative step would never end.
  if (!(lo < hi)) return 0.0f;
  // The step is a fraction of the span, not of the whole spline: at accuracy 100 a span from 0.25
  // to 0.5 is still cut into about 100 chords, each 0.0025 wide.
  const float step = (hi - lo) * AccuracyToStepSize(accuracy);
  Vec3 prev = GetPointInternal(lo, false);
  float length = 0.0f;
  float t = lo + step;
  while (t < hi) {
    Vec3 p = GetPointInternal(t, false);
    length += Vec3::Distance(prev, p);
    prev = p;
    const float next = t + step;
    // A step below the float resolution at t would never reach hi.
    if (next == t) break;
    t = next;
  }
  // The closing chord runs to hi itself, so rounding in t, or leaving the loop early, does not cut
  // the span short.
  return length + Vec3::Distance(prev, GetPointInternal(hi, false));
}

// Tries samples at a fixed step and keeps the nearest. Since they come from GetPoint, worldPos
// must be in the space GetPoint returns, and normalizedT can be passed back to GetPoint.
Vec3 Spline::FindClosestPoint(Vec3 worldPos, float& normalizedT, float accuracy) const {
  normalizedT = -1.0f;
  float best = std::numeric_limits<float>::infinity();
  Vec3 result{};
  const float step = AccuracyToStepSize(accuracy);
  for (float t = 0.0f; t < 1.0f; t += step) {
    Vec3 p = GetPoint(t);
    float d = (worldPos - p).SqrMagnitude();
    // The strict comparison keeps the earliest of equally near samples. A NaN distance never wins,
    // so a NaN position leaves normalizedT at -1 and the result at zero.
    if (d < best) {
      best = d;
      normalizedT = t;
      result = p;
    }
  }
  return result;
}

void Spline::CalculateDistribution() {
  const int32_t n = CurveCount();
  m_segmentDistribution.assign(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
  if (n < 1) return;
  // Lengths are sampled on the plain parameter, so the shares being replaced have no influence on
  // the new ones.
  const float total = GetLengthApproximately(0.0f, 1.0f, 100.0f);
  const float perCurve = 1.0f / static_cast<float>(n);
  for (int32_t k = 0; k < n; ++k) {
    float& share = m_segmentDistribution[static_cast<std::size_t>(k)];
    // A spline without length has no length to share out: equal shares keep the plain parameter.
    if (!(total > 0.0f)) {
      share = perCurve;
      continue;
    }
    // Curves of length 1 and 3 get shares 0.25 and 0.75. Each curve is sampled more finely here
    // than within the total, so the shares add up to 1 only approximately.
    share = GetLengthApproximately(perCurve * static_cast<float>(k), perCurve * static_cast<float>(k + 1), 100.0f) /
            total;
  }
}

// ---- editing -----------------------------------------------------------------

void Spline::SetControlPoint(int32_t index, Vec3 point) {
  if (m_isInWorldSpace) point = transform()->InverseTransformPoint(point);
  SetLocalControlPoint(index, point);
}

void Spline::SetLocalControlPoint(int32_t index, Vec3 point) {
  // This has to come before the store: the handles move by the difference between the new point
  // and the old one, which is still in place here.
  if (index % 3 == 0) MoveAnchorHandles(index, point);
  PointAt(index) = point;
  EnforceMode(index);
}

void Spline::MoveAnchorHandles(int32_t index, Vec3 point) {
  const Vec3 delta = point - PointAt(index);
  const int32_t count = ControlPointCount();
  // In a loop the first and last points are one anchor stored twice, so both copies are written,
  // and its two handles are point 1 and the last but one.
  if (m_loop && index == 0) {
    PointAt(1) += delta;
    PointAt(count - 2) += delta;
    PointAt(count - 1) = point;
    return;
  }
  if (m_loop && index == count - 1) {
    PointAt(0) = point;
    PointAt(1) += delta;
    PointAt(index - 1) += delta;
    return;
  }
  // An end anchor of an open spline has a handle on one side only, hence the range checks.
  if (index > 0) PointAt(index - 1) += delta;
  if (index + 1 < count) PointAt(index + 1) += delta;
}

void Spline::EnforceMode(int32_t index) {
  const std::size_t m = ModeIndexOf(index);
  const BezierControlPointMode mode = m_modes[m];
  if (mode == BezierControlPointMode::Free) return;
  // The open ends of a spline have only one handle each, so there is nothing to keep in step.
  if (!m_loop && (m == 0 || m == m_modes.size() - 1)) return;

  const int32_t count = ControlPointCount();
  const int32_t middle = static_cast<int32_t>(m) * 3;
  // Points 0 and count - 1 coincide in a loop, so stepping over the seam skips the duplicate: -1
  // becomes count - 2, and count becomes 1.
  const auto wrapBelow = [count](int32_t i) { return i < 0 ? count - 2 : i; };
  const auto wrapAbove = [count](int32_t i) { return i >= count ? 1 : i; };
  int32_t fixedIndex = 0;
  int32_t enforcedIndex = 0;
  // The handle being edited stays put and the opposite one follows; when the anchor itself is
  // given, the handle before it leads. For index 4 the anchor is 3, handle 4 is fixed and handle 2
  // is moved.
  if (index <= middle) {
    fixedIndex = wrapBelow(middle - 1);
    enforcedIndex = wrapAbove(middle + 1);
  } else {
    fixedIndex = wrapAbove(middle + 1);
    enforcedIndex = wrapBelow(middle - 1);
  }

  const Vec3 anchor = PointAt(middle);
  Vec3 tangent = anchor - PointAt(fixedIndex);
  // Aligned takes over only the direction and keeps the moved handle's own distance. Otherwise the
  // handle is a mirror image: anchor (3, 0, 0) with fixed handle (4, 1, 0) puts the other at (2,
  // -1, 0).
  if (mode == BezierControlPointMode::Aligned) tangent = tangent.Normalized() * Vec3::Distance(anchor, PointAt(enforcedIndex));
  PointAt(enforcedIndex) = anchor + tangent;
}

void Spline::SetControlPointMode(int32_t index, BezierControlPointMode mode) {
  const std::size_t m = ModeIndexOf(index);
  m_modes[m] = mode;
  // The first and last modes belong to the same anchor in a loop, so they are kept equal.
  if (m_loop) {
    if (m == 0)
      m_modes.back() = mode;
    else if (m == m_modes.size() - 1)
      m_modes.front() = mode;
  }
  EnforceMode(index);
}

void Spline::SetLoop(bool loop) {
  // Set before the point is stored, because MoveAnchorHandles and EnforceMode read it: with it on,
  // storing point 0 also copies it onto the last point and applies the mode across the seam.
  m_loop = loop;
  if (!loop) return;
  m_modes.back() = m_modes.front();
  // Point 0 stays where it is, so it goes in as the local point it is stored as, whatever the space setting.
  SetLocalControlPoint(0, m_points.front());
}

void Spline::AddPointAtIndex(int32_t anchorNumber) {
  const int32_t p = 3 * anchorNumber;
  if (p <= 0 || p >= ControlPointCount()) return;
  const Vec3 mid = (PointAt(p - 3) + PointAt(p)) / 2.0f;
  const Vec3 unitX{1, 0, 0};
  const Vec3 inserted[] = {mid - unitX, mid, mid + unitX};
  // Inserting ahead of the handle at p - 1 leaves that handle next to its own anchor. For the
  // default points and anchor 1, the x values become 1, 2, 1.5, 2.5, 3.5, 3, 4: two curves meeting
  // at 2.5.
  m_points.insert(m_points.begin() + (p - 1), std::begin(inserted), std::end(inserted));
  PointsChanged();
  m_modes.push_back(m_modes.back());
  EnforceMode(ControlPointCount() - 4);
  if (m_loop) {
    m_points.back() = m_points.front();
    m_modes.back() = m_modes.front();
    EnforceMode(0);
  }
}

void Spline::Reset() {
  // Four points make one curve with two anchors, hence the two modes below.
  m_points = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  PointsChanged();
  m_modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
}

void Spline::InitSpline() {
  if (m_points.empty()) Reset();
}

}  // namespace PLGameplay
