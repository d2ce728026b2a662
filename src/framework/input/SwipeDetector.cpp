/*
 * Remembers where and when the primary pointer went down and judges the whole movement once, on
 * release. Update records the press, JudgeRelease tests average speed and distance, and
 * FireForDirection picks at most one event list from the unit direction. The path between press
 * and release is not looked at.
 */
#include "src/framework/input/SwipeDetector.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"

namespace PLGameplay {

ENGINE_REGISTER(SwipeDetector, "PLGameplay.SwipeDetector")

namespace {
constexpr int kPrimaryPointer = 0;
constexpr engine::Vec2 kLeft{-1, 0};
constexpr engine::Vec2 kUp{0, 1};

engine::Vec2 PointerPosition() {
  const engine::Vec3 p = engine::Input::mousePosition();
  return {p.x, p.y};
}
}  // namespace

void SwipeDetector::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_maxAngleDiff", m_maxAngleDiff);
  v.Field("m_minDist", m_minDist);
  v.Field("m_minSpeed", m_minSpeed);
  v.Field("m_onSwipeUp", m_onSwipeUp);
  v.Field("m_onSwipeDown", m_onSwipeDown);
  v.Field("m_onSwipeLeft", m_onSwipeLeft);
  v.Field("m_onSwipeRight", m_onSwipeRight);
}

void SwipeDetector::Update() {
  if (engine::Input::GetMouseButtonDown(kPrimaryPointer)) {
    m_startPos = PointerPosition();
    m_mouseDownTime = engine::Time::time();
  }
  // Tested after the press and not as its alternative, so a press and release within one frame are
  // measured from the new start position.
  if (engine::Input::GetMouseButtonUp(kPrimaryPointer)) JudgeRelease();
}

void SwipeDetector::JudgeRelease() {
  const engine::Vec2 delta = PointerPosition() - m_startPos;
  const float duration = engine::Time::time() - m_mouseDownTime;
  const float distance = delta.Magnitude();
  // A press and release in one frame take no time: any movement then is infinitely fast.
  const bool fastEnough = duration > 0 ? distance / duration > m_minSpeed : distance > 0;
  // Both limits are exclusive. With m_minDist at zero or more, the distance passed on is above
  // zero, so the division below is defined.
  if (!fastEnough || !(distance > m_minDist)) return;
  FireForDirection(delta / distance);
}

void SwipeDetector::FireForDirection(engine::Vec2 direction) {
  const std::string& context = sceneObject()->name();
  // One angle serves both ends of an axis, since the opposite direction is 180 degrees minus it. A
  // movement of (-300, 100) lies about 18 degrees from kLeft and fires m_onSwipeRight; (300, 100)
  // lies about 162 degrees from it, leaving 18, and fires m_onSwipeLeft.
  const float fromLeft = AngleTo(direction, kLeft);
  if (fromLeft < m_maxAngleDiff) return m_onSwipeRight.Invoke(context);
  if (180.0f - fromLeft < m_maxAngleDiff) return m_onSwipeLeft.Invoke(context);
  const float fromUp = AngleTo(direction, kUp);
  if (fromUp < m_maxAngleDiff) return m_onSwipeUp.Invoke(context);
  if (180.0f - fromUp < m_maxAngleDiff) return m_onSwipeDown.Invoke(context);
}

float SwipeDetector::AngleTo(engine::Vec2 direction, engine::Vec2 axis) {
  // Clamped: a rounded dot product just past +-1 would have no arc cosine.
  const float dot = std::clamp(engine::Vec2::Dot(direction, axis), -1.0f, 1.0f);
  return std::acos(dot) * RAD_TO_DEG;
}

}  // namespace PLGameplay
