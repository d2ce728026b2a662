#pragma once
// The part of a filled image that shows, as triangles in the image's unit square
// (u to the right, v up, both 0..1). Horizontal and vertical fills cut a strip from
// the origin side; the radial fill sweeps a clock hand around the centre, starting
// from the origin side (0 bottom, 1 right, 2 top, 3 left) by `amount` x 360 degrees,
// clockwise as seen on screen unless told otherwise.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/Image.hpp"

namespace engine {

// Appends three points per triangle to `out`; nothing for an amount of 0.
void AppendFillTriangles(Image::FillMethod method, int32_t origin, bool clockwise, float amount, std::vector<Vec2>& out);

}  // namespace engine
