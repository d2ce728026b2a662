// The camera's eased move out to the big hospital (linear and overshooting curves,
// the snap to the end, the start with the big hospital already unlocked) and the
// tap hint that hides on every touch and returns after seven quiet seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Math.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "src/kit/bank/SimpleBank.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/hud/guidance/CameraController.hpp"
#include "src/game/hud/guidance/FTUE.hpp"
#include "src/framework/input/TouchArea.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using PLGameplay::TouchArea;
using UpgradeType = UpgradeManager::UpgradeType;

// Checks two listeners: the camera that moves out when the big hospital is unlocked, and the tap
// hint that reacts to touch events. The camera tests buy hospital-size levels until the manager
// announces the new world, then compare positions frame by frame. The hint tests send presses and
// releases and let time pass around the seven-second pause. Both groups also destroy the listening
// object and repeat its trigger, to show that nothing stays registered. The two constants are the
// ends of the camera's move.
const engine::Vec3 kStart{0, 10, -10};
const engine::Vec3 kZoomOut{0, 20, -30};

class GuidanceTest : public ::testing::Test {
 protected:
  GuidanceTest() {
    engine::SettingsStore::Instance().ResetForTests();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
  }
  ~GuidanceTest() override { engine::Resources::Clear(); }

  testing_support::TestWorld world;
};

// Compares axis by axis. A tolerance of 0 demands the exact value, which the tests use where the
// camera must have snapped to a position instead of merely come close.
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraControllerTest : public GuidanceTest {
 protected:
  // Free upgrades; the big hospital comes with hospital-size level 3. Tracks start at `level`.
  UpgradeManager& Upgrades(int32_t storedSizeLevel = 1) {
    // Stored before the manager is created, so that it starts from this level.
    engine::SettingsStore::Instance().SetInt(UpgradeManager::LevelKey(UpgradeType::HOSPITAL_SIZE), storedSizeLevel);
    auto* manager = engine::SceneObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    manager->SetLevels(3, 1);
    return *UpgradeManager::Instance();
  }
  engine::SceneObject* Camera(const char* path = "Prefabs/Camera") {
    camera = engine::Instantiate(engine::Resources::Load(path));
    return camera;
  }
  engine::Vec3 Position() const { return camera->transform()->position(); }
  // Buys hospital-size levels up to the unlock level.
  static void Unlock(UpgradeManager& upgrades) {
    // Two upgrades lead from level 1 to level 3. The loop ends only because each call raises the
    // level, so the upgrades must stay affordable; at or above the unlock level it does nothing.
    while (upgrades.GetLevel(UpgradeType::HOSPITAL_SIZE) < upgrades.GetLevelToUnlockWorld())
      upgrades.Upgrade(UpgradeType::HOSPITAL_SIZE);
  }

  engine::SceneObject* camera = nullptr;
};

TEST_F(CameraControllerTest, LinearMoveIsHalfwayAfterOneSecondAndAtTheEndAfterTwo) {
  UpgradeManager& upgrades = Upgrades();
  Camera();
  // Idle frames before the unlock show that the camera waits for the event.
  world.Step(10);
  ExpectNear(Position(), kStart);
  const engine::Quat rotation = camera->transform()->rotation();

  Unlock(upgrades);  // the move's first step runs at once, one frame time in
  // One frame of 1/60 s is 1/120 of the two-second move, so the height goes from 10 to about
  // 10.083.
  ExpectNear(Position(), kStart + (kZoomOut - kStart) * (1.0f / 120.0f));
  // With the step taken at the unlock this makes 60 frames, or one second: the midpoint is (0, 15,
  // -20).
  world.Step(59);
  ExpectNear(Position(), (kStart + kZoomOut) * 0.5f);
  // 121 frames in all, one more than the move needs, so rounding in the summed time cannot leave
  // it unfinished. The exact comparisons that follow require the final snap.
  world.Step(61);
  const engine::Vec3 end = Position();
  EXPECT_EQ(end.x, kZoomOut.x);
  EXPECT_EQ(end.y, kZoomOut.y);
  EXPECT_EQ(end.z, kZoomOut.z);
  world.Step(30);
  ExpectNear(Position(), kZoomOut, 0.0f);
  EXPECT_LT(engine::Quat::Angle(camera->transform()->rotation(), rotation), 1e-3f) << "only the position moves";
}

TEST_F(CameraControllerTest, OvershootingCurveCarriesTheCameraPastTheEndThenSnaps) {
  UpgradeManager& upgrades = Upgrades();
  Camera("Prefabs/CameraOvershoot");
  world.Step();
  Unlock(upgrades);
  float furthest = 0.0f;
  // 130 frames cover the 120 of the move with some to spare. At a curve value of 1.5 the height is
  // 10 + 1.5 * 10 = 25, well past the end height of 20.
  for (int i = 0; i < 130; ++i) {
    world.Step();
    furthest = std::max(furthest, Position().y);
  }
  EXPECT_NEAR(furthest, 25.0f, 0.1f) << "halfway the curve reads 1.5: past the end, unclamped";
  ExpectNear(Position(), kZoomOut, 0.0f);
}

// A hospital-size level found in the settings at start, and whether the camera should then stand
// at the zoomed-out position.
struct StoredStart {
  int32_t storedLevel;
  bool out;
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class CameraStartTest : public CameraControllerTest, public ::testing::WithParamInterface<StoredStart> {};

TEST_P(CameraStartTest, BigHospitalUnlockedBeforeStartIsOutFromTheSecondFrameWithoutMoving) {
  const StoredStart c = GetParam();
  Upgrades(c.storedLevel);
  Camera();
  world.Step();
  ExpectNear(Position(), kStart);
  world.Step();
  ExpectNear(Position(), c.out ? kZoomOut : kStart, 0.0f);
  // 150 frames are 2.5 s, longer than the whole move, so a move that began late would show up
  // here.
  world.Step(150);
  ExpectNear(Position(), c.out ? kZoomOut : kStart, 0.0f);
}

// Level 3 is exactly the unlock level, 7 lies beyond it and 2 is one short.
INSTANTIATE_TEST_SUITE_P(StoredSizeLevels, CameraStartTest,
                         ::testing::Values(StoredStart{3, true}, StoredStart{7, true}, StoredStart{2, false}));

TEST_F(CameraControllerTest, DestroyedCameraStopsListening) {
  UpgradeManager& upgrades = Upgrades();
  Camera();
  world.Step();
  EXPECT_EQ(UpgradeManager::NewWorldUnlocked.ListenerCount(), 1u);
  world->Destroy(camera);
  world.Step();
  EXPECT_EQ(UpgradeManager::NewWorldUnlocked.ListenerCount(), 0u);
  // Announces the new world after the camera is gone; the frames that follow would run any move
  // still left over.
  Unlock(upgrades);
  world.Step(10);
}

class FTUETest : public GuidanceTest {
 protected:
  // The base fixture is constructed first, so the content root is already set for this load. One
  // frame runs before any test sends a touch.
  FTUETest() {
    hint = engine::Instantiate(engine::Resources::Load("Prefabs/Hint"));
    visual = engine::Ref<engine::SceneObject>(hint->Find("Visual"));
    world.Step();
  }
  static void Touch(TouchArea::PressType type) { TouchArea::SendInputEvent(type); }
  bool Shown() const { return visual->activeSelf(); }

  engine::SceneObject* hint = nullptr;
  engine::Ref<engine::SceneObject> visual;
};

TEST_F(FTUETest, PressHidesTheHintUntilSevenQuietSeconds) {
  EXPECT_TRUE(Shown()) << "first appearance as the scene sets it";
  Touch(TouchArea::PressType::DOWN);
  EXPECT_FALSE(Shown());
  // 6.95 s is just short of the seven-second pause; the next 0.1 s carries it over to 7.05 s.
  world.StepSeconds(6.95f);
  EXPECT_FALSE(Shown());
  world.StepSeconds(0.1f);
  EXPECT_TRUE(Shown());
  world.StepSeconds(30.0f);
  EXPECT_TRUE(Shown());
}

TEST_F(FTUETest, ReleaseRestartsThePause) {
  Touch(TouchArea::PressType::DOWN);
  world.StepSeconds(0.2f);
  Touch(TouchArea::PressType::UP);
  // 0.2 + 6.9 puts this check 7.1 s after the press. The hint would be back by now if the release
  // had not restarted the count.
  world.StepSeconds(6.9f);
  EXPECT_FALSE(Shown()) << "7 s after the press, only 6.9 s after the release";
  world.StepSeconds(0.15f);
  EXPECT_TRUE(Shown());
}

TEST_F(FTUETest, TouchAreaPressesReachTheHint) {
  auto* area = engine::SceneObject::Create("TouchArea")->AddComponent<TouchArea>();
  engine::PointerEventData data;
  // Goes through the pointer handler instead of sending the event directly, which covers the link
  // from the touch area to the hint.
  area->OnPointerDown(data);
  EXPECT_FALSE(Shown());
  world.StepSeconds(7.1f);
  EXPECT_TRUE(Shown());
}

TEST_F(FTUETest, DestroyedVisualIsNeverShownAgain) {
  Touch(TouchArea::PressType::DOWN);
  world.StepSeconds(3.0f);
  // Destroyed 3 s into the pause, so the pending show comes due with nothing left to show. The
  // later press repeats the hide and the show without a visual.
  world->Destroy(visual.get());
  world.StepSeconds(10.0f);
  EXPECT_FALSE(visual);
  Touch(TouchArea::PressType::DOWN);
  world.StepSeconds(10.0f);
}

TEST_F(FTUETest, DestroyedHintStopsItsPendingShowAndListening) {
  // A visual elsewhere in the scene, so it outlives the hint.
  engine::SceneObject* outside = engine::SceneObject::Create("OutsideVisual");
  // Replaced before the press, so both the hide and the pending show concern this object. As a
  // child of the hint it would vanish along with it and prove nothing.
  hint->GetComponent<FTUE>()->visual = engine::Ref<engine::SceneObject>(outside);
  Touch(TouchArea::PressType::DOWN);
  EXPECT_FALSE(outside->activeSelf());
  world.StepSeconds(3.0f);
  world->Destroy(hint);
  world.Step();
  EXPECT_EQ(TouchArea::Input.ListenerCount(), 0u);
  // The show would have been due 4 s after the hint's destruction; 10 s go well past that.
  world.StepSeconds(10.0f);
  EXPECT_FALSE(outside->activeSelf());
}

}  // namespace
