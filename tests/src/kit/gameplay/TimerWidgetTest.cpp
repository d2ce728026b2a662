// The timer widget: counting up and down, display formats, actions at whole
// seconds, and resets.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Text.hpp"
#include "src/kit/gameplay/TimerWidget.hpp"
#include "tests/src/kit/gameplay/KitFixture.hpp"

namespace {

using PLGameplay::TimerWidget;
// Runs a timer widget frame by frame, 60 frames to a second, and checks its label, its time and
// the actions tied to whole seconds. Timer() builds the widget and attaches a listener to each
// action that logs into `fired`, while Watch() collects the changes of the label. Tests start a
// run, step a known number of frames and compare. This constant is the length of one frame, used
// where an expected value has to allow for the frame that is counted after the time is set.
constexpr float kDt = testing_support::TestWorld::kStep;

class TimerWidgetTest : public kit_tests::KitTest {
 protected:
  // A timer writing into a label in `format`, with actions at the given seconds (in that order).
  TimerWidget& Timer(int format, std::vector<int32_t> actionTimes = {}) {
    std::string actions;
    // Joins the actions with commas in the caller's order, so {2, 8} becomes {"time": 2},{"time":
    // 8}.
    for (int32_t t : actionTimes) actions += (actions.empty() ? "" : ",") + std::string(R"({"time": )") + std::to_string(t) + "}";
    std::string json = R"({"name": "Timer", "components": [{"type": "UI.Text", "id": "label"},
        {"type": "PLGameplay.TimerWidget", "fields": {"m_display": {"ref": "label"}, "m_displayFormat": )" +
                       std::to_string(format) + R"(, "m_timeActions": [)" + actions + "]}}]}";
    engine::SceneObject* o = Load(json.c_str());
    label = o->GetComponent<engine::Text>();
    TimerWidget& timer = *o->GetComponent<TimerWidget>();
    for (TimerWidget::TimeAction& a : timer.TimeActions()) {
      // Copied out of the action because fired actions are removed from the list, so the listener
      // must not refer back to it.
      const int32_t time = a.time;
      a.action.AddListener([this, time, &timer] { fired.push_back({time, TimerWidget::ActionTime(), timer.GetTime()}); });
    }
    return timer;
  }
  std::vector<std::string> Watch(int frames) {
    std::vector<std::string> seen;
    std::string last = label->text();
    for (int i = 0; i < frames; ++i) {
      Step();
      // Stores the new text in `last` and records it in one go. The text present before the first
      // frame is not recorded.
      if (label->text() != last) seen.push_back(last = label->text());
    }
    return seen;
  }
  struct Fired {
    int32_t actionTime;
    // What the static ActionTime() returns while the action runs, which on a count up can differ
    // from the action's own time.
    int32_t actionTimeProperty;
    float timer;
  };
  engine::Text* label = nullptr;
  std::vector<Fired> fired;
};

TEST_F(TimerWidgetTest, ACountDownPlusOneShowsThreeTwoOneAndStaysAtOne) {
  TimerWidget& timer = Timer(2);
  int finished = 0;
  timer.StartCountDown(3.0f, [&] { ++finished; });
  // The run takes 180 frames, and the other 60 show that the label stays at "1". This format shows
  // the whole seconds left plus one: 2.98 gives "3" and 0.5 gives "1".
  EXPECT_EQ(Watch(240), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.GetTime(), 0.0f);
  EXPECT_TRUE(timer.IsCountingDown()) << "still set after finishing";
}

struct FormatCase {
  int format;
  float before;  // time before one more frame is counted up
  const char* text;
};

class TimerFormat : public TimerWidgetTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TimerFormat, WritesTheTimeAfterTheFrame) {
  TimerWidget& timer = Timer(GetParam().format);
  timer.StartTimer();
  // Added after the start, so that the next frame writes `before` plus one frame.
  timer.AddTime(GetParam().before);
  Step();
  EXPECT_EQ(label->text(), GetParam().text);
}

// Fractions are cut off, not rounded: 59.9 gives "00:59" in format 0 and "59" in format 1, while
// format 2 adds one and gives "60". Minutes run on past an hour, so 6000 seconds read "100:00".
// The `- kDt` cancels the frame that the test counts, which lands the time on 59.9.
INSTANTIATE_TEST_SUITE_P(
    Formats, TimerFormat,
    ::testing::Values(FormatCase{0, 0.0f, "00:00"}, FormatCase{0, 59.9f - kDt, "00:59"},
                      FormatCase{0, 60.0f, "01:00"}, FormatCase{0, 75.4f, "01:15"},
                      FormatCase{0, 3599.5f, "59:59"}, FormatCase{0, 6000.0f, "100:00"},
                      FormatCase{1, 59.9f - kDt, "59"}, FormatCase{1, 0.0f, "0"}, FormatCase{2, 59.9f - kDt, "60"},
                      FormatCase{2, 0.0f, "1"}));

TEST_F(TimerWidgetTest, AnotherFormatValueWritesNothing) {
  TimerWidget& timer = Timer(7);
  timer.StartTimer();
  Step(5);
  EXPECT_EQ(label->text(), "");
}

TEST_F(TimerWidgetTest, ACountDownFiresEachActionOnTheFirstFrameOfItsSecond) {
  // The times are out of order on purpose: a count down from 10 must fire them as 8, 5, 2.
  TimerWidget& timer = Timer(1, {2, 8, 5});
  timer.StartCountDown(10.0f);
  // One second longer than the run, so the last action and the finish are both covered.
  Step(60 * 11);
  ASSERT_EQ(fired.size(), 3u);
  const int32_t order[] = {8, 5, 2};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(fired[i].actionTime, order[i]);
    EXPECT_EQ(fired[i].actionTimeProperty, order[i]);
    EXPECT_LT(fired[i].timer, static_cast<float>(order[i] + 1));
    // The action for 8 fires once the time is below 9, and one frame earlier it was still at 9 or
    // above. The extra 1% of a frame absorbs float rounding.
    EXPECT_GE(fired[i].timer + kDt * 1.01f, static_cast<float>(order[i] + 1)) << "the first frame below";
  }
  EXPECT_TRUE(timer.TimeActions().empty()) << "fired actions are gone";
}

TEST_F(TimerWidgetTest, ACountUpFiresOneActionPerSecondFromTheFirstFrame) {
  TimerWidget& timer = Timer(1, {8, 5, 2});
  timer.StartTimer();
  Step();
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].actionTime, 8);
  // Counting up, ActionTime() gives the second reached and not the action's own time: 8 fires at
  // second 0, 5 at second 1 and 2 at second 2.
  EXPECT_EQ(fired[0].actionTimeProperty, 0) << "the second it fired at";
  Step(60 * 3);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[1].actionTime, 5);
  EXPECT_EQ(fired[1].actionTimeProperty, 1);
  EXPECT_EQ(fired[2].actionTime, 2);
  EXPECT_EQ(fired[2].actionTimeProperty, 2);
}

TEST_F(TimerWidgetTest, ATimerWithoutADisplayStillRunsAndFires) {
  engine::SceneObject* o = Load(R"({"name": "Timer", "components": [
      {"type": "PLGameplay.TimerWidget", "fields": {"m_timeActions": [{"time": 0}]}}]})");
  TimerWidget& timer = *o->GetComponent<TimerWidget>();
  int calls = 0;
  timer.TimeActions()[0].action.AddListener([&] { ++calls; });
  timer.StartTimer();
  Step(30);
  EXPECT_EQ(calls, 1);
  // 30 frames make half a second; the tolerance covers rounding from adding up the frame times.
  EXPECT_NEAR(timer.GetTime(), 0.5f, 1e-4f);
}

TEST_F(TimerWidgetTest, PausingStopsTheTimeAndAddTimeWorksBothWays) {
  TimerWidget& timer = Timer(1);
  timer.StartTimer();
  Step(60);
  timer.PauseTimer();
  const float paused = timer.GetTime();
  Step(60);
  EXPECT_EQ(timer.GetTime(), paused);
  // Time can be added while paused. About 1 + 10 seconds and one more frame read "11" after
  // resuming.
  timer.AddTime(10.0f);
  EXPECT_EQ(timer.GetTime(), paused + 10.0f);
  timer.ResumeTimer();
  Step();
  EXPECT_EQ(label->text(), "11");
  timer.StartCountDown(5.0f);
  // On a count down, adding time lengthens the run: 5 + 2 less one frame is about 6.98, shown as
  // "6".
  timer.AddTime(2.0f);
  Step();
  EXPECT_EQ(label->text(), "6");
}

TEST_F(TimerWidgetTest, AFinishedCountDownsCallbackMayStartAnother) {
  TimerWidget& timer = Timer(2);
  int runs = 0;
  // A named std::function lets the callback pass itself on. It is captured by reference, so it
  // must outlive both runs.
  std::function<void()> again = [&] {
    if (++runs == 1) timer.StartCountDown(2.0f, again);
  };
  timer.StartCountDown(1.0f, again);
  // The first run ends after about 60 frames and its callback starts the next, whose time of just
  // under 2 reads "2". If the ending run overwrote that state, the timer would be stopped here.
  Step(60 + 2);
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(label->text(), "2") << "the new run's time is what is shown";
  Step(200);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(timer.IsRunning());
}

struct ResetCase {
  const char* name;
  bool countDown;
  float expected;
};

class TimerReset : public TimerWidgetTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(TimerReset, GoesBackToTheStartOfTheRun) {
  TimerWidget& timer = Timer(1);
  if (GetParam().countDown)
    timer.StartCountDown(10.0f);
  else
    timer.StartTimer();
  // 90 frames are 1.5 seconds, so the reset takes a count down from 8.5 back to 10 and a count up
  // from 1.5 back to 0.
  Step(90);
  timer.Reset();
  EXPECT_EQ(timer.GetTime(), GetParam().expected);
  EXPECT_TRUE(timer.IsRunning()) << "a reset does not stop the timer";
}

INSTANTIATE_TEST_SUITE_P(Runs, TimerReset,
                         ::testing::Values(ResetCase{"CountDown", true, 10.0f}, ResetCase{"CountUp", false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
