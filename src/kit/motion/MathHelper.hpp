#pragma once
// Range mapping of the kit.
namespace PLGameplay {

class MathHelper {
 public:
  // Maps value from [inMin, inMax] onto [outMin, outMax], extrapolating outside the input range.
  static float MapFloatUnclamped(float value, float inMin, float inMax, float outMin, float outMax) {
    return (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
  }
  // The same mapping held inside [outMin, outMax] (expects outMin <= outMax).
  static float MapFloatClamped(float value, float inMin, float inMax, float outMin, float outMax) {
    const float mapped = MapFloatUnclamped(value, inMin, inMax, outMin, outMax);
    if (mapped < outMin) return outMin;
    if (mapped > outMax) return outMax;
    return mapped;
  }
};

}  // namespace PLGameplay
