/*
 * Types m_message into a label piece by piece. SetText starts the TypeText routine, which walks
 * the message by byte offset: AppendStep adds the next piece to what the label already holds and
 * returns the offset after it, then the routine pauses. Progress therefore lives in both the
 * label's text and the offset.
 */
#include "src/kit/gameplay/TextWriter.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "src/kit/gameplay/WidgetSounds.hpp"

namespace PLGameplay {

ENGINE_REGISTER(TextWriter, "PLGameplay.TextWriter")

namespace {

// Bytes of the UTF-8 sequence that starts at `i` (1 for a stray byte), within `text`.
std::size_t CharacterLength(const std::string& text, std::size_t i) {
  // The lead byte gives the length: 0xC3 starts a two-byte sequence, while a continuation byte
  // such as 0xA9 counts as one.
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF7)
    length = 4;
  else if (lead >= 0xE0)
    length = lead <= 0xEF ? 3 : 1;
  else if (lead >= 0xC0)
    length = 2;
  // A sequence cut off by the end of the message is shortened to the bytes that are there.
  return std::min(length, text.size() - i);
}

}  // namespace

void TextWriter::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_letterPause", m_letterPause);
  v.Field("m_textComp", m_textComp, engine::Required);
  v.Field("m_sound", m_sound);
}

void TextWriter::Awake() {
  if (!m_textComp) m_textComp = GetComponent<engine::Text>();
  if (!m_textComp) engine::Log::Error(name(), "Text component is null");
}

void TextWriter::SetText(std::string text, std::function<void()> callback) {
  // The old routine must stop before m_message is replaced, because its offset belongs to the old
  // text.
  StopAllRoutines();
  ClearMessage();
  m_message = std::move(text);
  StartRoutine(TypeText(std::move(callback)));
}

void TextWriter::FinishMessage() {
  StopAllRoutines();
  if (engine::Text* label = m_textComp.get()) label->SetText(m_message);
}

void TextWriter::ClearMessage() {
  if (engine::Text* label = m_textComp.get()) label->SetText({});
}

engine::Routine TextWriter::TypeText(std::function<void()> callback) {
  std::size_t i = 0;
  while (i < m_message.size()) {
    engine::Text* label = m_textComp.get();
    // If the label is gone, typing ends here and the callback is not run.
    if (!label) co_return;
    i = AppendStep(*label, i);
    TalkSoundPhase();
    co_await engine::WaitForSeconds{m_letterPause};
  }
  if (callback) callback();
}

std::size_t TextWriter::AppendStep(engine::Text& label, std::size_t i) const {
  const std::string& m = m_message;
  std::string text = label.text();
  std::size_t next = i + CharacterLength(m, i);
  text.append(m, i, next - i);
  // In "a<b>hi</b>c" the step at offset 1 finds the closing tag at 6, appends up to offset 10 and
  // leaves "c" for the next step. Without a matching closing tag only the "<" is added.
  if (m[i] == '<' && label.supportRichText() && i + 2 < m.size() && m[i + 2] == '>') {
    const char tag = m[i + 1];
    for (std::size_t j = i + 2; j < m.size(); ++j) {
      if (j + 3 < m.size() && m[j] == '<' && m[j + 1] == '/' && m[j + 2] == tag) {
        // The closing tag's last character is taken unseen, as a whole character.
        next = j + 3 + CharacterLength(m, j + 3);
        text.append(m, i + 1, next - (i + 1));
        break;
      }
    }
  }
  label.SetText(std::move(text));
  return next;
}

// The phase carries over from one message to the next, since SetText does not reset it.
void TextWriter::TalkSoundPhase() {
  if (m_sound) {
    PlayWidgetSound(&PLAudio::AudioSoundList::Talk);
    m_sound = false;
  } else {
    m_sound = true;
  }
}

}  // namespace PLGameplay
