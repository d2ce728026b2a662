// The typewriter: one character per step, whole one-letter tag spans, the talk
// sound on every second step, and the ways typing ends.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "src/kit/gameplay/TextWriter.hpp"
#include "tests/src/kit/gameplay/KitAudio.hpp"
#include "tests/src/kit/gameplay/KitFixture.hpp"

namespace {

using PLGameplay::TextWriter;
using Texts = std::vector<std::string>;

// Types messages into a label and checks the text after each frame, along with the completion
// callback and the talk sound. SetText types the first step immediately and every later frame
// types one more, so a message of n steps needs n - 1 frames, and its callback comes one frame
// later. Writer() has to run before Type(), because it sets the `label` that Type() reads.
class TextWriterTest : public kit_tests::KitTest {
 protected:
  // A writer whose pause is shorter than a frame, so each frame types one step.
  TextWriter& Writer(bool richText = true, bool soundFirst = false) {
    std::string json = R"({"name": "Writer", "components": [{"type": "UI.Text", "id": "label", "fields": {"richText": )" +
                       std::string(richText ? "true" : "false") +
                       R"(}}, {"type": "PLGameplay.TextWriter", "fields": {"m_sound": )" +
                       std::string(soundFirst ? "true" : "false") + "}}]}";
    engine::SceneObject* o = Load(json.c_str());
    label = o->GetComponent<engine::Text>();
    return *o->GetComponent<TextWriter>();
  }
  // The label after the step typed at once and after each of the next frames.
  Texts Type(TextWriter& writer, const std::string& message, int frames) {
    writer.SetText(message, [this] { ++callbacks; });
    Texts seen{label->text()};
    for (int i = 0; i < frames; ++i) {
      Step();
      // Records changes only, so surplus frames after the last character add nothing to the list.
      if (label->text() != seen.back()) seen.push_back(label->text());
    }
    return seen;
  }
  engine::Text* label = nullptr;
  int callbacks = 0;
};

struct TypingCase {
  const char* name;
  bool richText;
  const char* message;
  Texts steps;
};

class TextWriterTyping : public TextWriterTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TextWriterTyping, TypesOneStepPerPause) {
  TextWriter& writer = Writer(GetParam().richText);
  // 40 frames are far more than the longest case needs (9 steps), which also shows that the
  // callback does not repeat.
  EXPECT_EQ(Type(writer, GetParam().message, 40), GetParam().steps);
  EXPECT_EQ(callbacks, 1);
}

// With rich text, a closed one-letter span appears whole: "a<b>bc</b>d" takes three steps, so
// half-open markup is never on screen. Unclosed tags, longer tag names and labels without rich
// text are typed character by character. The last message is six bytes but three characters of
// one, two and three UTF-8 bytes, and none of them may be split.
INSTANTIATE_TEST_SUITE_P(
    Messages, TextWriterTyping,
    ::testing::Values(
        TypingCase{"BoldSpanInOneStep", true, "a<b>bc</b>d", {"a", "a<b>bc</b>", "a<b>bc</b>d"}},
        TypingCase{"PlainWithoutRichText", false, "a<b>c</b>", {"a", "a<", "a<b", "a<b>", "a<b>c", "a<b>c<",
                                                                  "a<b>c</", "a<b>c</b", "a<b>c</b>"}},
        TypingCase{"UnclosedTagIsTypedPlainly", true, "<i>ab", {"<", "<i", "<i>", "<i>a", "<i>ab"}},
        TypingCase{"LongTagsAreTypedPlainly", true, "<color>x", {"<", "<c", "<co", "<col", "<colo", "<color",
                                                                 "<color>", "<color>x"}},
        TypingCase{"TwoSpans", true, "<b>x</b><i>y</i>", {"<b>x</b>", "<b>x</b><i>y</i>"}},
        TypingCase{"WholeCharacters", true, "h\xc3\xa9\xe6\x97\xa5", {"h", "h\xc3\xa9", "h\xc3\xa9\xe6\x97\xa5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextWriterTest, TheCallbackComesOnePauseAfterTheLastCharacter) {
  TextWriter& writer = Writer();
  writer.SetText("ab", [this] { ++callbacks; });
  // "a" was typed by SetText and this frame adds "b". The callback waits for the following frame,
  // even though the text is already complete.
  Step();
  EXPECT_EQ(label->text(), "ab");
  EXPECT_EQ(callbacks, 0);
  Step();
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TextWriterTest, AnEmptyMessageCallsBackAtOnce) {
  TextWriter& writer = Writer();
  writer.SetText("", [this] { ++callbacks; });
  // With nothing to type there is no pause to wait for: the callback runs inside SetText, before
  // any frame.
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TextWriterTest, FinishingWritesEverythingWithoutTheCallback) {
  TextWriter& writer = Writer();
  writer.SetText("hello", [this] { ++callbacks; });
  Step();
  writer.FinishMessage();
  EXPECT_EQ(label->text(), "hello");
  // Frames well past the normal end show that neither typing nor the callback was left pending.
  Step(20);
  EXPECT_EQ(label->text(), "hello");
  EXPECT_EQ(callbacks, 0);
}

TEST_F(TextWriterTest, ANewMessageReplacesTheOneBeingTyped) {
  TextWriter& writer = Writer();
  writer.SetText("first", [this] { ++callbacks; });
  Step();
  int second = 0;
  // Replacing a message drops its callback for good, and the label restarts from the new first
  // character instead of continuing the old text.
  writer.SetText("xy", [&] { ++second; });
  EXPECT_EQ(label->text(), "x");
  Step(10);
  EXPECT_EQ(label->text(), "xy");
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(TextWriterTest, ClearingKeepsTypingAndTextFromOutsideStays) {
  TextWriter& writer = Writer();
  writer.SetText("abcd");
  Step();
  // Clearing empties the label but not the position in the message. "a" and "b" are already typed,
  // so the next frame writes "c".
  writer.ClearMessage();
  EXPECT_EQ(label->text(), "");
  Step();
  EXPECT_EQ(label->text(), "c");
  // The next step appends to whatever the label holds, giving "[c]d"; the writer does not rebuild
  // the text from the message.
  label->SetText("[c]");
  Step();
  EXPECT_EQ(label->text(), "[c]d");
}

TEST_F(TextWriterTest, ACallbackMayStartTheNextMessage) {
  TextWriter& writer = Writer();
  // The callback calls SetText on the writer that is still running it. The new message must
  // survive the end of the old one.
  writer.SetText("a", [&] { writer.SetText("b"); });
  Step(5);
  EXPECT_EQ(label->text(), "b");
}

TEST_F(TextWriterTest, AWriterWithoutALabelLogs) {
  // Created before the component is added, since the message is logged while adding it.
  engine::LogCapture log;
  auto* writer = engine::SceneObject::Create("Mute")->AddComponent<TextWriter>();
  EXPECT_TRUE(log.Contains("Text component is null")) << log.Dump();
  writer->SetText("abc");
  // Nothing is expected of these frames except that typing without a label gets through them.
  Step(5);
}

class TextWriterSoundTest : public TextWriterTest {
 protected:
  // Whether Talk played at each step of a 5-letter message.
  std::vector<bool> TalkPerStep(bool soundFirst) {
    TextWriter& writer = Writer(true, soundFirst);
    std::vector<bool> talked;
    writer.SetText("abcde");
    // The first letter is typed inside SetText, so its sound is checked before any frame. Four
    // frames then cover the other letters.
    talked.push_back(audio.TakePlaying() == audio.Talk());
    for (int i = 0; i < 4; ++i) {
      Step();
      talked.push_back(audio.TakePlaying() == audio.Talk());
    }
    return talked;
  }
  kit_tests::KitAudio audio;
};

TEST_F(TextWriterSoundTest, TalkSoundsOnEverySecondStep) {
  EXPECT_EQ(TalkPerStep(true), (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(TextWriterSoundTest, StartingOutOfPhaseTalksOnTheEvenSteps) {
  // `m_sound` gives the phase for the first step and flips with each one, so starting from false
  // shifts the talk to the second and fourth letters.
  EXPECT_EQ(TalkPerStep(false), (std::vector<bool>{false, true, false, true, false}));
}

}  // namespace
