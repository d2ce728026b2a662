/*
 * Creates and frees the renderbuffers and framebuffers of an offscreen picture. Create builds the
 * plain framebuffer first, since reading needs it, and then tries a multisampled one of the same
 * size for drawing. It leaves the one to draw into bound, and the context must be current here and
 * in the destructor.
 */
#include "engine/gl/GlFramebuffer.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/gl/GlApi.hpp"

namespace engine::gl {

namespace {

// Builds a framebuffer with a colour and a depth renderbuffer; false when incomplete.
bool Attach(GLuint framebuffer, GLuint color, GLuint depth, int32_t w, int32_t h, int32_t samples) {
  // Leaves the framebuffer bound, complete or not. With 0 samples the storage is single-sampled.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

std::unique_ptr<GlFramebuffer> GlFramebuffer::Create(int32_t width, int32_t height, int32_t samples, std::string* error) {
  GLint maxSize = 0, maxSamples = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    if (error) *error = fmt::format("a {}x{} picture is beyond what the driver offers (1..{})", width, height, maxSize);
    return nullptr;
  }
  std::unique_ptr<GlFramebuffer> fb(new GlFramebuffer());
  fb->width_ = width;
  fb->height_ = height;
  // All four names are made at once; the last two get storage only when multisampling is tried.
  glGenRenderbuffers(4, fb->renderbuffers_);
  glGenFramebuffers(1, &fb->resolved_);
  if (!Attach(fb->resolved_, fb->renderbuffers_[0], fb->renderbuffers_[1], width, height, 0)) {
    if (error) *error = "the offscreen framebuffer is incomplete";
    return nullptr;
  }
  // Asking for more than the driver's maximum is a GL error. With 4 wanted and 2 offered, 2 are
  // used; a result of 0 or 1 leaves only the plain framebuffer.
  samples = std::min(samples, static_cast<int32_t>(maxSamples));
  if (samples > 1) {
    glGenFramebuffers(1, &fb->multisampled_);
    // Without multisampling the picture is still right, only its edges are rougher.
    if (!Attach(fb->multisampled_, fb->renderbuffers_[2], fb->renderbuffers_[3], width, height, samples)) {
      glDeleteFramebuffers(1, &fb->multisampled_);
      fb->multisampled_ = 0;
    }
  }
  // Needed after a failed attempt too, because deleting the bound framebuffer falls back to
  // framebuffer 0.
  glBindFramebuffer(GL_FRAMEBUFFER, fb->drawFramebuffer());
  return fb;
}

GlFramebuffer::~GlFramebuffer() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (multisampled_) glDeleteFramebuffers(1, &multisampled_);
  if (resolved_) glDeleteFramebuffers(1, &resolved_);
  glDeleteRenderbuffers(4, renderbuffers_);
}

}  // namespace engine::gl
