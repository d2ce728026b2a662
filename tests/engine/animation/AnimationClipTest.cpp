// A clip on its own: sampling between and beyond keys, clip time of looping and
// held clips, which events a window of state time holds, and what bad content says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/animation/AnimationClip.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// Two tables drive parameterised tests here: key lists with the value expected at one time, and
// contents that SetContent must refuse with a given reason. The tests between them cover clip time
// and event windows on clips built in code, with no world or animator. Where a call takes a kept
// hint, the plain call without one is the reference and the results are compared byte by byte.
struct SampleCase {
  const char* name;
  std::vector<ClipKeyframe> keys;
  float time;
  float expected;
};

// Values between keys are linear: 0.5 is a quarter of the way from 0 to 2, so 10 gives 2.5, and
// 6.5 lies halfway between 36 and 49, so 42.5. Just after two keys at one time the later one
// counts, hence 7.
const SampleCase kSamples[] = {
    {"BetweenTwoKeys", {{0, {0}}, {2, {10}}}, 0.5f, 2.5f},
    {"BeforeTheFirstKey", {{1, {4}}, {2, {8}}}, 0.25f, 4},
    {"AfterTheLastKey", {{0, {4}}, {1, {8}}}, 3, 8},
    {"OnAMiddleKey", {{0, {0}}, {1, {5}}, {2, {-5}}}, 1, 5},
    {"SecondSegment", {{0, {0}}, {1, {5}}, {2, {-5}}}, 1.5f, 0},
    {"TwoKeysAtOneTimeStepAtOnce", {{0, {0}}, {1, {1}}, {1, {7}}, {2, {7}}}, 1.0001f, 7},
    {"SingleKey", {{0.5f, {3}}}, 9, 3},
    {"ManyKeysFoundByHalving",
     {{0, {0}}, {1, {1}}, {2, {4}}, {3, {9}}, {4, {16}}, {5, {25}}, {6, {36}}, {7, {49}}, {8, {64}}, {9, {81}}},
     6.5f,
     42.5f},
};

class ClipSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ClipSampling, Interpolates) {
  // The clip is 2 long while some rows have keys and times up to 9: AddTrack accepts such keys,
  // and Sample uses the time as given, without wrapping or clamping it to the clip's length.
  auto clip = AnimationClip::Make(2, false);
  ASSERT_TRUE(clip->AddTrack("", "fillAmount", GetParam().keys));
  // No row expects -1, so a Sample that wrote nothing would fail.
  float value = -1;
  clip->Sample(0, GetParam().time, false, &value);
  EXPECT_NEAR(value, GetParam().expected, 1e-4f);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, ClipSampling, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipTime, LoopingWrapsAndHeldClampsAndEmptyStaysAtZero) {
  auto looping = AnimationClip::Make(2, true);
  // 5.5 less two whole loops of 2 leaves 1.5; -0.5 wraps up to 1.5 as well, and 4.0, exactly two
  // loops, gives the start and not the end.
  EXPECT_NEAR(looping->LocalTime(5.5), 1.5f, 1e-6f);
  EXPECT_NEAR(looping->LocalTime(-0.5), 1.5f, 1e-6f);
  EXPECT_NEAR(looping->LocalTime(4.0), 0.0f, 1e-6f);
  auto held = AnimationClip::Make(2, false);
  EXPECT_FLOAT_EQ(held->LocalTime(5.5), 2.0f);
  EXPECT_FLOAT_EQ(held->LocalTime(-1), 0.0f);
  // A looping clip of length 0 has no loop to divide the time by, so its time stays 0.
  auto empty = AnimationClip::Make(0, true);
  EXPECT_FLOAT_EQ(empty->LocalTime(3), 0.0f);
}

TEST(ClipTime, KeptLoopCountGivesTheSameTimeBitForBit) {
  // Odd lengths and steps, a jump back and one far ahead: the kept count is a hint
  // that must never change the result.
  for (float length : {1.2f, 0.3f, 1.0f / 3.0f, 7.25f}) {
    auto clip = AnimationClip::Make(length, true);
    // Carried from call to call, so each lookup starts from the loop count of the one before, even
    // right after a jump.
    double loops = 0;
    double time = 0;
    for (int step = 0; step < 5000; ++step) {
      time += step == 2000 ? -3.0 : step == 4000 ? 1e6 : 1.0 / 60.0 * 1.7;
      const float kept = clip->LocalTime(time, loops);
      const float fresh = clip->LocalTime(time);
      // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would already differ.
      ASSERT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0) << "length " << length << " time " << time;
    }
  }
}

TEST(ClipSampling, KeptSegmentGivesTheSameValueBitForBit) {
  // Uneven keys (two at one time), a rotation track, times that run forward, loop,
  // jump back, sit on keys and beyond the ends, and tracks rebuilt under the hint:
  // the kept segment only speeds the search and never changes the value, and the
  // four-float form holds the same value with zeros past the width.
  auto clip = AnimationClip::Make(3, true);
  // At 0.4 the value jumps from 3 to -1, so a hint that picks the wrong one of the two keys shows
  // up as a different value.
  ASSERT_TRUE(clip->AddTrack("", "fillAmount",
                             {{0, {0}}, {0.4f, {3}}, {0.4f, {-1}}, {1.1f, {2}}, {1.7f, {2.5f}}, {2.9f, {0}}}));
  ASSERT_TRUE(clip->AddTrack("", "localRotation",
                             {{0, {0, 0, 0, 1}}, {1, {0, 0.7071f, 0, 0.7071f}}, {2, {0, -1, 0, 0.01f}}}));
  // One hint per track, because the tracks have different keys and a segment found in one means
  // nothing in the other.
  uint32_t wideSegments[2] = {0, 0};
  auto expectSame = [&](float t, const char* what) {
    for (std::size_t track = 0; track < clip->tracks().size(); ++track) {
      const bool rotation = track == 1;
      // Zeroed because Sample fills only the track's width; for fillAmount the other three floats
      // must compare equal to the zeros SampleWide promises.
      float fresh[4] = {};
      clip->Sample(track, t, rotation, fresh);
      float scratch[4];
      // The result is read through the returned pointer, never from scratch directly, as only the
      // pointer says where the values are.
      const float* wide = clip->SampleWide(track, t, rotation, wideSegments[track], scratch);
      ASSERT_EQ(std::memcmp(wide, fresh, sizeof fresh), 0) << what << " wide, track " << track << " time " << t;
    }
  };
  double loops = 0;
  double time = 0;
  for (int step = 0; step < 800; ++step) {
    time += step == 300 ? -2.5 : step == 500 ? 40.0 : 1.0 / 60.0 * 1.3;
    expectSame(clip->LocalTime(time, loops), "running");
  }
  for (float t : {0.4f, 0.0f, 2.9f, 1.1f, 0.4f, 5.0f, -1.0f, 0.39f, 2.0f, 0.41f}) expectSame(t, "on and past keys");
  ClipContent fewer = clip->content();
  // Six keys become two while wideSegments keeps its old hints, so a hint may now point past the
  // last segment and has to be checked before use.
  fewer.tracks[0].keys = {{0, {1}}, {3, {4}}};
  fewer.tracks[1].keys.resize(2);
  ASSERT_TRUE(clip->SetContent(std::move(fewer), nullptr));
  for (float t : {2.5f, 0.5f, 2.95f}) expectSame(t, "after the tracks lost keys");
}

// Joins the names of the events in the window with spaces, in the order they are delivered. The
// handler returns true to go on to the next event.
std::string EventsBetween(const AnimationClip& clip, double from, double to, bool includeFrom) {
  std::string out;
  clip.ForEachEventBetween(from, to, includeFrom, [&](const AnimationClip::Event& e) {
    out += (out.empty() ? "" : " ") + e.function;
    return true;
  });
  return out;
}

TEST(ClipEvents, WindowExcludesItsStartUnlessAskedAndIncludesItsEnd) {
  auto clip = AnimationClip::Make(1, false);
  // Added from last to first, so the order seen below comes from the event times and not from the
  // order of the calls.
  clip->AddEvent(1.0f, "end");
  clip->AddEvent(0.5f, "mid");
  clip->AddEvent(0.0f, "start");
  EXPECT_EQ(EventsBetween(*clip, 0, 0, true), "start");
  EXPECT_EQ(EventsBetween(*clip, 0, 0.5, false), "mid");
  EXPECT_EQ(EventsBetween(*clip, 0.5, 1.0, false), "end");
  EXPECT_EQ(EventsBetween(*clip, 0, 3, true), "start mid end") << "in time order, once each";
  EXPECT_EQ(EventsBetween(*clip, 1.0, 5, false), "") << "a held clip fires nothing past its end";
}

TEST(ClipEvents, LoopingClipRepeatsItsEventsEachLoop) {
  auto clip = AnimationClip::Make(1, true);
  clip->AddEvent(0.25f, "a");
  clip->AddEvent(0.0f, "s");
  // The window crosses the loop starts at 1 and 2: s at 1, a at 1.25, s at 2, a at 2.25. The a at
  // 0.25 lies before it.
  EXPECT_EQ(EventsBetween(*clip, 0.5, 2.3, false), "s a s a");
  EXPECT_EQ(EventsBetween(*clip, 0.9, 1.1, false), "s");
}

TEST(ClipEvents, AHugeStepFiresAtMostABoundedNumberOfLoops) {
  // A step of 1e6 over loops of 0.01 would be a hundred million ticks; the bound keeps one long
  // step from stalling the game.
  auto clip = AnimationClip::Make(0.01f, true);
  clip->AddEvent(0.005f, "tick");
  int fired = 0;
  clip->ForEachEventBetween(0, 1e6, false, [&](const AnimationClip::Event&) { return ++fired, true; });
  EXPECT_LE(fired, AnimationClip::kMaxLoopsPerStep + 1);
  EXPECT_GT(fired, 0);
}

TEST(ClipEvents, StopsAtOnceWhenTheHandlerSaysSo) {
  auto clip = AnimationClip::Make(1, false);
  clip->AddEvent(0.1f, "one");
  clip->AddEvent(0.2f, "two");
  int fired = 0;
  // A handler that returns false ends the walk, and the call passes that on by returning false
  // itself, so the caller knows events were left out.
  EXPECT_FALSE(clip->ForEachEventBetween(0, 1, true, [&](const AnimationClip::Event&) { return ++fired, false; }));
  EXPECT_EQ(fired, 1);
}

TEST(ClipEvents, ArgumentsAreBuiltOnce) {
  auto clip = AnimationClip::Make(1, false);
  clip->AddEvent(0.5f, "Say", 3, 1.5f, "hello");
  // The event holds its argument ready made, with the int, float and string side by side, so
  // delivery need not build it.
  const MethodArgument& a = clip->events()[0].argument;
  EXPECT_EQ(a.intValue, 3);
  EXPECT_FLOAT_EQ(a.floatValue, 1.5f);
  EXPECT_EQ(a.stringValue, "hello");
}

struct BadClipCase {
  const char* name;
  ClipContent content;
  const char* message;
};

// Length, path and property are valid here, so only the keys can be the reason for a refusal.
ClipContent WithTrack(std::vector<ClipKeyframe> keys) {
  ClipContent c;
  c.length = 1;
  c.tracks.push_back({"Arm", "localPosition", std::move(keys)});
  return c;
}

// Each content lists length, loop, tracks and events in that order. The message is a fragment the
// error must contain, not the whole text.
const BadClipCase kBadClips[] = {
    {"NegativeLength", {-1, false, {}, {}}, "length -1"},
    {"NotANumberLength", {std::nanf(""), false, {}, {}}, "length nan"},
    {"KeysOutOfOrder", WithTrack({{0.5f, {0, 0, 0}}, {0.25f, {1, 1, 1}}}), "key 1 at 0.25 comes before key 0"},
    {"MixedWidths", WithTrack({{0, {0, 0, 0}}, {1, {1, 1}}}), "key 1 has 2 numbers, key 0 has 3"},
    {"NoKeys", WithTrack({}), "no keys"},
    {"TooWide", WithTrack({{0, {1, 2, 3, 4, 5}}}), "1 to 4 numbers"},
    {"EmptyValue", WithTrack({{0, {}}}), "1 to 4 numbers"},
    {"NotANumberValue", WithTrack({{0, {0, std::nanf(""), 0}}}), "not finite"},
    {"NoProperty", {1, false, {{"Arm", "", {{0, {1}}}}}, {}}, "no property named"},
    {"EventAfterTheEnd", {1, false, {}, {{1.5f, "Late"}}}, "event 'Late' at 1.5 lies outside the clip"},
    {"EventWithoutFunction", {1, false, {}, {{0.5f, ""}}}, "no function named"},
};

class BadClip : public ::testing::TestWithParam<BadClipCase> {};

TEST_P(BadClip, IsRefusedWithAReasonAndLeavesTheClipAsItWas) {
  auto clip = AnimationClip::Make(2, true);
  // The old length 2 and localScale occur in no row of the table, so content that was applied in
  // part before the refusal would show.
  ASSERT_TRUE(clip->AddTrack("Arm", "localScale", {{0, {1, 1, 1}}}));
  std::string error;
  EXPECT_FALSE(clip->SetContent(GetParam().content, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << "error was: " << error;
  EXPECT_FLOAT_EQ(clip->length(), 2);
  EXPECT_TRUE(clip->loop());
  ASSERT_EQ(clip->tracks().size(), 1u);
  EXPECT_EQ(clip->tracks()[0].property, "localScale");
}

INSTANTIATE_TEST_SUITE_P(Table, BadClip, ::testing::ValuesIn(kBadClips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipAuthoring, BadAdditionsAreLoggedAndLeftOut) {
  LogCapture log;
  auto clip = AnimationClip::Make(1, false);
  // The second key has one number where the first has three; the event below lies past the length
  // of 1, and a length may not be negative. Each refusal logs one error, which makes the three
  // counted at the end.
  EXPECT_FALSE(clip->AddTrack("Arm", "localPosition", {{0, {1, 2, 3}}, {1, {1}}}));
  EXPECT_FALSE(clip->AddEvent(2, "TooLate"));
  EXPECT_FALSE(clip->SetLength(-3));
  EXPECT_TRUE(clip->tracks().empty());
  EXPECT_TRUE(clip->events().empty());
  EXPECT_FLOAT_EQ(clip->length(), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 3) << log.Dump();
}

}  // namespace
}  // namespace engine
