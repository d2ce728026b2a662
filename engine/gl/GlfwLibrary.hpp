#pragma once
// GLFW set up once per process, when a window first needs it, and kept until the
// process ends: terminating it closes the display connection, which unloads the GL
// driver (slow to load again, and the driver leaves allocations behind). GLFW's
// errors are kept so that a failed call can say why.
#include <string>

namespace engine::gl {

class GlfwLibrary {
 public:
  // Initializes GLFW on the first call; false with `error` set (no display, ...),
  // and later calls try again.
  static bool Initialize(std::string* error);
  // The last error GLFW reported, or "unknown reason" (and forgets it).
  static std::string TakeLastError();
  // Whether GLFW reported an error since the last TakeLastError (for calls that
  // have no failure return of their own).
  static bool HasLastError();
};

}  // namespace engine::gl
