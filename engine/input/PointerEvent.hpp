#pragma once
// One pointer happening as a platform reports it: a finger or the mouse going down,
// moving or going up at a position in screen pixels (origin bottom-left, y up).
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

struct PointerEvent {
  enum class Type { Press, Move, Release };
  Type type = Type::Press;
  // 0 is the primary pointer (the mouse, or the first finger); other fingers count up.
  int32_t pointerId = 0;
  Vec2 position;
  constexpr bool operator==(const PointerEvent&) const = default;
};

}  // namespace engine
