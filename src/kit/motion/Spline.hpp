#pragma once
// A chain of cubic Bezier curves on a scene object, parameterised by one t in [0, 1]
// over all curves. Control points are stored in the object's local space; anchors sit
// at indexes divisible by 3 and share one mode with their two neighbouring handles.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "src/kit/motion/BezierControlPointMode.hpp"
#include "src/kit/motion/OriginChain.hpp"

namespace PLGameplay {

class Spline : public engine::Behaviour {
  ENGINE_OBJECT(Spline, engine::Behaviour)

  Spline();

  // Computes the per-curve length shares used by distributed evaluation.
  void Awake() override;
  void Reflect(engine::ReflectVisitor& v) override;

  // Queries ------------------------------------------------------------------
  int32_t ControlPointCount() const { return static_cast<int32_t>(m_points.size()); }
  int32_t CurveCount() const { return (ControlPointCount() - 1) / 3; }
  bool Loop() const { return m_loop; }
  const std::vector<engine::Vec3>& Points() const { return m_points; }
  void SetPoints(std::vector<engine::Vec3> points) {
    m_points = std::move(points);
    PointsChanged();
  }
  engine::Vec3 GetControlPoint(int32_t index) const { return m_points[static_cast<std::size_t>(index)]; }
  BezierControlPointMode GetControlPointMode(int32_t index) const;
  bool IsInWorldSpace() const { return m_isInWorldSpace; }

  // Position at t: remapped when distributed evaluation is on, in world space when that is on.
  engine::Vec3 GetPoint(float t) const {
    const engine::Vec3 local = GetPointInternal(t, m_distributedEvaluation);
    return m_isInWorldSpace ? ToWorld(local) : local;
  }
  // Position at t in local space.
  engine::Vec3 GetPointInternal(float t, bool distributedEvaluation) const {
    // Without a whole curve there is nothing to evaluate; bad content must not read past the points.
    if (CurveCount() < 1) return {};
    const CurveAt c = SelectCurve(t, distributedEvaluation);
    const engine::Vec3* p = &m_points[static_cast<std::size_t>(c.firstPoint)];
    return GetPoint(p[0], p[1], p[2], p[3], c.localT);
  }
  // First derivative on the plain parameter, minus the object's local position; never converted.
  engine::Vec3 GetVelocity(float t) const;
  // Sampled arc length between two parameters, in local space on the plain parameter.
  // The whole length (0 to 1) is measured once per accuracy and kept until a point changes.
  float GetLengthApproximately(float startNormalizedT, float endNormalizedT, float accuracy = 50) const {
    if (startNormalizedT == 0.0f && endNormalizedT == 1.0f && wholeLengthKnown_ && wholeLengthAccuracy_ == accuracy)
      return wholeLength_;
    return LengthBetween(startNormalizedT, endNormalizedT, accuracy);
  }
  static float AccuracyToStepSize(float accuracy);
  // Nearest sampled point (as GetPoint returns it) to `worldPos`; normalizedT is -1 when nothing was sampled.
  engine::Vec3 FindClosestPoint(engine::Vec3 worldPos, float& normalizedT, float accuracy = 50) const;

  static engine::Vec3 GetPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, float t) {
    t = engine::Clamp01(t);
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
  }
  static engine::Vec3 GetFirstDerivative(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, float t);
  static engine::Vec3 GetPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t);
  static engine::Vec3 GetFirstDerivative(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t);

  // Authoring display settings -----------------------------------------------
  bool ShowDirection() const { return m_showDirection; }
  bool RenderWhenNotSelected() const { return m_renderWhenNotSelected; }
  engine::Color GetDirectionColour() const { return m_directionColour; }
  float GetDirectionScale() const { return m_directionScale; }
  int32_t GetDirectionStepSize() const { return m_stepsPerCurve; }

  // Editing ------------------------------------------------------------------
  // Takes a world position when the spline is in world space; moving an anchor drags its handles.
  void SetControlPoint(int32_t index, engine::Vec3 point);
  void SetControlPointMode(int32_t index, BezierControlPointMode mode);
  void EnforceMode(int32_t index);
  // Splits curve `anchorNumber` - 1 at a new anchor half way between its ends.
  void AddPointAtIndex(int32_t anchorNumber);
  void SetLoop(bool loop);
  // The straight segment (1, 0, 0) to (4, 0, 0) with free modes.
  void Reset();
  // Gives a spline without points the default curve.
  void InitSpline();
  void CalculateDistribution();

  // Share of the whole sampled length taken by each curve (empty until computed).
  const std::vector<float>& SegmentDistribution() const { return m_segmentDistribution; }

 private:
  struct CurveAt {
    int32_t firstPoint;
    float localT;
  };
  // The curve that t falls on and the parameter within it.
  CurveAt SelectCurve(float t, bool distributedEvaluation) const {
    const int32_t n = CurveCount();
    const CurveAt lastEnd{ControlPointCount() - 4, 1.0f};
    if (t >= 1.0f) return lastEnd;
    // Shares computed for another curve count (or never) cannot remap; the plain parameter still can.
    if (distributedEvaluation && HasDistributionFor(n)) t = RemapByLength(t);
    t = ClampParameter(t);
    const float s = t * static_cast<float>(n);
    const int32_t i = static_cast<int32_t>(s);
    if (i >= n) return lastEnd;
    return {3 * i, s - static_cast<float>(i)};
  }
  // Clamps to [0, 1] and sends NaN (a zero length divided by itself upstream) to the start.
  static float ClampParameter(float t) {
    if (!(t >= 0.0f)) return 0.0f;
    return t > 1.0f ? 1.0f : t;
  }
  float RemapByLength(float t) const;
  // The transform's TransformPoint, without walking the chain while it sits at the
  // origin (every path of both hospitals).
  engine::Vec3 ToWorld(engine::Vec3 local) const;
  float LengthBetween(float startNormalizedT, float endNormalizedT, float accuracy) const;
  bool HasDistributionFor(int32_t curveCount) const;
  // Stores a local-space point, dragging an anchor's handles and enforcing its mode.
  void SetLocalControlPoint(int32_t index, engine::Vec3 point);
  void MoveAnchorHandles(int32_t index, engine::Vec3 point);
  std::size_t ModeIndexOf(int32_t pointIndex) const { return static_cast<std::size_t>((pointIndex + 1) / 3); }
  engine::Vec3& PointAt(int32_t index) {
    PointsChanged();
    return m_points[static_cast<std::size_t>(index)];
  }
  float MeasureLength(float lo, float hi, float accuracy) const;
  // Forgets the measured whole length; every change to the points goes through here.
  void PointsChanged() { wholeLengthKnown_ = false; }

  std::vector<engine::Vec3> m_points;
  std::vector<BezierControlPointMode> m_modes;
  bool m_loop = false;
  bool m_distributedEvaluation = false;
  bool m_isInWorldSpace = false;
  bool m_showDirection = false;
  engine::Color m_directionColour{0, 1, 0, 1};
  int32_t m_stepsPerCurve = 10;
  float m_directionScale = 0.5f;
  bool m_renderWhenNotSelected = false;
  std::vector<float> m_segmentDistribution;
  // The whole length at wholeLengthAccuracy_, measured when first asked for.
  mutable bool wholeLengthKnown_ = false;
  mutable float wholeLengthAccuracy_ = 0;
  mutable float wholeLength_ = 0;
  OriginChain placement_;
};

}  // namespace PLGameplay
