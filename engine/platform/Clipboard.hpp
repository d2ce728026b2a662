#pragma once
// The system clipboard, for text the player carries to another program or device.
// Where it answers depends on the platform: the desktop answers at once, the
// browser when the page has (reading may need the player to paste into a box, and
// either call may be refused), so both calls report through a callback, always on
// the main thread, at once or between later frames. Without a platform clipboard
// (headless runs, tests) an in-memory stand-in keeps the last text written.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine::platform {

struct ClipboardResult {
  bool ok = false;
  // What was read (Read only).
  std::string text;
  // Why the call failed, for the player; empty when the player cancelled.
  std::string error;
};

class Clipboard {
 public:
  using Done = std::function<void(const ClipboardResult&)>;
  virtual ~Clipboard() = default;
  virtual void Write(const std::string& text, Done done) = 0;
  virtual void Read(Done done) = 0;
};

// The stand-in refuses longer texts, so a runaway writer cannot grow it without end.
constexpr std::size_t kClipboardTextLimit = 1 << 20;

// The platform's clipboard, else the in-memory stand-in.
Clipboard& SystemClipboard();
// Installs the platform's clipboard; null puts the stand-in back, as does a reset
// of the process-wide state (which also empties the stand-in).
void SetClipboard(std::unique_ptr<Clipboard> clipboard);

}  // namespace engine::platform
