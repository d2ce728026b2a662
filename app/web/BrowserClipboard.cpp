#include "app/web/BrowserClipboard.hpp"

#include <emscripten.h>

#include <map>
#include <utility>

// clang-format off
// The page's side, made once: answers go back through hospital_clipboard_answer,
// the boxes are plain elements above the canvas. Key presses in a box stay in it
// (the window's keyboard handlers would otherwise swallow backspace and tab).
EM_JS(void, hospital_clipboard_install, (), {
  if (Module.hospitalClipboard) return;
  function answer(id, ok, text, error) {
    const put = (value) => {
      const size = lengthBytesUTF8(value) + 1;
      const buffer = _malloc(size);
      stringToUTF8(value, buffer, size);
      return buffer;
    };
    const textPtr = put(text), errorPtr = put(error);
    try {
      Module._hospital_clipboard_answer(id, ok ? 1 : 0, textPtr, errorPtr);
    } finally {
      _free(textPtr);
      _free(errorPtr);
    }
  }
  function button(label, id) {
    const b = document.createElement("button");
    b.type = "button";
    b.id = id;
    b.textContent = label;
    b.style.cssText = "font: inherit; font-size: 18px; padding: 10px 18px; border: 0; border-radius: 10px;" +
                      "background: #3f7eea; color: #fff; min-width: 88px;";
    return b;
  }
  // A box over the page: a title, a text area and buttons; gone once one is pressed.
  function box(id, title, hint) {
    const old = document.getElementById(id);
    if (old) old.remove();
    const shade = document.createElement("div");
    shade.id = id;
    shade.style.cssText = "position: fixed; inset: 0; z-index: 10; display: flex; align-items: center;" +
                          "justify-content: center; background: rgba(0,0,0,0.6); font-family: system-ui, sans-serif;";
    const panel = document.createElement("div");
    panel.style.cssText = "width: min(90vw, 440px); box-sizing: border-box; padding: 18px; border-radius: 16px;" +
                          "background: #2e3b4e; color: #eee; display: flex; flex-direction: column; gap: 12px;";
    const heading = document.createElement("div");
    heading.textContent = title;
    heading.style.cssText = "font-size: 20px; font-weight: bold; color: #ffc93c;";
    const note = document.createElement("div");
    note.id = id + "-hint";
    note.textContent = hint;
    note.style.cssText = "font-size: 15px; line-height: 1.35;";
    const area = document.createElement("textarea");
    area.id = id + "-text";
    area.rows = 4;
    area.spellcheck = false;
    area.autocapitalize = "off";
    area.setAttribute("autocomplete", "off");
    // 16 px at least, or phones zoom the page into the box.
    area.style.cssText = "font-size: 16px; width: 100%; box-sizing: border-box; word-break: break-all;";
    const row = document.createElement("div");
    row.style.cssText = "display: flex; gap: 10px; justify-content: flex-end; flex-wrap: wrap;";
    panel.append(heading, note, area, row);
    shade.append(panel);
    shade.addEventListener("keydown", (e) => e.stopPropagation());
    shade.addEventListener("keyup", (e) => e.stopPropagation());
    shade.addEventListener("keypress", (e) => e.stopPropagation());
    document.body.append(shade);
    return { shade: shade, area: area, row: row, note: note };
  }
  function copyByCommand(text) {
    const area = document.createElement("textarea");
    area.value = text;
    area.setAttribute("readonly", "");
    area.style.cssText = "position: fixed; top: 0; left: 0; opacity: 0;";
    document.body.append(area);
    area.select();
    let ok = false;
    try {
      ok = document.execCommand("copy");
    } catch (e) {
    }
    area.remove();
    return ok;
  }
  // Where the game may not copy by itself (Safari allows it only inside the tap's
  // own handler), the box's Copy button is such a handler; the player can also
  // select the code and copy it by hand.
  function showToCopy(id, text) {
    const b = box("hospital-copy", "Your progress code",
                  "Press Copy, or select the code and copy it yourself.");
    b.area.value = text;
    b.area.readOnly = true;
    const finish = (ok) => {
      b.shade.remove();
      answer(id, ok, "", "");
    };
    const close = button("Close", "hospital-copy-close");
    close.style.background = "#4a5264";
    close.onclick = () => finish(false);
    const copy = button("Copy", "hospital-copy-button");
    copy.style.background = "#4cc36a";
    copy.onclick = () => {
      const refused = () => {
        b.area.select();
        b.note.textContent = "The browser did not let the game copy: select the code and copy it yourself.";
      };
      if (navigator.clipboard && navigator.clipboard.writeText && window.isSecureContext)
        navigator.clipboard.writeText(text).then(() => finish(true), () => (copyByCommand(text) ? finish(true) : refused()));
      else if (copyByCommand(text)) finish(true);
      else refused();
    };
    b.row.append(close, copy);
    b.area.focus();
    b.area.select();
  }
  Module.hospitalClipboard = {
    reading: 0,
    write: (id, text) => {
      const fallBack = () => {
        if (copyByCommand(text)) answer(id, true, "", "");
        else showToCopy(id, text);
      };
      if (navigator.clipboard && navigator.clipboard.writeText && window.isSecureContext)
        navigator.clipboard.writeText(text).then(() => answer(id, true, "", ""), fallBack);
      else
        fallBack();
    },
    read: (id) => {
      // A box opened again replaces the one still open, which counts as cancelled.
      if (Module.hospitalClipboard.reading) answer(Module.hospitalClipboard.reading, false, "", "");
      Module.hospitalClipboard.reading = id;
      const b = box("hospital-paste", "Paste progress",
                    "Paste the progress code into the box (long-press it on a phone), then press OK.");
      const finish = (ok, text) => {
        b.shade.remove();
        Module.hospitalClipboard.reading = 0;
        answer(id, ok, text, "");
      };
      if (navigator.clipboard && navigator.clipboard.readText && window.isSecureContext) {
        const paste = button("Paste", "hospital-paste-button");
        paste.onclick = () => navigator.clipboard.readText().then(
            (text) => { b.area.value = text; },
            () => { b.note.textContent = "The browser did not let the game read the clipboard: paste into the box yourself."; });
        b.row.append(paste);
      }
      const cancel = button("Cancel", "hospital-paste-cancel");
      cancel.style.background = "#4a5264";
      cancel.onclick = () => finish(false, "");
      const ok = button("OK", "hospital-paste-ok");
      ok.style.background = "#4cc36a";
      ok.onclick = () => finish(true, b.area.value);
      b.row.append(cancel, ok);
      b.area.focus();
    },
  };
});

EM_JS(void, hospital_clipboard_write, (int id, const char* text), {
  Module.hospitalClipboard.write(id, UTF8ToString(text));
});

EM_JS(void, hospital_clipboard_read, (int id), {
  Module.hospitalClipboard.read(id);
});
// clang-format on

namespace {

// The calls waiting for the page, by number. Kept outside the clipboard object: an
// answer may come after the game that asked has gone (it is then dropped).
struct Waiting {
  int next = 1;
  std::map<int, engine::platform::Clipboard::Done> calls;

  int Add(engine::platform::Clipboard::Done done) {
    hospital_clipboard_install();
    const int id = next++;
    calls.emplace(id, std::move(done));
    return id;
  }
};

Waiting& W() {
  static Waiting waiting;
  return waiting;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void hospital_clipboard_answer(int id, int ok, const char* text, const char* error) {
  auto found = W().calls.find(id);
  if (found == W().calls.end()) return;
  engine::platform::Clipboard::Done done = std::move(found->second);
  W().calls.erase(found);
  engine::platform::ClipboardResult result;
  result.ok = ok != 0;
  result.text = text ? text : "";
  result.error = error ? error : "";
  if (done) done(result);
}

namespace web {

void BrowserClipboard::Write(const std::string& text, Done done) {
  hospital_clipboard_write(W().Add(std::move(done)), text.c_str());
}

void BrowserClipboard::Read(Done done) { hospital_clipboard_read(W().Add(std::move(done))); }

}  // namespace web
