// What the clips do to the objects: tracks by path, interpolation of positions and
// rotations, layers over layers, rest values, the place of the pose in the frame,
// and properties that other modules' components register.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/animation/AnimatedProperty.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "tests/engine/animation/AnimatorTestSupport.hpp"

namespace engine::animation_test {

// Stand-ins for components of other modules that register animated properties.
class Gauge : public Component {
  ENGINE_OBJECT(Gauge, Component)
 public:
  float fill = 1;
};
class Tint : public Component {
  ENGINE_OBJECT(Tint, Component)
 public:
  Color color;
};
class Lamp : public Component {
  ENGINE_OBJECT(Lamp, Component)
 public:
  Color color;
};
ENGINE_REGISTER(Gauge, "Tests.Animation.Gauge")
ENGINE_REGISTER(Tint, "Tests.Animation.Tint")
ENGINE_REGISTER(Lamp, "Tests.Animation.Lamp")

namespace {

[[maybe_unused]] const bool kPropertiesRegistered = [] {
  AnimatedProperties::Register<Gauge>(
      "fillAmount", 1, [](const Gauge& g, float* v) { v[0] = g.fill; }, [](Gauge& g, const float* v) { g.fill = v[0]; });
  // Tint and Lamp register the same name on purpose: which one a track means depends on the
  // component found on its target.
  AnimatedProperties::Register<Tint>(
      "color", 4, [](const Tint& t, float* v) { v[0] = t.color.r, v[1] = t.color.g, v[2] = t.color.b, v[3] = t.color.a; },
      [](Tint& t, const float* v) { t.color = {v[0], v[1], v[2], v[3]}; });
  AnimatedProperties::Register<Lamp>(
      "color", 4, [](const Lamp& l, float* v) { v[0] = l.color.r, v[1] = l.color.g, v[2] = l.color.b, v[3] = l.color.a; },
      [](Lamp& l, const float* v) { l.color = {v[0], v[1], v[2], v[3]}; });
  return true;
}();

// The margin leaves room for rounding in the summed frame times; tests that need exact results
// compare bits instead.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Show comes first and plays without being asked for. Still has a clip without tracks, so playing
// it lets go of whatever Show was moving.
std::shared_ptr<AnimatorController> OneState(std::shared_ptr<AnimationClip> clip) {
  auto c = std::make_shared<AnimatorController>();
  c->AddLayer("Base Layer");
  c->AddState(0, "Show", std::move(clip));
  c->AddState(0, "Still", AnimationClip::Make(1, false));
  return c;
}

// Thirty steps make half a second. Since the first step shows time 0, the tests write Frames(1 +
// n) to see the clip at n steps.
constexpr float kFrame = testing_support::TestWorld::kStep;

TEST(AnimatorPose, PositionTrackMovesTheChildAndHoldsItsEnd) {
  Character c(OneState(MoveClip(1, false, "Arm", {0, 0, 0}, {0, 2, 0})));
  c.Frames(1);
  ExpectNear(c.arm->transform()->localPosition(), {0, 0, 0}, "first step shows the first key");
  c.Frames(30);
  ExpectNear(c.arm->transform()->localPosition(), {0, 1, 0}, "halfway");
  // By now 120 steps or 2 s have passed on a clip of 1 s, so the time has to stop at the last key.
  c.Frames(90);
  ExpectNear(c.arm->transform()->localPosition(), {0, 2, 0}, "held at the end");
}

TEST(AnimatorPose, LoopingClipStartsOverEachLoop) {
  Character c(OneState(MoveClip(1, true, "Arm", {0, 0, 0}, {0, 2, 0})));
  // 75 steps are 1.25 s, which wraps to 0.25 s, and a quarter of the way to y 2 is 0.5.
  c.Frames(1 + 75);
  ExpectNear(c.arm->transform()->localPosition(), {0, 0.5f, 0}, "a quarter into the second loop");
}

TEST(AnimatorPose, TracksReachTheObjectItselfAndGrandchildren) {
  auto clip = AnimationClip::Make(1, false);
  clip->AddTrack("", "localPosition", {{0, {1, 0, 0}}, {1, {3, 0, 0}}});
  clip->AddTrack("Arm/Hand", "localScale", {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}});
  // The only key lies at 0.5 s and the check comes at 0.25 s, so this also covers the time before
  // a track's first key.
  clip->AddTrack("Arm", "localPosition", {{0.5f, {0, 0, 4}}});
  Character c(OneState(clip));
  // At 0.25 s the object is a quarter of the way from x 1 to 3, which gives 1.5. The scale keys
  // end at 0.5 s, so the scale is halfway from 1 to 2, also 1.5.
  c.Frames(1 + 15);
  ExpectNear(c.object->transform()->localPosition(), {1.5f, 0, 0}, "the object itself");
  ExpectNear(c.arm->Find("Hand")->transform()->localScale(), {1.5f, 1.5f, 1.5f}, "grandchild");
  ExpectNear(c.arm->transform()->localPosition(), {0, 0, 4}, "a single key holds everywhere");
}

TEST(AnimatorPose, EulerTrackTurnsAFullCircle) {
  auto clip = AnimationClip::Make(1, false);
  // As rotations the two keys are equal, so blending them as quaternions would not turn the arm at
  // all. The angles have to be blended as numbers: 90 degrees at 0.25 s, 180 at 0.5 s.
  clip->AddTrack("Arm", "localEulerAngles", {{0, {0, 0, 0}}, {1, {0, 360, 0}}});
  Character c(OneState(clip));
  c.Frames(1 + 15);
  ExpectNear(c.arm->transform()->forward(), {1, 0, 0}, "a quarter turn");
  c.Frames(15);
  ExpectNear(c.arm->transform()->forward(), {0, 0, -1}, "half a turn, not back to the start");
}

TEST(AnimatorPose, HeldEulerPoseIsWrittenAgainAfterCodeTurnedTheObject) {
  // The angles do not change from frame to frame, so the rotation is converted
  // once; a turn made by other code in between must still be overwritten.
  auto clip = AnimationClip::Make(1, true);
  clip->AddTrack("Arm", "localEulerAngles", {{0, {0, 90, 0}}});
  Character c(OneState(clip));
  c.Frames(2);
  const Quat held = c.arm->transform()->localRotation();
  c.arm->transform()->SetLocalRotation(Quat::Euler(10, 0, 0));
  c.Frames(1);
  const Quat now = c.arm->transform()->localRotation();
  EXPECT_EQ(std::memcmp(&held, &now, sizeof held), 0);
}

// Compares bits and not values because a direct write that turned -0.0 into 0.0 would pass with
// ==.
bool SameBits(const Transform& a, const Transform& b) {
  const Vec3 pa = a.localPosition(), pb = b.localPosition(), sa = a.localScale(), sb = b.localScale();
  const Quat ra = a.localRotation(), rb = b.localRotation();
  return std::memcmp(&pa, &pb, sizeof pa) == 0 && std::memcmp(&ra, &rb, sizeof ra) == 0 &&
         std::memcmp(&sa, &sb, sizeof sa) == 0;
}

TEST(AnimatorPose, TransformPropertiesPlainWritersMatchTheirWriteBitForBit) {
  testing_support::TestWorld world;
  // The rows serve as positions, angles, scales and quaternions alike. They include negative
  // zeros, angles beyond a full turn, a tiny number, and rows such as 26, 0, 0, 1 that are not
  // unit quaternions; the last row is one.
  const float values[][4] = {{0, 0, 0, 1},  {-0.0f, 0, -0.0f, 1}, {26, 0, 0, 1},       {0, -10, 0, 1},
                             {0, 0, 90, 1}, {4, -6, 359.5f, 1},   {1e-30f, 720, -45, 1}, {0.5f, 0.5f, 0.5f, 0.5f}};
  for (const char* name : {"localPosition", "localEulerAngles", "localRotation", "localScale"}) {
    for (const auto& v : values) {
      // Both objects are new for each value, so nothing from an earlier write can hide a
      // difference.
      SceneObject* a = SceneObject::Create("A");
      SceneObject* b = SceneObject::Create("B");
      Component* carrier = nullptr;
      const AnimatedProperty* p = AnimatedProperties::Resolve(name, *a, carrier);
      ASSERT_TRUE(p && p->writeDirect) << name;
      p->write(*a->transform(), v);
      float converted[AnimatedProperties::kMaxWidth] = {};
      // A property with a converter gets its direct write in two parts: the value is converted
      // first and the result handed to writeDirect. Without a converter the raw value goes
      // straight in. Either way the outcome must equal the single call to write.
      if (p->convert) p->convert(v, converted);
      p->writeDirect(*b->transform(), p->convert ? converted : v);
      EXPECT_TRUE(SameBits(*a->transform(), *b->transform())) << name << " " << v[0] << " " << v[1] << " " << v[2];
    }
  }
}

TEST(AnimatorPose, QuaternionTrackTakesTheShorterArc) {
  const Quat a = Quat::Euler(0, 10, 0);
  const Quat b = Quat::Euler(0, 30, 0);
  auto clip = AnimationClip::Make(1, false);
  // The second key is stored with the opposite sign: the same rotation.
  clip->AddTrack("Arm", "localRotation", {{0, {a.x, a.y, a.z, a.w}}, {1, {-b.x, -b.y, -b.z, -b.w}}});
  Character c(OneState(clip));
  c.Frames(1 + 30);
  // Halfway between 10 and 30 degrees is 20. Going the long way round because of the flipped sign
  // would end near 200.
  EXPECT_LT(Quat::Angle(c.arm->transform()->localRotation(), Quat::Euler(0, 20, 0)), 0.1f);
}

// Layer 0 holds the arm at y 1, layer 1 "Lift" at y 3, layer 1 "New State" does nothing.
struct LayerFixture : ::testing::Test {
  // Static, because the member c below is initialised from it while the fixture is being built.
  static std::shared_ptr<AnimatorController> Make() {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base Layer");
    // Both keys hold the same value, here and in Lift, so the arm's height depends on the weights
    // alone and not on the time.
    c->AddState(0, "Stand", MoveClip(1, true, "Arm", {0, 1, 0}, {0, 1, 0}));
    c->AddLayer("Arms", 0.5f);
    c->AddState(1, "New State");
    c->AddState(1, "Lift", MoveClip(1, true, "Arm", {0, 3, 0}, {0, 3, 0}));
    return c;
  }
  Character c{Make()};
  float ArmY() const { return c.arm->transform()->localPosition().y; }
};

TEST_F(LayerFixture, LaterLayerReplacesByItsWeight) {
  c.Frames(1);
  EXPECT_NEAR(ArmY(), 1, 1e-5f) << "an empty state on the upper layer leaves the base pose";
  c.animator->Play("Lift", 1, 0);
  c.Frames(1);
  EXPECT_FLOAT_EQ(c.animator->GetLayerWeight(1), 0.5f);
  // The base gives 1 and Lift gives 3, so at weight 0.5 the result is 1 + (3 - 1) * 0.5 = 2.
  // Weight 1 then gives 3 and weight 0 gives the base's 1 again.
  EXPECT_NEAR(ArmY(), 2, 1e-5f) << "authored weight 0.5";
  c.animator->SetLayerWeight(1, 1);
  c.Frames(1);
  EXPECT_NEAR(ArmY(), 3, 1e-5f);
  c.animator->SetLayerWeight(1, 0);
  c.Frames(1);
  EXPECT_NEAR(ArmY(), 1, 1e-5f);
  // The base layer has nothing below it to blend with, so its weight stays 1 whatever is set, and
  // the pose does not change.
  c.animator->SetLayerWeight(0, 0);
  c.Frames(1);
  EXPECT_FLOAT_EQ(c.animator->GetLayerWeight(0), 1.0f) << "the base layer always counts fully";
  EXPECT_NEAR(ArmY(), 1, 1e-5f);
}

TEST_F(LayerFixture, UpperLayerAloneBlendsFromTheRestValue) {
  // Set before the first frame, so this is the rest value the layer blends from: 0 + (4 - 0) *
  // 0.25 = 1.
  c.arm->transform()->SetLocalPosition({0, 0, 0});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddLayer("Base Layer");
  controller->AddState(0, "Idle");
  controller->AddLayer("Arms", 0.25f);
  controller->AddState(1, "Lift", MoveClip(1, true, "Arm", {0, 4, 0}, {0, 4, 0}));
  c.animator->SetController(AssetRef<AnimatorController>(controller));
  c.Frames(1);
  EXPECT_NEAR(ArmY(), 1, 1e-5f);
}

TEST(AnimatorPose, APropertyNoLongerAnimatedReturnsToItsRestValueOnce) {
  Character c(OneState(MoveClip(1, false, "Arm", {0, 0, 0}, {0, 2, 0})));
  // This becomes the rest value because it is in place before the first frame. The clip drives the
  // whole position, so x goes to 0 while it plays and back to 5 afterwards.
  c.arm->transform()->SetLocalPosition({5, 0, 0});
  c.Frames(1 + 30);
  ExpectNear(c.arm->transform()->localPosition(), {0, 1, 0}, "animated");
  c.animator->Play("Still", 0, 0);
  c.Frames(1);
  ExpectNear(c.arm->transform()->localPosition(), {5, 0, 0}, "back at rest when the state is left");
  // The rest value is written back once, when the state is left. Written again each frame, it
  // would undo this 7.
  c.arm->transform()->SetLocalPosition({7, 0, 0});
  c.Frames(10);
  ExpectNear(c.arm->transform()->localPosition(), {7, 0, 0}, "code owns it again");
}

TEST(AnimatorPose, PropertiesNoClipAnimatesAreNeverTouched) {
  Character c(OneState(MoveClip(1, false, "Arm", {0, 0, 0}, {0, 2, 0})));
  c.arm->transform()->SetLocalScale({3, 3, 3});
  c.object->transform()->SetLocalPosition({9, 0, 0});
  c.Frames(20);
  ExpectNear(c.arm->transform()->localScale(), {3, 3, 3}, "scale of the arm");
  ExpectNear(c.object->transform()->localPosition(), {9, 0, 0}, "the object itself");
}

// Reads the arm in Update and LateUpdate, then shifts it the way a relative-position
// mode would.
class Offsetter : public Behaviour {
  ENGINE_OBJECT(Offsetter, Behaviour)
 public:
  void Update() override { inUpdate = arm->localPosition(); }
  void LateUpdate() override {
    inLateUpdate = arm->localPosition();
    // This adds to what the animator just wrote. If the pose were not written anew each frame, x
    // would reach 2 * 31 = 62 by the end of the test.
    arm->SetLocalPosition(inLateUpdate + Vec3{2, 0, 0});
  }
  Transform* arm = nullptr;
  Vec3 inUpdate, inLateUpdate;
};
ENGINE_REGISTER(Offsetter, "Tests.Animation.Offsetter")

TEST(AnimatorPose, PoseOfTheFrameIsInPlaceBeforeLateUpdate) {
  Character c(OneState(MoveClip(1, false, "Arm", {0, 0, 0}, {0, 1, 0})));
  auto* offsetter = c.object->AddComponent<Offsetter>();
  // Must be set before the first frame, since Update and LateUpdate use the pointer without a
  // check.
  offsetter->arm = c.arm->transform();
  c.Frames(1 + 30);
  ExpectNear(offsetter->inLateUpdate, {0, 0.5f, 0}, "LateUpdate sees this frame's pose");
  // Update runs before this frame's pose, so it still finds the previous frame: the clip at 29
  // steps, plus the shift of 2 added in that frame's LateUpdate.
  ExpectNear(offsetter->inUpdate, {2, 29 * kFrame, 0}, "Update sees last frame's result");
  ExpectNear(c.arm->transform()->localPosition(), {2, 0.5f, 0}, "the shift does not pile up");
}

TEST(AnimatorPose, PropertiesOfOtherComponentsBindByName) {
  auto clip = AnimationClip::Make(1, false);
  clip->AddTrack("", "fillAmount", {{0, {0}}, {1, {1}}});
  clip->AddTrack("Arm", "color", {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}});
  Character c(OneState(clip));
  // The components have to be there before the first frame; a target that appears after binding is
  // not picked up until Rebind.
  auto* gauge = c.object->AddComponent<Gauge>();
  auto* lamp = c.arm->AddComponent<Lamp>();
  c.Frames(1 + 15);
  EXPECT_NEAR(gauge->fill, 0.25f, 1e-5f);
  EXPECT_NEAR(lamp->color.r, 0.75f, 1e-5f) << "'color' bound to the lamp, the only carrier on the arm";
  EXPECT_NEAR(lamp->color.b, 0.25f, 1e-5f);
}

TEST(AnimatorPose, UnresolvedTracksAreReportedAndTheRestStillPlays) {
  // Created before the character so that no warning of the binding slips past.
  LogCapture log;
  auto clip = AnimationClip::Make(1, false);
  clip->AddTrack("Leg", "localPosition", {{0, {0, 0, 0}}});
  clip->AddTrack("Arm", "fillAmount", {{0, {0.5f}}});
  clip->AddTrack("Arm", "localScale", {{0, {2}}});
  clip->AddTrack("Arm", "sparkle", {{0, {1}}});
  clip->AddTrack("Arm", "localPosition", {{0, {0, 0, 0}}, {1, {0, 2, 0}}});
  Character c(OneState(clip));
  c.Frames(1 + 30);
  ExpectNear(c.arm->transform()->localPosition(), {0, 1, 0}, "the good track");
  // One warning for each bad track: no Leg, no carrier of fillAmount on the arm, one value where
  // the scale takes three, and an unknown property. The count is taken after 31 frames, so it also
  // shows that the warnings do not repeat with each frame.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4) << log.Dump();
  EXPECT_TRUE(log.Contains("'Leg' not found"));
  EXPECT_TRUE(log.Contains("'sparkle'"));
  EXPECT_TRUE(log.Contains("takes 3"));
}

TEST(AnimatorPose, ATargetDestroyedWhilePlayingIsSkipped) {
  Character c(OneState(MoveClip(1, true, "Arm", {0, 0, 0}, {0, 2, 0})));
  c.Frames(5);
  c.world->Destroy(c.arm);
  c.Frames(30);
  // The check itself is small; what matters is that 30 more frames run with a binding whose target
  // is gone.
  EXPECT_EQ(c.object->childCount(), 0u);
}

TEST(AnimatorPose, ACarrierComponentDestroyedIsSkippedUntilRebindFindsItsSuccessor) {
  auto clip = AnimationClip::Make(1, false);
  clip->AddTrack("Arm", "fillAmount", {{0, {0}}, {1, {1}}});
  clip->AddTrack("Arm", "localPosition", {{0, {0, 0, 0}}, {1, {0, 2, 0}}});
  Character c(OneState(clip));
  auto* first = c.arm->AddComponent<Gauge>();
  c.Frames(1 + 15);
  EXPECT_NEAR(first->fill, 0.25f, 1e-5f);
  // Removed at once, so the very next step already meets a binding without its component.
  c.world->DestroyImmediate(first);
  c.Frames(15);
  ExpectNear(c.arm->transform()->localPosition(), {0, 1, 0}, "the other track plays on");
  auto* second = c.arm->AddComponent<Gauge>();
  c.Frames(1);
  // 1 is the value a new Gauge starts with, so it shows that nothing has been written to this one.
  EXPECT_FLOAT_EQ(second->fill, 1) << "bound to the gauge that went, not to the new one";
  c.animator->Rebind();
  c.Frames(1);
  // 33 frames have run in all, which is 32 steps after the first. Rebind finds the targets again
  // without starting the state over, so the fill matches the full playing time.
  EXPECT_NEAR(second->fill, 32 * kFrame, 1e-5f) << "bound after Rebind";
}

TEST(AnimatorPose, AClipRebuiltWithFewerTracksPlaysWhatIsLeft) {
  auto clip = AnimationClip::Make(1, false);
  clip->AddTrack("Arm", "localPosition", {{0, {0, 0, 0}}, {1, {0, 2, 0}}});
  clip->AddTrack("", "localScale", {{0, {1, 1, 1}}, {1, {3, 3, 3}}});
  Character c(OneState(clip));
  c.Frames(1 + 15);
  ClipContent fewer = clip->content();
  fewer.tracks.pop_back();
  // The time carries on through the edit, so after 15 more frames the clip is at 0.5 s and the new
  // end key at y 4 gives 2.
  fewer.tracks[0].keys = {{0, {0, 0, 0}}, {1, {0, 4, 0}}};
  ASSERT_TRUE(clip->SetContent(std::move(fewer), nullptr));
  c.Frames(15);
  ExpectNear(c.arm->transform()->localPosition(), {0, 2, 0}, "the new keys of the track that stayed");
  ExpectNear(c.object->transform()->localScale(), {1, 1, 1}, "the track that went lets go of its property");
}

TEST(AnimatorPose, RebindFindsTargetsCreatedLater) {
  auto clip = MoveClip(1, false, "Tail", {0, 0, 0}, {0, 2, 0});
  LogCapture log;
  Character c(OneState(clip));
  c.Frames(1);
  SceneObject* tail = SceneObject::Create("Tail", c.object);
  c.Frames(30);
  ExpectNear(tail->transform()->localPosition(), {0, 0, 0}, "not bound yet");
  c.animator->Rebind();
  c.Frames(1);
  // 32 frames have run, 31 steps after the first, at 2 units a second. The clip kept its time
  // while its target was missing, so the tail joins in at about y 1.03 and not at 0.
  ExpectNear(tail->transform()->localPosition(), {0, 31 * kFrame * 2, 0}, "bound after Rebind");
}

TEST(AnimatorPose, InactiveObjectsAreNotStepped) {
  Character c(OneState(MoveClip(1, false, "Arm", {0, 0, 0}, {0, 2, 0})));
  // The last check needs the clip to go on from 0.25 s after the object wakes, so the state has to
  // outlast the time it is inactive.
  c.animator->SetKeepStateOnDisable(true);
  c.Frames(1 + 15);
  c.object->SetActive(false);
  // If these 30 frames counted, the clip would be at 1 s after the last 15 frames and the arm at y
  // 2 instead of 1.
  c.Frames(30);
  ExpectNear(c.arm->transform()->localPosition(), {0, 0.5f, 0}, "frozen while inactive");
  c.object->SetActive(true);
  c.Frames(15);
  ExpectNear(c.arm->transform()->localPosition(), {0, 1, 0}, "continues once active");
}

}  // namespace
}  // namespace engine::animation_test
