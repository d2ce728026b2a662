/*
 * Provides the current clipboard: an installed one if there is one, otherwise a copy held in
 * memory. Both live in one static holder, which a static-state reset returns to its starting
 * condition.
 */
#include "engine/platform/Clipboard.hpp"

#include <fmt/format.h>

#include "engine/core/StaticState.hpp"

namespace engine::platform {

namespace {

// Calls `done` before Write or Read returns, so callers must be ready for that. A text over the
// limit reports an error and leaves the stored text as it was.
class MemoryClipboard final : public Clipboard {
 public:
  void Write(const std::string& text, Done done) override {
    ClipboardResult result;
    if (text.size() > kClipboardTextLimit) {
      result.error = fmt::format("the text is too long for the clipboard ({} bytes, at most {})", text.size(),
                                 kClipboardTextLimit);
    } else {
      text_ = text;
      result.ok = true;
    }
    if (done) done(result);
  }

  void Read(Done done) override {
    ClipboardResult result;
    result.ok = true;
    result.text = text_;
    if (done) done(result);
  }

 private:
  std::string text_;
};

struct Slots {
  MemoryClipboard standIn;
  std::unique_ptr<Clipboard> installed;
};

Slots& S() {
  static Slots slots;
  // The static initializer registers the reset once, on first use.
  static const bool registered = (StaticState::OnReset([] {
                                    slots.installed.reset();
                                    slots.standIn = MemoryClipboard{};
                                  }),
                                  true);
  (void)registered;
  return slots;
}

}  // namespace

Clipboard& SystemClipboard() {
  Slots& slots = S();
  if (slots.installed) return *slots.installed;
  return slots.standIn;
}

// Destroys the clipboard installed before, so references to it from SystemClipboard must not be
// kept. Null brings the in-memory one back.
void SetClipboard(std::unique_ptr<Clipboard> clipboard) { S().installed = std::move(clipboard); }

}  // namespace engine::platform
