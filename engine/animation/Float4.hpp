#pragma once
// Four floats worked on together: one register where the target has them (SSE,
// wasm SIMD), plain floats elsewhere. Each lane does exactly the operation the
// scalar code would, so results stay the same to the bit.
#include <cstring>

namespace engine {

using Float4 = float __attribute__((vector_size(16)));

inline Float4 Load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

}  // namespace engine
