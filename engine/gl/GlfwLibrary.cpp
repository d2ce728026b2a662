/*
 * Starts GLFW once and keeps its latest error text in a variable shared by the whole process,
 * which each new error overwrites.
 */
#include "engine/gl/GlfwLibrary.hpp"

#include <GLFW/glfw3.h>
#include <fmt/format.h>

namespace engine::gl {

namespace {

bool initialized = false;
std::string lastError;

void OnError(int code, const char* description) {
  lastError = fmt::format("{} (GLFW error 0x{:x})", description ? description : "unknown", code);
}

}  // namespace

bool GlfwLibrary::Initialize(std::string* error) {
  if (initialized) return true;
  // GLFW allows this before glfwInit, and it must come first so that a failed start leaves its
  // reason.
  glfwSetErrorCallback(OnError);
  if (!glfwInit()) {
    if (error) *error = fmt::format("no window system: {}", TakeLastError());
    return false;
  }
  initialized = true;
  return true;
}

std::string GlfwLibrary::TakeLastError() {
  std::string e = std::move(lastError);
  lastError.clear();
  return e.empty() ? "unknown reason" : e;
}

bool GlfwLibrary::HasLastError() { return !lastError.empty(); }

}  // namespace engine::gl
