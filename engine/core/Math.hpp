#pragma once
// Small vector and rotation types of the engine. Coordinates are left-handed like
// most game editors: +X right, +Y up, +Z forward. Angles in the API are degrees.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1.17549435e-38f;  // smallest normal float

// Bit for bit (0 and -0 differ; a NaN is the same only as its own bits): for code that
// keeps what it derived from a value and must know whether the value is exactly the one
// it saw. The builtin: std::bit_cast is missing from the browser toolchain's library.
inline uint32_t FloatBits(float f) { return __builtin_bit_cast(uint32_t, f); }
inline bool SameBits(float a, float b) { return FloatBits(a) == FloatBits(b); }
inline uint64_t DoubleBits(double d) { return __builtin_bit_cast(uint64_t, d); }
inline bool SameBits(double a, double b) { return DoubleBits(a) == DoubleBits(b); }

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vec3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vec3{};
  }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  // Interpolation with t clamped to [0, 1].
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = d.Magnitude();
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
  }
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA colour with components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }

  constexpr Quat operator*(Quat b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Vec3 operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
  }
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
  Quat Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m > 0 ? Quat{x / m, y / m, z / m, w / m} : Identity();
  }
  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    // sin(±0) is ±0 and cos(±0) is 1: Euler angles are mostly zero on two axes.
    float s = h == 0 ? h : std::sin(h);
    float c = h == 0 ? 1.0f : std::cos(h);
    return {n.x * s, n.y * s, n.z * s, c};
  }
  // Rotation about Z, then X, then Y (the usual editor convention): the product
  // AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward), written out
  // with the same operations in the same order (the zero parts of the axis
  // rotations stay, as 0 * s, so signed zeros come out the same).
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    // A turn about one axis, the other two angles exactly +0: the product's zero
    // terms all sum to +0 and the rest to that axis rotation itself, as long as its
    // sine and cosine are not 0 (then the product below decides the zeros' signs).
    const uint32_t xBits = FloatBits(xDeg);
    const uint32_t yBits = FloatBits(yDeg);
    const uint32_t zBits = FloatBits(zDeg);
    if ((xBits | yBits | zBits) == 0) return Identity();
    float s, c;
    if ((yBits | zBits) == 0) {
      HalfAngleSinCos(xDeg, s, c);
      if (s != 0 && c != 0) return {s, 0, 0, c};
    } else if ((xBits | zBits) == 0) {
      HalfAngleSinCos(yDeg, s, c);
      if (s != 0 && c != 0) return {0, s, 0, c};
    } else if ((xBits | yBits) == 0) {
      HalfAngleSinCos(zDeg, s, c);
      if (s != 0 && c != 0) return {0, 0, s, c};
    }
    float sx, cx, sy, cy, sz, cz;
    HalfAngleSinCos(xDeg, sx, cx);
    HalfAngleSinCos(yDeg, sy, cy);
    HalfAngleSinCos(zDeg, sz, cz);
    // a = (0 s_y, s_y, 0 s_y, c_y), b = (s_x, 0 s_x, 0 s_x, c_x).
    const float ax = 0.0f * sy, ay = sy, az = 0.0f * sy, aw = cy;
    const float bx = sx, by = 0.0f * sx, bz = 0.0f * sx, bw = cx;
    const float px = aw * bx + ax * bw + ay * bz - az * by;
    const float py = aw * by + ay * bw + az * bx - ax * bz;
    const float pz = aw * bz + az * bw + ax * by - ay * bx;
    const float pw = aw * bw - ax * bx - ay * by - az * bz;
    // c = (0 s_z, 0 s_z, s_z, c_z).
    const float cxz = 0.0f * sz, cyz = 0.0f * sz, czz = sz, cw = cz;
    return {pw * cxz + px * cw + py * czz - pz * cyz, pw * cyz + py * cw + pz * cxz - px * czz,
            pw * czz + pz * cw + px * cyz - py * cxz, pw * cw - px * cxz - py * cyz - pz * czz};
  }
  // sin and cos of half the angle, as AngleAxis takes them.
  static void HalfAngleSinCos(float degrees, float& s, float& c) {
    const float h = degrees * kDeg2Rad * 0.5f;
    s = h == 0 ? h : std::sin(h);
    c = h == 0 ? 1.0f : std::cos(h);
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  // Euler angles in degrees, each in [0, 360), inverse of Euler().
  Vec3 EulerAngles() const;
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  static Quat Slerp(Quat a, Quat b, float t);
  static float Angle(Quat a, Quat b);
};

inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline float InverseLerp(float a, float b, float v) {
  return a != b ? std::clamp((v - a) / (b - a), 0.0f, 1.0f) : 0.0f;
}
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

// Column-major 4x4 matrix (m[column][row]) for transforms and cameras.
struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;   // with perspective divide
  Vec3 MultiplyVector(Vec3 v) const;  // ignores translation
  Vec4 operator*(Vec4 v) const;
  Mat4 Inverse() const;
};

// Vectors and rotations bit for bit, as SameBits(float, float).
inline bool SameBits(const Vec2& a, const Vec2& b) {
  return ((FloatBits(a.x) ^ FloatBits(b.x)) | (FloatBits(a.y) ^ FloatBits(b.y))) == 0;
}
inline bool SameBits(const Vec3& a, const Vec3& b) {
  return ((FloatBits(a.x) ^ FloatBits(b.x)) | (FloatBits(a.y) ^ FloatBits(b.y)) | (FloatBits(a.z) ^ FloatBits(b.z))) == 0;
}
inline bool SameBits(const Quat& a, const Quat& b) {
  return ((FloatBits(a.x) ^ FloatBits(b.x)) | (FloatBits(a.y) ^ FloatBits(b.y)) | (FloatBits(a.z) ^ FloatBits(b.z)) |
          (FloatBits(a.w) ^ FloatBits(b.w))) == 0;
}

}  // namespace engine
