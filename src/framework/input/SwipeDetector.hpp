#pragma once
// Recognises quick straight swipes of the primary pointer and fires one of four
// authored event lists on release. A swipe counts when it is longer than m_minDist
// pixels and faster than m_minSpeed pixels per second on average; its direction is
// the axis within m_maxAngleDiff degrees of it, the horizontal axis tested first.
// A finger moving leftwards fires m_onSwipeRight and one moving rightwards fires
// m_onSwipeLeft (the lists are named after where the content moves to).
// Screen coordinates: origin bottom-left, y up.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/SerializedEvent.hpp"

namespace PLGameplay {

class SwipeDetector : public engine::Behaviour {
  ENGINE_OBJECT(SwipeDetector, engine::Behaviour)
 public:
  static constexpr float RAD_TO_DEG = 57.29578f;

  engine::SerializedEvent& OnSwipeUp() { return m_onSwipeUp; }
  engine::SerializedEvent& OnSwipeDown() { return m_onSwipeDown; }
  engine::SerializedEvent& OnSwipeLeft() { return m_onSwipeLeft; }
  engine::SerializedEvent& OnSwipeRight() { return m_onSwipeRight; }

  void Reflect(engine::ReflectVisitor& v) override;
  void Update() override;

 private:
  void JudgeRelease();
  void FireForDirection(engine::Vec2 direction);
  static float AngleTo(engine::Vec2 direction, engine::Vec2 axis);

  float m_maxAngleDiff = 45.0f;
  float m_minDist = 60.0f;
  float m_minSpeed = 1500.0f;
  engine::SerializedEvent m_onSwipeUp;
  engine::SerializedEvent m_onSwipeDown;
  engine::SerializedEvent m_onSwipeLeft;
  engine::SerializedEvent m_onSwipeRight;
  // Where and when the primary pointer last went down; (0, 0) at time 0 before any press.
  engine::Vec2 m_startPos{};
  float m_mouseDownTime = 0.0f;
};

}  // namespace PLGameplay
