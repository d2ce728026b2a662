#include "engine/draw/ImageFill.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void AppendRect(float u0, float v0, float u1, float v1, std::vector<Vec2>& out) {
  out.insert(out.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u0, v0}, {u1, v1}, {u1, v0}});
}

// Where a ray from the centre at `angle` (radians, counter-clockwise from +u) leaves the square.
Vec2 SquareEdgePoint(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float reach = 0.5f / std::max(std::fabs(c), std::fabs(s));
  return {0.5f + c * reach, 0.5f + s * reach};
}

void AppendRadial(int32_t origin, bool clockwise, float amount, std::vector<Vec2>& out) {
  // Origin sides as angles: bottom, right, top, left.
  static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
  const float start = kStart[((origin % 4) + 4) % 4];
  const float sweep = amount * 2.0f * kPi * (clockwise ? -1.0f : 1.0f);
  const Vec2 centre{0.5f, 0.5f};
  Vec2 previous = SquareEdgePoint(start);
  // The boundary bends at the corners (odd multiples of 45 degrees); step corner to corner.
  const float quarter = kPi / 2;
  const float dir = clockwise ? -1.0f : 1.0f;
  float travelled = 0;
  const float total = std::fabs(sweep);
  // Rounding may leave a sliver of a step at the end; it would only add a zero-area triangle.
  while (total - travelled > 1e-5f) {
    const float at = start + dir * travelled;
    // Distance to the next corner in the sweep direction.
    const float phase = (at - kPi / 4) / quarter;
    const float nextCorner = clockwise ? std::ceil(phase - 1e-5f) - 1.0f : std::floor(phase + 1e-5f) + 1.0f;
    const float toCorner = std::fabs(nextCorner * quarter + kPi / 4 - at);
    const float step = std::min(toCorner, total - travelled);
    travelled += step;
    const Vec2 next = SquareEdgePoint(start + dir * travelled);
    out.insert(out.end(), {centre, previous, next});
    previous = next;
  }
}

}  // namespace

void AppendFillTriangles(Image::FillMethod method, int32_t origin, bool clockwise, float amount, std::vector<Vec2>& out) {
  amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  switch (method) {
    case Image::FillMethod::Horizontal:
      if (origin == 1)
        AppendRect(1 - amount, 0, 1, 1, out);
      else
        AppendRect(0, 0, amount, 1, out);
      return;
    case Image::FillMethod::Vertical:
      if (origin == 1)
        AppendRect(0, 1 - amount, 1, 1, out);
      else
        AppendRect(0, 0, 1, amount, out);
      return;
    case Image::FillMethod::Radial360:
      if (amount >= 1)
        AppendRect(0, 0, 1, 1, out);
      else
        AppendRadial(origin, clockwise, amount, out);
      return;
  }
}

}  // namespace engine
