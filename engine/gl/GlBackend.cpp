/*
 * Opens windows and offscreen pictures on top of the EGL and GLFW contexts. For a picture, a
 * context is created first, then handed to an OffscreenSurface, whose Init builds the framebuffer
 * and device in it and points the device at the framebuffer. Init relies on that context being
 * current already. If one way fails, OpenOffscreen goes on to the next that the options allow and
 * gathers the errors.
 */
#include "engine/gl/GlBackend.hpp"

#include <fmt/format.h>

#include "engine/gl/EglContext.hpp"
#include "engine/gl/GlFramebuffer.hpp"
#include "engine/gl/GlRenderDevice.hpp"
#include "engine/gl/GlfwWindow.hpp"

namespace engine::gl {

namespace {

// A picture in a framebuffer of a context that is either EGL's or a hidden window's.
class OffscreenSurface final : public RenderSurface {
 public:
  OffscreenSurface(std::unique_ptr<EglContext> egl, std::unique_ptr<GlfwWindow> window, GlFlavor flavor)
      : egl_(std::move(egl)), window_(std::move(window)), flavor_(flavor) {}
  ~OffscreenSurface() override {
    // GL deletes names in whichever context is current, and another may have become current since
    // Init. The device and framebuffer must go while their context still exists.
    MakeCurrent();
    device_.reset();
    framebuffer_.reset();
  }

  bool Init(const OffscreenOptions& options, std::string* error) {
    framebuffer_ = GlFramebuffer::Create(options.width, options.height, options.samples, error);
    if (!framebuffer_) return false;
    // A hidden window brings its own device; an EGL context needs one made.
    if (window_) {
      // Borrowed: the window owns this device, so device_ stays null and the destructor leaves the
      // device to the window.
      active_ = &window_->glDevice();
    } else {
      device_ = GlRenderDevice::Create(flavor_, error);
      if (!device_) return false;
      active_ = device_.get();
    }
    active_->SetTarget(framebuffer_->drawFramebuffer(), framebuffer_->readFramebuffer(), options.width, options.height);
    return true;
  }

  RenderDevice& device() override { return *active_; }
  const char* kind() const override {
    if (!egl_) return "hidden GLFW window";
    return flavor_ == GlFlavor::Es ? "EGL, OpenGL ES 3.0" : "EGL";
  }

 private:
  void MakeCurrent() {
    if (egl_) egl_->MakeCurrent();
    if (window_) window_->MakeCurrent();
  }

  // Members are destroyed in reverse order, so the contexts, declared first, outlive the GL
  // objects made in them.
  std::unique_ptr<EglContext> egl_;
  std::unique_ptr<GlfwWindow> window_;
  std::unique_ptr<GlFramebuffer> framebuffer_;
  std::unique_ptr<GlRenderDevice> device_;
  GlRenderDevice* active_ = nullptr;
  GlFlavor flavor_;
};

std::unique_ptr<RenderSurface> WithEgl(const OffscreenOptions& options, std::string* error) {
  const GlFlavor flavor = options.gles ? GlFlavor::Es : GlFlavor::Desktop;
  auto egl = EglContext::Create(flavor, error);
  if (!egl) return nullptr;
  auto surface = std::make_unique<OffscreenSurface>(std::move(egl), nullptr, flavor);
  if (!surface->Init(options, error)) return nullptr;
  return surface;
}

std::unique_ptr<RenderSurface> WithHiddenWindow(const OffscreenOptions& options, std::string* error) {
  // The window only lends its context. The picture has a framebuffer of its own with the size and
  // samples from the options, so the window can be tiny and without multisampling.
  WindowOptions hidden;
  hidden.width = 16;
  hidden.height = 16;
  hidden.visible = false;
  hidden.samples = 0;
  auto window = GlfwWindow::Open(hidden, error);
  if (!window) return nullptr;
  auto surface = std::make_unique<OffscreenSurface>(nullptr, std::move(window), GlFlavor::Desktop);
  if (!surface->Init(options, error)) return nullptr;
  return surface;
}

}  // namespace

std::unique_ptr<Window> OpenWindow(const WindowOptions& options, std::string* error) {
  return GlfwWindow::Open(options, error);
}

std::unique_ptr<RenderSurface> OpenOffscreen(const OffscreenOptions& options, std::string* error) {
  std::string eglError, windowError;
  // The first way that works wins, and the error of an earlier failed way is dropped. With Any and
  // gles set, only EGL is tried.
  if (options.context != OffscreenContext::HiddenWindow)
    if (auto s = WithEgl(options, &eglError)) return s;
  // A hidden window only offers desktop OpenGL.
  if (options.context != OffscreenContext::Egl && !options.gles)
    if (auto s = WithHiddenWindow(options, &windowError)) return s;
  if (error) {
    if (options.context == OffscreenContext::Egl)
      *error = eglError;
    else if (options.context == OffscreenContext::HiddenWindow)
      *error = windowError;
    else
      *error = fmt::format("no offscreen OpenGL context: {}; {}", eglError, windowError);
  }
  return nullptr;
}

}  // namespace engine::gl
