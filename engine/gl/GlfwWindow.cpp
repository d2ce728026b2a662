/*
 * Opens a GLFW window with a GL context, builds the render device in it and passes window and
 * input events to the base class handlers. Open runs in a fixed order: context, device, sizes,
 * then callbacks. After that, callbacks arrive mostly while events are polled or waited for, and
 * framebuffer changes also retarget the device.
 */
#include "engine/gl/GlfwWindow.hpp"

#include <fmt/format.h>

#include "engine/gl/GlApi.hpp"
#include "engine/gl/GlfwLibrary.hpp"

// After the GL header, so GLFW does not bring its own.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace engine::gl {

namespace {

// Valid only once Open has stored the user pointer, which it does before any callback is
// installed.
GlfwWindow& Of(GLFWwindow* w) { return *static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w)); }

// Browsers offer WebGL 2, which is OpenGL ES 3.0; desktops the 3.3 core profile.
#if defined(__EMSCRIPTEN__)
constexpr GlFlavor kFlavor = GlFlavor::Es;
#else
constexpr GlFlavor kFlavor = GlFlavor::Desktop;
#endif

GLFWwindow* CreateWithContext(const WindowOptions& options, int samples) {
  // Hints persist between window creations, so they are reset to keep a previous attempt's values
  // out of this one.
  glfwDefaultWindowHints();
  if (kFlavor == GlFlavor::Es) {
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  } else {
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  }
  glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SAMPLES, samples);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  return glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
}

}  // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::Open(const WindowOptions& options, std::string* error) {
  if (!GlfwLibrary::Initialize(error)) return nullptr;
  std::unique_ptr<GlfwWindow> w(new GlfwWindow());
  w->window_ = CreateWithContext(options, options.samples);
  // Some servers offer no multisampled visual; a plain one still shows the game.
  if (!w->window_ && options.samples > 0) w->window_ = CreateWithContext(options, 0);
  if (!w->window_) {
    if (error) *error = fmt::format("cannot open an OpenGL {} window: {}", kFlavor == GlFlavor::Es ? "ES 3.0" : "3.3",
                                    GlfwLibrary::TakeLastError());
    return nullptr;
  }
  glfwSetWindowUserPointer(w->window_, w.get());
  glfwMakeContextCurrent(w->window_);
  // The swap interval belongs to the current context, so this has to follow the call above.
  if (options.visible) glfwSwapInterval(1);
  w->device_ = GlRenderDevice::Create(kFlavor, error);
  // From here on an early return destroys w, whose destructor also closes the window.
  if (!w->device_) return nullptr;
  int ww = 0, wh = 0, fw = 0, fh = 0;
  glfwGetWindowSize(w->window_, &ww, &wh);
  glfwGetFramebufferSize(w->window_, &fw, &fh);
  w->HandleWindowSize(ww, wh);
  if (options.visible) w->HandleFramebufferSize(fw, fh);
  w->RetargetDevice();
  // Installed last because the framebuffer callback uses device_, which must exist by then.
  w->InstallCallbacks();
  return w;
}

GlfwWindow::~GlfwWindow() {
  if (window_) {
    glfwMakeContextCurrent(window_);
    // The device needs its context current and alive, so it goes before the window rather than
    // with the members, which are destroyed after this body.
    device_.reset();
    glfwDestroyWindow(window_);
  }
}

void GlfwWindow::InstallCallbacks() {
  glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    Of(w).HandleMouseButton(action == GLFW_PRESS, x, y);
  });
  glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) { Of(w).HandleCursorMove(x, y); });
  glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) { Of(w).HandleFocus(focused == GLFW_TRUE); });
  glfwSetWindowIconifyCallback(window_, [](GLFWwindow* w, int iconified) { Of(w).HandleIconify(iconified == GLFW_TRUE); });
  glfwSetWindowSizeCallback(window_, [](GLFWwindow* w, int width, int height) { Of(w).HandleWindowSize(width, height); });
  glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int width, int height) {
    // The new size has to be stored first, as RetargetDevice reads it back from the window.
    Of(w).HandleFramebufferSize(width, height);
    Of(w).RetargetDevice();
  });
  glfwSetWindowCloseCallback(window_, [](GLFWwindow* w) { Of(w).HandleCloseRequest(); });
}

void GlfwWindow::RetargetDevice() {
  // A minimized window can report a 0 by 0 framebuffer; the device then keeps its previous target.
  // Framebuffer 0 is the window's own, for drawing and reading alike.
  if (framebufferWidth() > 0 && framebufferHeight() > 0)
    device_->SetTarget(0, 0, framebufferWidth(), framebufferHeight());
}

void GlfwWindow::MakeCurrent() { glfwMakeContextCurrent(window_); }

void GlfwWindow::PollEvents() { glfwPollEvents(); }

// GLFW rejects negative timeouts, so -1 becomes 0, which handles pending events and returns at
// once.
void GlfwWindow::WaitEvents(double seconds) { glfwWaitEventsTimeout(seconds > 0 ? seconds : 0.0); }

void GlfwWindow::Present() { glfwSwapBuffers(window_); }

}  // namespace engine::gl
