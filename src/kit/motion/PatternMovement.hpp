#pragma once
// Animates one property of a scene object over a fixed duration: a delay, a rotation,
// a scale, a local position or a trip along a spline, shaped by an easing curve, with
// extra loops, ping-pong, reversal, a phase offset and a callback that receives the
// time by which the last frame overshot the end.
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "engine/curves/AnimationCurve.hpp"
#include "src/kit/motion/Spline.hpp"

namespace PLGameplay {

class PatternMovement : public engine::Behaviour {
  ENGINE_OBJECT(PatternMovement, engine::Behaviour)

  enum class TYPE : int32_t { DELAY = 0, ROTATION = 1, SCALE = 2, POSITION = 3, SPLINE = 4 };
  // Up hint when orienting along a spline, taken from the moved transform's own axes.
  enum class DirectionVector : int32_t { UP = 0, DOWN = 1, FORWARD = 2, BACKWARD = 3, LEFT = 4, RIGHT = 5 };
  using Callback = std::function<void(float overshoot)>;

  // A Pattern on the same object drives this movement, so the self-start settings are cleared.
  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(engine::ReflectVisitor& v) override;

  void Play(Callback callback = nullptr, float timeOffset = 0, float speedMultiplier = 1.0f);
  void PlayBackwards(Callback callback = nullptr, float timeOffset = 0, float speedMultiplier = 1.0f);
  // Ends the run without calling the callback; with reset the property goes back to its start.
  void Stop(bool reset = true);
  // Ends the run without calling the callback; a later Play starts over.
  void Pause();

  void SetMovementTarget(engine::Transform* trans) { m_MovementTransform = trans; }
  void SetLoops(int32_t loops) { m_loops = loops; }
  float Duration() const { return m_duration; }
  int32_t Loops() const { return m_loops; }
  TYPE PatternType() const { return m_type; }
  TYPE GetPatternType() const { return m_type; }
  bool PlayAtStart() const { return m_playAtStart; }
  engine::Vec3 Initial() const { return m_initial; }
  engine::Vec3 GetStart() const { return m_initial; }
  engine::Vec3 End() const { return m_end; }
  engine::Vec3 GetEnd() const { return m_end; }
  // The transform animated: the one set by SetMovementTarget, else the object's own.
  engine::Transform* MovementTransform() const;
  DirectionVector RotationDirectionVector() const { return m_rotationDirectionVector; }
  void SetRotationDirectionVector(DirectionVector direction) { m_rotationDirectionVector = direction; }
  bool Orientate() const { return m_orientateToSplineDirection; }
  void SetOrientate(bool orientate) { m_orientateToSplineDirection = orientate; }

  // Authoring operations.
  void GrabRotationInitial();
  void GrabRotationEnd();
  void GrabScaleInitial();
  void GrabScaleEnd();
  void SetPositionInitial(engine::Vec3 pos) { m_initial = pos; }
  void SetPositionEnd(engine::Vec3 pos) { m_end = pos; }
  void ApplyOffset(engine::Vec3 offset);
  void SetEditorValues(engine::Color colour) { m_directionColour = colour; }
  engine::Vec3 GetSplinePoint(float t) const;
  int32_t GetSplineCount() const;
  engine::Color GetSplineDirectionColour() const { return m_directionColour; }

 private:
  void Begin(Callback callback, float timeOffset, float speedMultiplier, bool reversed);
  void Apply(float ratio);
  engine::Vec3 GetValue(float ratio) const;
  void SplineRotation(float d);
  engine::Vec3 GetSplineDirection(float t) const;
  void FinishRunOrLoop();

  TYPE m_type = TYPE::DELAY;
  engine::Vec3 m_initial{0, 0, 0};
  engine::Vec3 m_end{1, 1, 1};
  bool m_pingpong = false;
  bool m_reversed = false;
  float m_duration = 0;
  int32_t m_loops = 0;
  engine::AnimationCurve m_curve;
  float m_initialTime = 0;
  float m_timeOffset = 0;
  bool m_playAtStart = false;
  engine::Ref<Spline> m_spline;
  DirectionVector m_rotationDirectionVector = DirectionVector::UP;
  bool m_orientateToSplineDirection = false;
  engine::Color m_directionColour{0, 1, 0, 1};

  float m_timer = 0;
  bool m_active = false;
  bool m_internalReversed = false;
  int32_t m_currentLoops = 0;
  Callback m_callback;
  float m_speedMultiplier = 1.0f;
  engine::Ref<engine::Transform> m_MovementTransform;
};

}  // namespace PLGameplay
