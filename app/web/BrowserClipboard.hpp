#pragma once
// The clipboard in a browser. Copying uses the Clipboard API, else the page's copy
// command, else shows the text in a box with a Copy button (inside the tap's own
// handler, where browsers that refused the game allow it) and the text selected
// to copy by hand; closing that box without copying answers as cancelled.
// Reading the clipboard needs the player's gesture and may be refused (phones ask,
// some never allow it), so reading opens a box on the page that the player pastes
// into (a long press on a phone), with a "Paste" button where the browser offers
// clipboard reading; its "OK" answers with the box's text, "Cancel" with nothing.
// Answers arrive between frames, when the page's promises and buttons resolve.
#include "engine/platform/Clipboard.hpp"

namespace web {

class BrowserClipboard final : public engine::platform::Clipboard {
 public:
  void Write(const std::string& text, Done done) override;
  void Read(Done done) override;
};

}  // namespace web
