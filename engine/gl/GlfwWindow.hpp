#pragma once
// The desktop window on GLFW with an OpenGL 3.3 core context and the render device
// drawing into it. GLFW's callbacks feed engine::Window's handlers. Shown windows
// present with vertical sync; a hidden one only serves as a context for offscreen
// pictures where EGL is not available.
#include <memory>
#include <string>

#include "engine/draw/Window.hpp"
#include "engine/gl/GlRenderDevice.hpp"

struct GLFWwindow;

namespace engine::gl {

class GlfwWindow final : public Window {
 public:
  static std::unique_ptr<GlfwWindow> Open(const WindowOptions& options, std::string* error);
  ~GlfwWindow() override;
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  RenderDevice& device() override { return *device_; }
  GlRenderDevice& glDevice() { return *device_; }
  void PollEvents() override;
  void WaitEvents(double seconds) override;
  void Present() override;
  void MakeCurrent();

 private:
  GlfwWindow() = default;
  void InstallCallbacks();
  void RetargetDevice();

  GLFWwindow* window_ = nullptr;
  std::unique_ptr<GlRenderDevice> device_;
};

}  // namespace engine::gl
