#pragma once
// An offscreen picture in the current GL context: a multisampled framebuffer drawn
// into and a plain one it is resolved into for reading (one and the same without
// multisampling).
#include <cstdint>
#include <memory>
#include <string>

namespace engine::gl {

class GlFramebuffer {
 public:
  // `samples` 0 or 1: no multisampling; more is lowered to what the driver offers.
  static std::unique_ptr<GlFramebuffer> Create(int32_t width, int32_t height, int32_t samples, std::string* error);
  ~GlFramebuffer();
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  uint32_t drawFramebuffer() const { return multisampled_ ? multisampled_ : resolved_; }
  uint32_t readFramebuffer() const { return resolved_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

 private:
  GlFramebuffer() = default;
  uint32_t resolved_ = 0, multisampled_ = 0;
  uint32_t renderbuffers_[4] = {};
  int32_t width_ = 0, height_ = 0;
};

}  // namespace engine::gl
