/*
 * Steps a world frame by frame and checks where movements, and patterns that chain them, have put
 * their object. A movement turns elapsed time into a ratio of its duration, passes it through its
 * curve and sets the property chosen by its type; at the end it calls back with the time it ran
 * over. A pattern uses such an overshoot to start the next movement further in. Objects are built
 * inactive, given their components and fields, and then activated, because a pattern takes over
 * its movements' settings at activation and self-starting runs need no call to Play.
 */
#include "src/kit/motion/PatternMovement.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "src/kit/motion/Pattern.hpp"
#include "src/kit/motion/Spline.hpp"
#include "tests/src/kit/motion/FieldSetter.hpp"
#include "tests/src/kit/motion/VecMatchers.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::Vec3;
using motion_tests::SetField;
using motion_tests::VecNear;
using PLGameplay::Pattern;
using PLGameplay::PatternMovement;
using TYPE = PLGameplay::PatternMovement::TYPE;

constexpr float kDt = testing_support::TestWorld::kStep;

class PatternMovementTest : public ::testing::Test {
 protected:
  // An inactive object, so that every component is in place before the first Awake.
  engine::SceneObject* NewObject() {
    engine::SceneObject* object = engine::SceneObject::Create("Mover");
    object->SetActive(false);
    return object;
  }
  static PatternMovement* AddMovement(engine::SceneObject* object, TYPE type, Vec3 from, Vec3 to, float duration) {
    auto* movement = object->AddComponent<PatternMovement>();
    SetField(*movement, "m_type", type);
    SetField(*movement, "m_initial", from);
    SetField(*movement, "m_end", to);
    SetField(*movement, "m_duration", duration);
    // A straight curve makes the value follow time evenly: a quarter of the duration is a quarter
    // of the way from start to end.
    SetField(*movement, "m_curve", engine::AnimationCurve::Linear(0, 0, 1, 1));
    return movement;
  }
  // Slides x from 0 to 1, so that x reads directly as the ratio. The object is already active on
  // return, so fields that a test sets afterwards, such as m_loops, must be in place before Play.
  PatternMovement* Slide(float duration = 2.0f) {
    engine::SceneObject* object = NewObject();
    PatternMovement* movement = AddMovement(object, TYPE::POSITION, {0, 0, 0}, {1, 0, 0}, duration);
    object->SetActive(true);
    return movement;
  }
  // Steps whole frames until the callback has been called or `limit` frames have run.
  int StepUntil(const int& calls, int limit) {
    // calls is a reference because the callback raises it during Step. A callback that has already
    // come gives 0, and one that does not come gives limit.
    int frames = 0;
    while (calls == 0 && frames < limit) {
      world.Step();
      ++frames;
    }
    return frames;
  }

  testing_support::TestWorld world;
};

TEST_F(PatternMovementTest, PositionRunEndsOnceWithTheLastFramesOvershoot) {
  PatternMovement* movement = Slide();
  int calls = 0;
  float overshoot = -1;
  movement->Play([&](float over) {
    ++calls;
    overshoot = over;
  });
  world.Step(60);
  EXPECT_TRUE(VecNear(movement->transform()->localPosition(), {0.5f, 0, 0}, 1e-5f));
  EXPECT_EQ(calls, 0);

  // The run's timer grows by one frame step at a time until it reaches the duration.
  float timer = 0;
  // Adding a rounded step again and again need not land on exactly 2, so the expected frame count
  // comes from the same float additions instead of 2 / kDt. That also lets the overshoot be
  // compared exactly below.
  int expectedFrames = 0;
  while (timer < 2.0f) {
    timer += kDt;
    ++expectedFrames;
  }
  const int frames = 60 + StepUntil(calls, 200);
  EXPECT_EQ(frames, expectedFrames);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(overshoot, timer - 2.0f);
  EXPECT_EQ(movement->transform()->localPosition(), Vec3(1, 0, 0));
  world.Step(120);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(movement->transform()->localPosition(), Vec3(1, 0, 0));
}

struct RunCase {
  const char* name;
  // Runs after the first: 0 plays once, 2 plays three times, and -1 repeats without end.
  int32_t loops;
  bool pingpong;
  bool reversed;
  // Together with reversed this cancels out, and the run goes from 0 to 1 again.
  bool playBackwards;
  float sampleAt;   // seconds after the start
  float sampleX;    // position at that time
  float endX;       // where the movement rests once it has ended
  int endsAfter;    // frames until the callback, 0 for never (checked over 100 s)
};

class PatternRunTest : public PatternMovementTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(PatternRunTest, LoopsDirectionsAndEnds) {
  const RunCase c = GetParam();
  PatternMovement* movement = Slide(2.0f);
  SetField(*movement, "m_loops", c.loops);
  SetField(*movement, "m_pingpong", c.pingpong);
  SetField(*movement, "m_reversed", c.reversed);
  int calls = 0;
  auto count = [&](float) { ++calls; };
  if (c.playBackwards)
    movement->PlayBackwards(count);
  else
    movement->Play(count);
  world.StepSeconds(c.sampleAt);
  EXPECT_NEAR(movement->transform()->localPosition().x, c.sampleX, 1e-4f) << c.name;
  // An endless run has no end to wait for, so the check is that the callback stays silent; endX
  // goes unused.
  if (c.endsAfter == 0) {
    world.StepSeconds(100);
    EXPECT_EQ(calls, 0) << c.name;
    return;
  }
  // Adds the frames already run before the sample, rounded to a whole number: 2.5 s is 150 frames.
  const int frames = static_cast<int>(c.sampleAt * 60 + 0.5f) + StepUntil(calls, 10000);
  EXPECT_EQ(calls, 1) << c.name;
  EXPECT_NEAR(frames, c.endsAfter, 1) << c.name;
  EXPECT_NEAR(movement->transform()->localPosition().x, c.endX, 1e-6f) << c.name;
}

// Each run is 2 s, or 120 frames. In "three ping-pongs" the sample at 4.5 s falls 0.5 s into the
// third run, which goes forward again: x is 0.5 / 2 = 0.25, and the end comes after 3 * 120 = 360
// frames at x = 1. In "loop ping-pong" the second run goes backwards, so 0.5 s into it x is 1 -
// 0.25 = 0.75, and it rests at 0.
INSTANTIATE_TEST_SUITE_P(
    Runs, PatternRunTest,
    ::testing::Values(RunCase{"once", 0, false, false, false, 0.5f, 0.25f, 1, 120},
                      RunCase{"reversed", 0, false, true, false, 0.5f, 0.75f, 0, 120},
                      RunCase{"backwards", 0, false, false, true, 0.5f, 0.75f, 0, 120},
                      RunCase{"reversed played backwards", 0, false, true, true, 0.5f, 0.25f, 1, 120},
                      RunCase{"loop again", 1, false, false, false, 2.5f, 0.25f, 1, 240},
                      RunCase{"loop ping-pong", 1, true, false, false, 2.5f, 0.75f, 0, 240},
                      RunCase{"three ping-pongs", 2, true, false, false, 4.5f, 0.25f, 1, 360},
                      RunCase{"endless", -1, false, false, false, 2.5f, 0.25f, 0, 0},
                      RunCase{"endless ping-pong", -1, true, false, false, 2.5f, 0.75f, 0, 0}),
    [](const ::testing::TestParamInfo<RunCase>& info) {
      std::string name = info.param.name;
      // GoogleTest accepts no spaces or hyphens in a generated name, so "loop ping-pong" becomes
      // loop_ping_pong. The cast matters because isalnum is undefined for negative char values.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(PatternMovementTest, PhaseOffsetWrapsIntoTheStartOfTheRun) {
  PatternMovement* movement = Slide(1.0f);
  // The offset shifts where on the curve the run begins, not how long it lasts: x is the
  // fractional part of 0.5 + t, and the run still takes its full second.
  SetField(*movement, "m_initialTime", 0.5f);
  int calls = 0;
  float overshoot = 0;
  movement->Play([&](float over) {
    ++calls;
    overshoot = over;
  });
  world.Step(1);
  EXPECT_NEAR(movement->transform()->localPosition().x, 0.5f + kDt, 1e-5f);
  world.Step(19);  // timer about 0.8333
  EXPECT_NEAR(movement->transform()->localPosition().x, 0.5f + 20 * kDt, 1e-4f);
  world.Step(20);  // timer about 1.1667: past the curve's end, wrapped to its start
  EXPECT_NEAR(movement->transform()->localPosition().x, 40 * kDt - 0.5f, 1e-4f);
  StepUntil(calls, 100);
  EXPECT_EQ(calls, 1);
  // After 1 s the phase is back at 0.5, so the slide rests half way plus the overshoot and not at
  // its end of 1.
  EXPECT_NEAR(movement->transform()->localPosition().x, 0.5f + overshoot, 1e-5f);
  EXPECT_GE(overshoot, 0.0f);
  EXPECT_LT(overshoot, kDt);
}

TEST_F(PatternMovementTest, CurveAboveOneStopsAtTheEnd) {
  PatternMovement* movement = Slide(1.0f);
  // The curve reaches 1.5 at half time; the position is held at the end value 1 instead of going
  // on to 1.5.
  SetField(*movement, "m_curve", engine::AnimationCurve{{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
  movement->Play();
  world.StepSeconds(0.5f);
  EXPECT_EQ(movement->transform()->localPosition(), Vec3(1, 0, 0));
}

TEST_F(PatternMovementTest, RotationAndScaleFollowTheirValues) {
  engine::SceneObject* object = NewObject();
  PatternMovement* turn = AddMovement(object, TYPE::ROTATION, {0, 0, 0}, {0, 90, 0}, 1.0f);
  PatternMovement* grow = AddMovement(object, TYPE::SCALE, {1, 1, 1}, {3, 3, 3}, 1.0f);
  object->SetActive(true);
  // Both movements run side by side on one object, as each writes its own property.
  turn->Play();
  grow->Play();
  world.StepSeconds(0.5f);
  const engine::Quat expected = engine::Quat::Euler(0, 45, 0);
  EXPECT_NEAR(engine::Quat::Dot(object->transform()->localRotation(), expected), 1.0f, 1e-5f);
  EXPECT_TRUE(VecNear(object->transform()->localScale(), {2, 2, 2}, 1e-4f));

  // Stop with reset puts each property back to its start.
  turn->Stop();
  grow->Stop();
  EXPECT_NEAR(engine::Quat::Dot(object->transform()->localRotation(), engine::Quat::Identity()), 1.0f, 1e-6f);
  EXPECT_EQ(object->transform()->localScale(), Vec3(1, 1, 1));
  world.StepSeconds(0.5f);
  EXPECT_EQ(object->transform()->localScale(), Vec3(1, 1, 1));
}

TEST_F(PatternMovementTest, SplineMovementWalksAndFacesAlongThePath) {
  engine::SceneObject* path = engine::SceneObject::Create("Path");
  auto* spline = path->AddComponent<PLGameplay::Spline>();  // the default segment (1,0,0)-(4,0,0)
  engine::SceneObject* object = NewObject();
  PatternMovement* walk = AddMovement(object, TYPE::SPLINE, {}, {}, 1.0f);
  SetField(*walk, "m_spline", engine::Ref<PLGameplay::Spline>(spline));
  walk->SetOrientate(true);
  object->SetActive(true);

  walk->Play();
  world.StepSeconds(0.5f);
  EXPECT_TRUE(VecNear(object->transform()->localPosition(), {2.5f, 0, 0}, 1e-4f));
  EXPECT_TRUE(VecNear(object->transform()->forward(), {1, 0, 0}, 1e-5f));

  // Reversed runs evaluate the curve at 1 - ratio.
  walk->PlayBackwards();
  // PlayBackwards starts afresh: 0.25 s in, the ratio is 1 - 0.25 = 0.75 and x is 1 + 3 * 0.75 =
  // 3.25, whatever the earlier run had reached.
  world.StepSeconds(0.25f);
  EXPECT_TRUE(VecNear(object->transform()->localPosition(), {3.25f, 0, 0}, 1e-4f));

  walk->Stop();
  // The reset goes to the path's start and the identity rotation, even though the stopped run was
  // coming backwards from the far end.
  EXPECT_EQ(object->transform()->localPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(object->transform()->localRotation(), engine::Quat::Identity());
  world.StepSeconds(0.25f);
  EXPECT_EQ(object->transform()->localPosition(), Vec3(1, 0, 0));
}

TEST_F(PatternMovementTest, StopWithoutResetAndPauseLeaveThePropertyAndSkipTheCallback) {
  PatternMovement* movement = Slide(1.0f);
  int calls = 0;
  movement->Play([&](float) { ++calls; });
  world.StepSeconds(0.25f);
  movement->Pause();
  const Vec3 paused = movement->transform()->localPosition();
  // Longer than the whole 1 s run, so a pause that let time go on would show as a move or a
  // callback.
  world.StepSeconds(2);
  EXPECT_EQ(movement->transform()->localPosition(), paused);
  EXPECT_EQ(calls, 0);

  // A later Play starts over rather than resuming.
  movement->Play([&](float) { ++calls; });
  world.Step(1);
  // One frame from zero; a resumed run would stand near 0.25 + kDt.
  EXPECT_NEAR(movement->transform()->localPosition().x, kDt, 1e-6f);
  movement->Stop(false);
  world.StepSeconds(2);
  EXPECT_NEAR(movement->transform()->localPosition().x, kDt, 1e-6f);
  EXPECT_EQ(calls, 0);
}

TEST_F(PatternMovementTest, PlayAtStartUsesTheStartOffsetAndSpeedOne) {
  engine::SceneObject* object = NewObject();
  PatternMovement* movement = AddMovement(object, TYPE::POSITION, {0, 0, 0}, {1, 0, 0}, 1.0f);
  SetField(*movement, "m_playAtStart", true);
  SetField(*movement, "m_timeOffset", 0.5f);
  object->SetActive(true);
  world.Step(1);
  EXPECT_NEAR(object->transform()->localPosition().x, 0.5f + kDt, 1e-6f);
}

TEST_F(PatternMovementTest, APatternOnTheObjectTakesOverTheSelfStartSettings) {
  engine::SceneObject* object = NewObject();
  auto* pattern = object->AddComponent<Pattern>();
  SetField(*pattern, "m_playOnStart", false);
  PatternMovement* movement = AddMovement(object, TYPE::POSITION, {0, 0, 0}, {1, 0, 0}, 1.0f);
  SetField(*movement, "m_playAtStart", true);
  SetField(*movement, "m_loops", 3);
  SetField(*movement, "m_pingpong", true);
  SetField(*movement, "m_timeOffset", 0.5f);
  object->SetActive(true);
  // Checked before any step: activating the object is enough for the pattern to clear these
  // settings. With m_playOnStart off the pattern starts nothing itself, so the object stays put.
  EXPECT_FALSE(movement->PlayAtStart());
  EXPECT_EQ(movement->Loops(), 0);
  world.StepSeconds(0.5f);
  EXPECT_EQ(object->transform()->localPosition(), Vec3(0, 0, 0));
}

TEST_F(PatternMovementTest, AuthoringOperationsGrabAndShiftValues) {
  engine::SceneObject* object = NewObject();
  PatternMovement* movement = AddMovement(object, TYPE::SCALE, {}, {}, 1.0f);
  object->transform()->SetLocalScale({2, 3, 4});
  movement->GrabScaleInitial();
  object->transform()->SetLocalEulerAngles({0, 90, 0});
  // What is grabbed depends on the method and not on m_type: this SCALE movement takes a rotation
  // as its end value.
  movement->GrabRotationEnd();
  EXPECT_EQ(movement->Initial(), Vec3(2, 3, 4));
  EXPECT_TRUE(VecNear(movement->GetEnd(), {0, 90, 0}, 1e-3f));
  movement->ApplyOffset({1, 1, 1});
  EXPECT_EQ(movement->GetStart(), Vec3(3, 4, 5));
  EXPECT_TRUE(VecNear(movement->End(), {1, 91, 1}, 1e-3f));
  movement->SetPositionEnd({7, 7, 7});
  EXPECT_EQ(movement->End(), Vec3(7, 7, 7));
  EXPECT_EQ(movement->GetSplineCount(), 0);
}

// ---- Pattern -------------------------------------------------------------------

class PatternTest : public PatternMovementTest {
 protected:
  // A pattern whose first movement scales 0 -> 1 and whose second slides x 0 -> 10, 1 s each.
  Pattern* ScaleThenSlide(float startOffset = 0, float speed = 1.0f) {
    object = NewObject();
    Pattern* pattern = object->AddComponent<Pattern>();
    // Set before activation, as the pattern then starts by itself in the next step.
    SetField(*pattern, "m_timeOffset", startOffset);
    SetField(*pattern, "m_speedMultiplier", speed);
    grow = AddMovement(object, TYPE::SCALE, {0, 0, 0}, {1, 1, 1}, 1.0f);
    slide = AddMovement(object, TYPE::POSITION, {0, 0, 0}, {10, 0, 0}, 1.0f);
    object->SetActive(true);
    return pattern;
  }

  engine::SceneObject* object = nullptr;
  PatternMovement* grow = nullptr;
  PatternMovement* slide = nullptr;
};

TEST_F(PatternTest, OvershootOfOneMovementStartsTheNext) {
  Pattern* pattern = ScaleThenSlide();
  world.Step(1, 0.7f);
  // 0.7 + 0.6 passes the 1 s scale by 0.3 s. The slide takes that as its start and also gets this
  // frame's 0.6 s, so x is 10 * (0.3 + 0.6) = 9.
  world.Step(1, 0.6f);
  // The second movement started at 0.3 s and ran the rest of that frame: 0.9 s in.
  EXPECT_EQ(pattern->Current(), 1);
  EXPECT_EQ(object->transform()->localScale(), Vec3(1, 1, 1));
  EXPECT_NEAR(object->transform()->localPosition().x, 9.0f, 1e-4f);
}

TEST_F(PatternTest, OvershootLongerThanTheNextMovementSkipsIt) {
  Pattern* pattern = ScaleThenSlide();
  world.Step(1, 0.5f);
  world.Step(1, 2.0f);
  // 1.5 s over: the slide's whole second is consumed and the scale starts again at 0.5 s.
  EXPECT_EQ(pattern->Current(), 0);
  // The restarted scale stands at 0.5 s with no extra time from the long frame, so 0.25 s more
  // gives 0.75.
  world.Step(1, 0.25f);
  EXPECT_TRUE(VecNear(object->transform()->localScale(), {0.75f, 0.75f, 0.75f}, 1e-5f));
  EXPECT_EQ(object->transform()->localPosition(), Vec3(0, 0, 0));
}

struct OffsetCase {
  float offset;
  int32_t current;  // movement playing after the first frame's start
  float scale;      // scale after one frame of 0.125 s
};

class PatternOffsetTest : public PatternTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(PatternOffsetTest, AuthoredOffsetIsWrappedIntoTheChain) {
  const OffsetCase c = GetParam();
  Pattern* pattern = ScaleThenSlide(c.offset);
  world.Step(1, 0.125f);
  EXPECT_EQ(pattern->Current(), c.current);
  EXPECT_NEAR(object->transform()->localScale().x, c.scale, 1e-6f);
}

// The chain is 2 s long, and each case adds one frame of 0.125 s. 2.5 wraps to 0.5 and gives
// 0.625; -0.25 lands 0.75 s into the scale and gives 0.875; 1.25 passes the scale's whole second
// and starts in the slide.
INSTANTIATE_TEST_SUITE_P(Offsets, PatternOffsetTest,
                         ::testing::Values(OffsetCase{0, 0, 0.125f}, OffsetCase{0.5f, 0, 0.625f},
                                           OffsetCase{-0.25f, 0, 0.875f}, OffsetCase{1.25f, 1, 1.0f},
                                           OffsetCase{2.5f, 0, 0.625f}));

// Steps in quarter seconds, which floats hold exactly, and records a movement and its direction
// only when the pair changes. The first pair is taken after a step, not at activation.
std::vector<std::pair<int32_t, bool>> ObservePlayOrder(testing_support::TestWorld& world, Pattern& pattern, int frames) {
  std::vector<std::pair<int32_t, bool>> seen;
  for (int i = 0; i < frames; ++i) {
    world.Step(1, 0.25f);
    std::pair<int32_t, bool> now{pattern.Current(), pattern.BackWards()};
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  }
  return seen;
}

TEST_F(PatternTest, PingPongPlaysTheEndsTwiceAndNeverStops) {
  engine::SceneObject* o = NewObject();
  Pattern* pattern = o->AddComponent<Pattern>();
  SetField(*pattern, "m_pingpong", true);
  for (int i = 0; i < 3; ++i) AddMovement(o, TYPE::DELAY, {}, {}, 1.0f);
  o->SetActive(true);
  // The direction is part of each pair, so {2, false} followed by {2, true} shows the last
  // movement played forwards and then backwards before the pattern returns to the others.
  const std::vector<std::pair<int32_t, bool>> expected = {
      {0, false}, {1, false}, {2, false}, {2, true}, {1, true}, {0, true}, {0, false}, {1, false}, {2, false}, {2, true}};
  EXPECT_EQ(ObservePlayOrder(world, *pattern, 35), expected);
}

TEST_F(PatternTest, WrappingPatternStartsOverAfterTheLast) {
  engine::SceneObject* o = NewObject();
  Pattern* pattern = o->AddComponent<Pattern>();
  for (int i = 0; i < 3; ++i) AddMovement(o, TYPE::DELAY, {}, {}, 1.0f);
  o->SetActive(true);
  const std::vector<std::pair<int32_t, bool>> expected = {{0, false}, {1, false}, {2, false}, {0, false}, {1, false}};
  EXPECT_EQ(ObservePlayOrder(world, *pattern, 16), expected);
}

TEST_F(PatternTest, SpeedMultiplierScalesEveryMovement) {
  ScaleThenSlide(0, 2.0f);
  // 0.25 s at twice the speed is 0.5 s of the 1 s scale.
  world.Step(1, 0.25f);
  EXPECT_NEAR(object->transform()->localScale().x, 0.5f, 1e-6f);
}

TEST_F(PatternTest, StopPatternHaltsTheCurrentMovementWhereItIs) {
  Pattern* pattern = ScaleThenSlide();
  pattern->StopPattern();  // nothing has played yet: no effect
  world.Step(1, 0.25f);
  pattern->StopPattern();
  // Two seconds would take a running pattern through the scale and on into the slide, so the
  // unchanged values show that the stop holds.
  world.Step(8, 0.25f);
  EXPECT_EQ(pattern->Current(), 0);
  EXPECT_NEAR(object->transform()->localScale().x, 0.25f, 1e-6f);
  EXPECT_EQ(object->transform()->localPosition(), Vec3(0, 0, 0));

  // Playing again moves on to the next movement.
  pattern->PlayPattern();
  EXPECT_EQ(pattern->Current(), 1);
}

TEST_F(PatternTest, MovementsWithoutDurationLeaveThePatternIdle) {
  engine::SceneObject* o = NewObject();
  Pattern* pattern = o->AddComponent<Pattern>();
  o->AddComponent<PatternMovement>();  // DELAY with the default duration 0
  o->AddComponent<PatternMovement>();
  o->SetActive(true);
  // Movements that take no time could hand over to each other without end inside one frame, so it
  // counts that these steps return at all. Which movement is current afterwards is left open; the
  // index just has to be valid.
  world.Step(3);
  EXPECT_GE(pattern->Current(), 0);
  EXPECT_LT(pattern->Current(), 2);

  engine::SceneObject* empty = NewObject();
  Pattern* nothing = empty->AddComponent<Pattern>();
  empty->SetActive(true);
  world.Step(1);
  // Without movements both calls must do nothing and leave the index at -1.
  nothing->PlayPattern();
  nothing->Play();
  EXPECT_EQ(nothing->Current(), -1);
}

}  // namespace
