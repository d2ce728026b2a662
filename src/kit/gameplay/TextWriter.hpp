#pragma once
// Types a message into a text label one character per step, `m_letterPause`
// seconds apart. With rich text on, a one-letter tag span such as a bold pair is
// typed whole in one step. A short talk sound plays on every second step. Steps
// go by whole characters (UTF-8 sequences), so the label never holds half of one.
#include <functional>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"

namespace PLGameplay {

class TextWriter : public engine::Behaviour {
  ENGINE_OBJECT(TextWriter, engine::Behaviour)
 public:
  // Stops any typing, empties the label and types `text`; `callback` (may be empty)
  // runs once the last character is in.
  void SetText(std::string text, std::function<void()> callback = {});
  // Stops the typing and writes the whole message; the typing's callback is not called.
  void FinishMessage();
  // Empties the label; a typing in progress goes on appending to it.
  void ClearMessage();

  const std::string& Message() const { return m_message; }

  // Created: uses the label on its own object when none is set.
  void Awake() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Routine TypeText(std::function<void()> callback);
  // Appends the step's text starting at byte `i`; returns where the next step starts.
  std::size_t AppendStep(engine::Text& label, std::size_t i) const;
  void TalkSoundPhase();

  float m_letterPause = 0.015f;
  std::string m_message;
  engine::Ref<engine::Text> m_textComp;
  bool m_sound = false;
};

}  // namespace PLGameplay
