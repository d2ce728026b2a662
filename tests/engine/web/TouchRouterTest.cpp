// Touches and the mouse reaching the input back end: one press per finger with
// ids counted from 0, positions in screen pixels from the bottom-left, and the
// browser's emulated mouse events after a touch never counted as a second tap.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.hpp"
#include "engine/input/InputBackend.hpp"
#include "engine/web/TouchRouter.hpp"

namespace {

using engine::PointerEvent;
using Type = engine::PointerEvent::Type;

// Feeds touch and mouse calls into a TouchRouter and reads the resulting pointer events back from
// the InputBackend it writes to. The fixture's page is 400 by 800 at ratio 2, so screen y is 1600
// minus twice the page y. Take() collects what was queued since the previous collection. The last
// argument of each touch or mouse call is its time in milliseconds, which helps decide whether a
// mouse event is only the echo of a touch.
class Router : public ::testing::Test {
 protected:
  Router() { router.SetMetrics(engine::PageMetrics{400, 800, 2}); }
  std::vector<PointerEvent> Take() {
    std::vector<PointerEvent> events;
    backend.Collect(engine::WorldClock{}, events);
    return events;
  }
  // Must stay declared before router: members are built in declaration order, and router is
  // constructed from it.
  engine::InputBackend backend;
  engine::TouchRouter router{backend};
};

TEST_F(Router, ATapIsOnePressAndOneReleaseInScreenPixels) {
  // Page (100, 200) becomes (2 * 100, 1600 - 2 * 200) = (200, 1200), and the browser's id 57
  // becomes pointer 0.
  router.TouchStart(57, 100, 200, 1000);
  router.TouchMove(57, 110, 200, 1010);
  router.TouchEnd(57, 110, 200, 1050);
  // The browser's compatibility events for the same tap.
  router.MouseDown(110, 200, 1060);
  router.MouseUp(110, 200, 1061);
  EXPECT_EQ(Take(), (std::vector<PointerEvent>{{Type::Press, 0, {200, 1200}},
                                               {Type::Move, 0, {220, 1200}},
                                               {Type::Release, 0, {220, 1200}}}));
}

TEST_F(Router, FingersGetTheLowestFreeIdsAndKeepThemUntilLifted) {
  router.TouchStart(900, 0, 0, 0);
  router.TouchStart(901, 10, 0, 0);
  router.TouchEnd(900, 0, 0, 0);
  // Finger 900 has given back id 0 while 901 still holds 1, so 902 takes 0 and 903 takes 2.
  router.TouchStart(902, 20, 0, 0);
  router.TouchStart(903, 30, 0, 0);
  router.TouchMove(901, 11, 0, 0);
  router.TouchEnd(777, 0, 0, 0);  // never started: nothing
  std::vector<std::pair<Type, int32_t>> seen;
  for (const PointerEvent& e : Take()) seen.emplace_back(e.type, e.pointerId);
  EXPECT_EQ(seen, (std::vector<std::pair<Type, int32_t>>{
                      {Type::Press, 0}, {Type::Press, 1}, {Type::Release, 0}, {Type::Press, 0}, {Type::Press, 2},
                      {Type::Move, 1}}));
  // 901, 902 and 903 are still down; the end for 777 must not lower the count.
  EXPECT_EQ(router.ActiveTouches(), 3);
}

TEST_F(Router, ARepeatedStartOfAFingerAlreadyDownMovesIt) {
  router.TouchStart(5, 10, 10, 0);
  // Finger 5 was never lifted, so a second press here would have no release of its own to match
  // it.
  router.TouchStart(5, 12, 10, 5);
  const auto events = Take();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].type, Type::Move);
  EXPECT_EQ(router.ActiveTouches(), 1);
}

TEST_F(Router, MouseEventsCountOnlyAwayFromTouches) {
  struct Case {
    const char* name;
    double mouseAt;
    bool fingerDown;
    size_t events;
  };
  // The touch ends at 1000 and the window is half open: a mouse event one millisecond before its
  // end is dropped, one exactly at its end counts.
  const Case cases[] = {
      {"right after the touch ended", 1200, false, 0},
      {"just inside the window", 1000 + engine::TouchRouter::kEmulatedMouseWindowMs - 1, false, 0},
      {"once the window is over", 1000 + engine::TouchRouter::kEmulatedMouseWindowMs, false, 3},
      {"while a finger is down, however late", 60000, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::InputBackend input;
    engine::TouchRouter r(input);
    r.TouchStart(1, 0, 0, 900);
    if (!c.fingerDown) r.TouchEnd(1, 0, 0, 1000);
    std::vector<PointerEvent> drop;
    // Takes the touch's own events out first, so that the count below covers the mouse alone.
    input.Collect(engine::WorldClock{}, drop);
    r.MouseDown(5, 5, c.mouseAt);
    r.MouseMove(6, 5, c.mouseAt);
    r.MouseUp(6, 5, c.mouseAt);
    std::vector<PointerEvent> events;
    input.Collect(engine::WorldClock{}, events);
    EXPECT_EQ(events.size(), c.events);
  }
}

TEST_F(Router, TheMouseAloneDrivesPointerZeroAndMovesOnlyWhilePressed) {
  router.MouseMove(1, 1, 0);
  router.MouseDown(10, 0, 0);
  router.MouseDown(10, 0, 0);  // a second down without an up
  router.MouseMove(20, 0, 1);
  router.MouseUp(20, 0, 2);
  router.MouseUp(20, 0, 3);
  router.MouseMove(30, 0, 4);
  // Seven calls leave three events: the moves before the press and after the release, the second
  // down and the second up add nothing.
  EXPECT_EQ(Take(), (std::vector<PointerEvent>{{Type::Press, 0, {20, 1600}},
                                               {Type::Move, 0, {40, 1600}},
                                               {Type::Release, 0, {40, 1600}}}));
}

TEST_F(Router, AFingerLandingWhileTheMouseIsHeldEndsTheMousePress) {
  router.MouseDown(10, 10, 0);
  router.TouchStart(3, 50, 50, 10);
  std::vector<std::pair<Type, int32_t>> seen;
  for (const PointerEvent& e : Take()) seen.emplace_back(e.type, e.pointerId);
  // Mouse and finger both use pointer 0, so the mouse press must be released before the finger's
  // press, or the pointer would be pressed twice.
  EXPECT_EQ(seen, (std::vector<std::pair<Type, int32_t>>{{Type::Press, 0}, {Type::Release, 0}, {Type::Press, 0}}));
}

}  // namespace
