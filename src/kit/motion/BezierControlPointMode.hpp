#pragma once
#include <cstdint>

namespace PLGameplay {

// How the two handles around a spline anchor are kept in step while editing.
enum class BezierControlPointMode : int32_t {
  // Handles move independently.
  Free = 0,
  // The enforced handle points away from the fixed one through the anchor, keeping its own length.
  Aligned = 1,
  // The enforced handle is the point reflection of the fixed one through the anchor.
  Mirrored = 2,
};

}  // namespace PLGameplay
