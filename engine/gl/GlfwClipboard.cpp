/*
 * Reads and writes the system clipboard and calls the callback before returning, on success and
 * failure alike. Writing judges success by the error kept in GlfwLibrary, reading by the returned
 * pointer.
 */
#include "engine/gl/GlfwClipboard.hpp"

#include <GLFW/glfw3.h>

#include "engine/gl/GlfwLibrary.hpp"

namespace engine::gl {

namespace {

class GlfwClipboard final : public platform::Clipboard {
 public:
  void Write(const std::string& text, Done done) override {
    platform::ClipboardResult result;
    // GLFW takes a C string, so a text with an embedded zero would be cut short there without any
    // error.
    if (text.find('\0') != std::string::npos) {
      result.error = "the text cannot go on the clipboard";
    } else {
      // GLFW has no failure return here: a failure reaches its error callback.
      GlfwLibrary::TakeLastError();
      glfwSetClipboardString(nullptr, text.c_str());
      result.ok = !GlfwLibrary::HasLastError();
      if (!result.ok) result.error = "the clipboard could not be written";
    }
    if (done) done(result);
  }

  void Read(Done done) override {
    platform::ClipboardResult result;
    // Drops any older error; this call's own failure shows as a null pointer.
    GlfwLibrary::TakeLastError();
    const char* text = glfwGetClipboardString(nullptr);
    if (text) {
      result.ok = true;
      result.text = text;
    } else {
      result.error = "the clipboard holds no text";
    }
    if (done) done(result);
  }
};

}  // namespace

std::unique_ptr<platform::Clipboard> MakeGlfwClipboard() { return std::make_unique<GlfwClipboard>(); }

}  // namespace engine::gl
