/*
 * Checks how pointer events become the per-frame state that Input reports: button 0, the touches
 * with their phases, and the mouse position. Tests hand events to a ScriptedInput, advance the
 * world with Step, then read the static Input calls, which describe the frame just stepped. Events
 * waiting at a step are delivered together, so a press and a release can share a frame. The
 * closing tests do without the fixture, as one of them needs that no world exists.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::Input;
using engine::PointerEvent;
using engine::ScriptedInput;
using engine::TouchPhase;
using engine::Vec2;
using engine::When;

// down and up are edges that last one frame, while held is the state at the frame's end, so all
// three can be true at once. The defaulted comparison lets one EXPECT_EQ check them together.
struct Buttons {
  bool down, up, held;
  bool operator==(const Buttons&) const = default;
};
Buttons Primary() { return {Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::GetMouseButton(0)}; }

class InputFrameTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  // Declared after world because its initialiser uses it. It is a reference to the back end
  // installed in that world, not a copy.
  ScriptedInput& input = ScriptedInput::Install(world.world());
};

TEST_F(InputFrameTest, PressHoldAndReleaseOverFrames) {
  input.Press(10, 20);
  world.Step();
  EXPECT_EQ(Primary(), (Buttons{true, false, true}));
  EXPECT_EQ(Input::mousePosition().x, 10);
  EXPECT_EQ(Input::mousePosition().y, 20);

  input.Move(15, 25);
  world.Step();
  EXPECT_EQ(Primary(), (Buttons{false, false, true}));
  EXPECT_EQ(Input::mousePosition().x, 15);

  input.Release(30, 40);
  world.Step();
  // The release carries its own position, which applies in the same frame as the up edge.
  EXPECT_EQ(Primary(), (Buttons{false, true, false}));
  EXPECT_EQ(Input::mousePosition().y, 40);

  world.Step();
  EXPECT_EQ(Primary(), (Buttons{false, false, false}));
  // The last position stays known after the release.
  EXPECT_EQ(Input::mousePosition().x, 30);
}

TEST_F(InputFrameTest, PressAndReleaseInOneFrameBothRegister) {
  input.Tap(5, 6);
  world.Step();
  // Both edges show although the pointer is up again by the end of the frame, so a quick tap is
  // not lost between two steps.
  EXPECT_EQ(Primary(), (Buttons{true, true, false}));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The phase can hold only the last change, Ended; beganThisFrame keeps the fact that the touch
  // also started in this frame.
  EXPECT_TRUE(Input::GetTouch(0).beganThisFrame);

  world.Step();
  EXPECT_EQ(Primary(), (Buttons{false, false, false}));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFrameTest, ReleaseAndPressAgainInOneFrameLeavesThePointerHeld) {
  input.Press(1, 1);
  world.Step();
  input.Release(1, 1).Press(2, 2);
  world.Step();
  // The reverse order of a tap: both edges again, but the frame ends with the pointer down, so
  // held is true.
  EXPECT_EQ(Primary(), (Buttons{true, true, true}));
  ASSERT_EQ(Input::touchCount(), 1);
  // The finger has one touch entry, not an ended one plus a new one, and the new press decides its
  // phase.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputFrameTest, SeveralFingersHaveTheirOwnPhases) {
  input.Press(100, 100, When::Now(), 0).Press(200, 200, When::Now(), 1);
  world.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  input.Move(210, 190, When::Now(), 1);
  world.Step();
  // Finger 0 sent no event in this frame, so it is still listed, but as Stationary.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  // The delta is measured from the position in the previous frame: (210, 190) minus (200, 200).
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, (Vec2{10, -10}));

  // The second finger does not drive mouse button 0.
  input.Release(210, 190, When::Now(), 1);
  world.Step();
  EXPECT_EQ(Primary(), (Buttons{false, false, true}));
  // A lifted finger stays in the list for the frame in which it ends and is gone after the next
  // step.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::mousePosition().x, 100);

  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range gives a default touch";
}

TEST_F(InputFrameTest, ScheduledEventsArriveInTheirFrameInQueueOrder) {
  // Frame numbers count from 1 for the first step.
  input.Press(1, 1, When::AtFrame(3));
  // Due by time rather than by frame number: at 60 steps a second, 5/60 s is reached on the fifth
  // step, two after the press.
  input.Release(2, 2, When::AtTime(5.0 / 60.0));
  // Queued after the release but due before it. Among the events of frame 3 it comes second, after
  // finger 0's press.
  input.Press(9, 9, When::AtFrame(3), 1);
  auto& system = world->GetSystem<engine::InputSystem>();

  world.Step(2);
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Events that are not yet due stay in the queue; none of the three is delivered in the first two
  // frames.
  EXPECT_EQ(input.pendingCount(), 3u);

  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(system.frameEvents().size(), 2u);
  EXPECT_EQ(system.frameEvents()[0], (PointerEvent{PointerEvent::Type::Press, 0, {1, 1}}));
  EXPECT_EQ(system.frameEvents()[1], (PointerEvent{PointerEvent::Type::Press, 1, {9, 9}}));

  world.Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(input.pendingCount(), 0u);
}

TEST_F(InputFrameTest, EventsFedBetweenFramesAreDeliveredInOrder) {
  input.FeedPress(0, {1, 1});
  input.FeedMove(0, {2, 2});
  input.FeedRelease(0, {3, 3});
  world.Step();
  const auto& events = world->GetSystem<engine::InputSystem>().frameEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, PointerEvent::Type::Press);
  EXPECT_EQ(events[1].type, PointerEvent::Type::Move);
  EXPECT_EQ(events[2].type, PointerEvent::Type::Release);
  // With several events in one frame, the position is that of the last one.
  EXPECT_EQ(Input::mousePosition().x, 3);
}

TEST_F(InputFrameTest, EventsThatDoNotFitTheStateAreCleaned) {
  auto& system = world->GetSystem<engine::InputSystem>();
  // A release of a finger that is not down is dropped.
  input.Release(1, 1, When::Now(), 2);
  world.Step();
  EXPECT_TRUE(system.frameEvents().empty());
  EXPECT_EQ(Input::touchCount(), 0);

  // A second press of a held pointer is a move, not a second "down".
  input.Press(1, 1);
  world.Step();
  input.Press(4, 4);
  world.Step();
  EXPECT_EQ(Primary(), (Buttons{false, false, true}));
  ASSERT_EQ(system.frameEvents().size(), 1u);
  EXPECT_EQ(system.frameEvents()[0].type, PointerEvent::Type::Move);
  // The repeated press still carries a new position, from (1, 1) to (4, 4), so the touch counts as
  // Moved.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
}

TEST_F(InputFrameTest, HoverMovesThePrimaryPositionWithoutATouch) {
  input.Move(50, 60);
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition().x, 50);
}

TEST_F(InputFrameTest, ReplacingTheBackEndReleasesHeldPointers) {
  input.Press(7, 8).Press(9, 9, When::Now(), 3);
  world.Step();
  // The fixture's input still refers to the previous back end, so nothing is queued through it
  // after this line.
  world->GetSystem<engine::InputSystem>().SetBackend(std::make_unique<engine::InputBackend>());
  world.Step();
  // The new back end knows nothing of the held pointers 0 and 3. Both are ended in the next frame,
  // or they would stay down with nobody to release them.
  EXPECT_EQ(Primary(), (Buttons{false, true, false}));
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

// Input must answer with defaults when there is no current world, so this test creates none and
// first checks that no other test left one behind.
TEST(InputWithoutWorldTest, NothingIsDown) {
  EXPECT_EQ(engine::World::Current(), nullptr);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputWithoutWorldTest, OnlyButtonZeroExists) {
  testing_support::TestWorld world;
  ScriptedInput::Install(world.world()).Press(1, 1);
  world.Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  // Other buttons read as up even while button 0 is held.
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

}  // namespace
