#pragma once
// The desktop's system clipboard through GLFW. Use it only while GLFW runs (a
// window is open); the X11 clipboard keeps a text this process wrote only for as
// long as the process lives, unless a clipboard manager takes it over.
#include <memory>

#include "engine/platform/Clipboard.hpp"

namespace engine::gl {

std::unique_ptr<platform::Clipboard> MakeGlfwClipboard();

}  // namespace engine::gl
