/*
 * Registers the event recorder's type name in a single translation unit.
 */
#include "tests/engine/animation/AnimatorTestSupport.hpp"

namespace engine::animation_test {
ENGINE_REGISTER(EventRecorder, "Tests.Animation.EventRecorder")
}  // namespace engine::animation_test
