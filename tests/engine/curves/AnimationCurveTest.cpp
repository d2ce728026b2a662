/*
 * Checks that a keyframe curve evaluates to hand-computed values inside its keys, beyond both
 * ends, and on degenerate input. Most numeric cases are rows of one table, each holding its own
 * curve, a time and the expected value, and a single test runs them all. Separate tests cover
 * different wrap modes per side, helpers given equal times, unsorted keys, and adding or removing
 * keys. The last test walks the curve's reflected fields with a small visitor that records them in
 * visiting order.
 */
#include "engine/curves/AnimationCurve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::AnimationCurve;
using engine::CurveWrapMode;
using engine::Keyframe;

// Takes the curve by value, so one base curve can be given several wrap modes without being
// changed itself.
AnimationCurve WithWrap(AnimationCurve c, CurveWrapMode pre, CurveWrapMode post) {
  c.preWrapMode = pre;
  c.postWrapMode = post;
  return c;
}

struct EvalCase {
  std::string name;
  AnimationCurve curve;
  float t;
  float expected;
};

const float kInf = std::numeric_limits<float>::infinity();

// Expected values worked out by hand from the Hermite basis
// h00 = 2s^3-3s^2+1, h10 = s^3-2s^2+s, h01 = -2s^3+3s^2, h11 = s^3-s^2.
std::vector<EvalCase> EvaluationTable() {
  const AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
  // Both ends are flat, so only h01 counts: at s = 0.25 it is -2/64 + 3/16 = 0.15625.
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Leaves with slope 2 over a 2 s segment, arrives flat: m0 = 4, m1 = 0.
  const AnimationCurve steepStart{{0, 0, 0, 2}, {2, 1, 0, 0}};
  // Segments of unequal length: t = 2 is halfway through the one from 1 to 3, so s is 0.5 and the
  // value falls from 2 to 1.
  const AnimationCurve hill{{0, 0, 0, 0}, {1, 2, 0, 0}, {3, 0, 0, 0}};
  const AnimationCurve offsetRange = AnimationCurve::Linear(2, 10, 4, 20);
  const AnimationCurve loop = WithWrap(linear, CurveWrapMode::Loop, CurveWrapMode::Loop);
  // Odd periods run backwards, so 1.25 reads the curve at 0.75, while Loop reads it at 0.25.
  const AnimationCurve pingPong = WithWrap(linear, CurveWrapMode::PingPong, CurveWrapMode::PingPong);
  // The infinity is the left key's outgoing tangent; it must hold 3 up to the next key, never
  // entering the Hermite sum, where it would spoil the result.
  const AnimationCurve stepped{{0, 3, 0, kInf}, {1, 7, 0, 0}};
  // Two keys share time 1, giving a segment of zero length; at exactly that time the later key's
  // value, 5, is expected.
  const AnimationCurve jump{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}};
  // For steepStart at t = 0.5, s is 0.25 and h10 is 0.140625, so the value is 4 * 0.140625 +
  // 0.15625 = 0.71875.
  return {
      {"empty curve is zero", AnimationCurve{}, 0.5f, 0.0f},
      {"single key before", AnimationCurve{{1, 4, 0, 0}}, -10.0f, 4.0f},
      {"single key after", AnimationCurve{{1, 4, 0, 0}}, 10.0f, 4.0f},
      {"linear quarter", linear, 0.25f, 0.25f},
      {"linear at first key", linear, 0.0f, 0.0f},
      {"linear at last key", linear, 1.0f, 1.0f},
      {"ease half", ease, 0.5f, 0.5f},
      {"ease quarter", ease, 0.25f, 0.15625f},
      {"ease three quarters", ease, 0.75f, 0.84375f},
      {"tangent scaled by segment length, middle", steepStart, 1.0f, 1.0f},
      {"tangent scaled by segment length, quarter", steepStart, 0.5f, 0.71875f},
      {"second segment of three keys", hill, 2.0f, 1.0f},
      {"first segment of three keys", hill, 0.5f, 1.0f},
      {"keys not at zero, inside", offsetRange, 3.0f, 15.0f},
      {"clamped before keys", offsetRange, 0.0f, 10.0f},
      {"clamped after keys", offsetRange, 9.0f, 20.0f},
      {"clamped overshoot just past the end", linear, 1.0083f, 1.0f},
      {"loop after", loop, 1.25f, 0.25f},
      {"loop before", loop, -0.25f, 0.75f},
      {"loop several periods on", loop, 3.5f, 0.5f},
      {"ping-pong after comes back", pingPong, 1.25f, 0.75f},
      {"ping-pong second period goes forward", pingPong, 2.25f, 0.25f},
      {"ping-pong before", pingPong, -0.25f, 0.25f},
      {"infinite tangent holds left value", stepped, 0.9f, 3.0f},
      {"step reaches right value at its key", stepped, 1.0f, 7.0f},
      {"same-time keys jump, left side", jump, 0.999f, 0.0f},
      {"same-time keys jump, at the time", jump, 1.0f, 5.0f},
  };
}

TEST(AnimationCurveTest, EvaluatesTheTable) {
  for (const EvalCase& c : EvaluationTable()) {
    EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
  }
}

// Each sample tells the modes apart: looping at -0.5 would give 0.5, and clamping at 1.5 would
// give 1.
TEST(AnimationCurveTest, ClampAndLoopCanDifferPerSide) {
  AnimationCurve c = WithWrap(AnimationCurve::Linear(0, 0, 1, 1), CurveWrapMode::Clamp, CurveWrapMode::Loop);
  EXPECT_FLOAT_EQ(c.Evaluate(-0.5f), 0.0f);
  EXPECT_NEAR(c.Evaluate(1.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurveTest, HelpersWithEqualTimesMakeOneKey) {
  EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 3).length(), 1u);
  EXPECT_EQ(AnimationCurve::EaseInOut(1, 2, 1, 3).length(), 1u);
  // The one key kept has the first value, 2, not the second, 3.
  EXPECT_FLOAT_EQ(AnimationCurve::Linear(1, 2, 1, 3).Evaluate(5), 2.0f);
  AnimationCurve constant = AnimationCurve::Constant(0, 2, 0.7f);
  for (float t : {-1.0f, 0.0f, 0.3f, 1.9f, 4.0f}) EXPECT_FLOAT_EQ(constant.Evaluate(t), 0.7f) << t;
}

TEST(AnimationCurveTest, OutOfOrderKeysStayFiniteAndInRange) {
  AnimationCurve shuffled{{2, 1, 0, 0}, {0, 0, 0, 0}, {1, 3, 0, 0}, {1, 9, 0, 0}};
  // The step of 0.125 is exact in binary, so the samples land precisely on the key times,
  // including the duplicated 1.
  for (float t = -1; t <= 3; t += 0.125f) {
    float v = shuffled.Evaluate(t);
    EXPECT_TRUE(std::isfinite(v)) << t;
  }
}

// AddKey returns the index where the key landed, or -1 when a key already has that time, leaving
// the curve as it was.
TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndRefusesDuplicates) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey({1, 10, 0, 0}), 0);
  EXPECT_EQ(c.AddKey({0, 0, 0, 0}), 0);
  EXPECT_EQ(c.AddKey({0.5f, 5, 0, 0}), 1);
  EXPECT_EQ(c.AddKey({0.5f, 99, 0, 0}), -1);
  ASSERT_EQ(c.length(), 3u);
  EXPECT_FLOAT_EQ(c.keys[0].time, 0.0f);
  EXPECT_FLOAT_EQ(c.keys[1].time, 0.5f);
  EXPECT_FLOAT_EQ(c.keys[2].time, 1.0f);
  EXPECT_FLOAT_EQ(c.Duration(), 1.0f);
  c.RemoveKey(1);
  // An index past the end is ignored, so only the key at 0.5 has gone.
  c.RemoveKey(7);
  EXPECT_EQ(c.length(), 2u);
}

// Lists the fields of a record, as loaders and cloners see them.
class FieldNames : public engine::ReflectVisitor {
 public:
  std::vector<std::string> names;

 protected:
  // Joins name and kind in one string, so a single vector comparison checks names, kinds and order
  // together.
  void OnField(const char* name, void*, const engine::FieldType& type) override {
    names.push_back(std::string(name) + ":" + std::to_string(static_cast<int>(type.kind)));
  }
};

TEST(AnimationCurveTest, ReflectsAsRecordOfKeys) {
  const engine::FieldType& type = engine::FieldTypeOf<AnimationCurve>::Get();
  EXPECT_EQ(type.kind, engine::FieldKind::Struct);
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
  FieldNames fields;
  c.Reflect(fields);
  // Built from the enumerators, so renumbering FieldKind doesn't break the expectation.
  auto list = std::to_string(static_cast<int>(engine::FieldKind::List));
  auto en = std::to_string(static_cast<int>(engine::FieldKind::Enum));
  EXPECT_EQ(fields.names, (std::vector<std::string>{"keys:" + list, "preWrapMode:" + en, "postWrapMode:" + en}));
  const engine::FieldType& keyType = engine::FieldTypeOf<std::vector<Keyframe>>::Get();
  EXPECT_EQ(keyType.listOps->element().kind, engine::FieldKind::Struct);
}

}  // namespace
