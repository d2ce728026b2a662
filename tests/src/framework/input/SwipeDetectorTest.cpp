// Swipe recognition from scripted pointer input at a fixed 1/60 s step: the speed,
// distance and angle thresholds, and which authored list fires.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "src/framework/input/SwipeDetector.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLGameplay::SwipeDetector;

// Notes which list fired, as one letter per swipe: U, D, L (m_onSwipeLeft), R (m_onSwipeRight).
struct SwipeRecorder {
  explicit SwipeRecorder(SwipeDetector& detector) {
    detector.OnSwipeUp().AddListener([this] { fired += "U"; });
    detector.OnSwipeDown().AddListener([this] { fired += "D"; });
    detector.OnSwipeLeft().AddListener([this] { fired += "L"; });
    detector.OnSwipeRight().AddListener([this] { fired += "R"; });
  }
  std::string fired;
};

struct SwipeScene {
  SwipeScene() {
    world.Step();  // the clock starts at a frame boundary
    detector = engine::SceneObject::Create("Swipe")->AddComponent<SwipeDetector>();
  }
  // Presses at `from`, releases at `to` `frames` frames later (0: the same frame).
  void Swipe(engine::Vec2 from, engine::Vec2 to, int frames) {
    input.Press(from.x, from.y);
    if (frames == 0) {
      input.Release(to.x, to.y);
      world.Step();
      return;
    }
    world.Step();
    if (frames > 1) {
      input.Move((from.x + to.x) / 2, (from.y + to.y) / 2);
      world.Step(frames - 1);
    }
    input.Release(to.x, to.y);
    world.Step();
  }

  testing_support::TestWorld world;
  engine::ScriptedInput& input = engine::ScriptedInput::Install(world.world());
  SwipeDetector* detector = nullptr;
};

struct SwipeCase {
  const char* label;
  engine::Vec2 delta;
  int frames;
  bool frozenTime;  // time scale 0: the swipe takes no game time at all
  const char* fired;
};

TEST(SwipeDetector, DefaultThresholdTable) {
  const SwipeCase cases[] = {
      {"100 px leftwards in 0.05 s (2000 px/s)", {-100, 0}, 3, false, "R"},
      {"100 px rightwards in 0.05 s", {100, 0}, 3, false, "L"},
      {"100 px upwards in 0.05 s", {0, 100}, 3, false, "U"},
      {"100 px downwards in 0.05 s", {0, -100}, 3, false, "D"},
      {"100 px leftwards in 0.1 s (1000 px/s)", {-100, 0}, 6, false, ""},
      {"80 px in two frames (2400 px/s)", {0, 80}, 2, false, "U"},
      {"50 px taking no time at all", {-50, 0}, 1, true, ""},
      {"exactly 60 px taking no time", {0, 60}, 1, true, ""},
      {"61 px taking no time", {0, 61}, 1, true, "U"},
      {"press and release in one frame", {-100, 0}, 0, false, ""},
      {"exactly 45 degrees between right and up", {100, 100}, 3, false, ""},
      {"30 degrees above leftwards", {-86.6f, 50}, 3, false, "R"},
      {"30 degrees right of downwards", {50, -86.6f}, 3, false, "D"},
  };
  for (const SwipeCase& c : cases) {
    SCOPED_TRACE(c.label);
    SwipeScene scene;
    SwipeRecorder recorder(*scene.detector);
    if (c.frozenTime) scene.world->SetTimeScale(0);
    const engine::Vec2 from{500, 900};
    scene.Swipe(from, from + c.delta, c.frames);
    EXPECT_EQ(recorder.fired, c.fired);
  }
}

TEST(SwipeDetector, OnlyTheReleaseJudgesAndEachReleaseFiresAtMostOnce) {
  SwipeScene scene;
  SwipeRecorder recorder(*scene.detector);
  scene.input.Press(500, 900);
  scene.world.Step();
  scene.input.Move(300, 900);
  scene.world.Step();
  EXPECT_EQ(recorder.fired, "");  // moving far and fast is not yet a swipe
  scene.input.Release(300, 900);
  scene.world.Step(5);
  EXPECT_EQ(recorder.fired, "R");
  scene.Swipe({500, 500}, {500, 700}, 2);
  EXPECT_EQ(recorder.fired, "RU");
}

TEST(SwipeDetector, ReleaseWithoutASeenPressIsMeasuredFromTheOriginAtTimeZero) {
  testing_support::TestWorld world;
  engine::ScriptedInput& input = engine::ScriptedInput::Install(world.world());
  input.Press(700, 5);
  world.Step();  // the pointer goes down before the detector exists
  auto* detector = engine::SceneObject::Create("Late")->AddComponent<SwipeDetector>();
  SwipeRecorder recorder(*detector);
  world.Step();
  input.Release(300, 0);
  world.Step();  // 300 px rightwards from (0, 0) in 0.05 s since time 0
  EXPECT_EQ(recorder.fired, "L");
}

TEST(SwipeDetector, AuthoredThresholdsAndListsFromContent) {
  engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
  SwipeScene scene;
  engine::SceneObject* wide = engine::Instantiate(engine::Resources::Load("Prefabs/WideSwipe"));
  engine::SceneObject* leftMarker = wide->Find("LeftMarker");
  engine::SceneObject* upMarker = wide->Find("UpMarker");
  // A 45 degree swipe counts as horizontal with a 60 degree window, and 30 px in
  // 0.1 s passes the authored 20 px and 100 px/s.
  scene.Swipe({500, 500}, {600, 600}, 3);
  EXPECT_FALSE(leftMarker->activeSelf());
  EXPECT_TRUE(upMarker->activeSelf());
  scene.Swipe({500, 500}, {500, 530}, 6);
  EXPECT_FALSE(upMarker->activeSelf());
  engine::Resources::Clear();
}

}  // namespace
