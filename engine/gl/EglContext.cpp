/*
 * Opens an OpenGL context without a window and leaves it current on the calling thread. Create
 * takes the process-wide display, binds the API asked for, chooses a configuration, creates the
 * context and adds a tiny surface only where the display cannot do without one. A step that fails
 * returns null through one helper, and the destructor of the half-built object frees what exists
 * by then. The destructor releases the surface and the context but leaves the display open, since
 * later contexts reuse it.
 */
#include "engine/gl/EglContext.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fmt/format.h>

#include <cstring>

namespace engine::gl {

namespace {

// A hit counts only as a whole word of the space-separated list, so a name is not found inside a
// longer one that begins with it. The search goes on behind a rejected hit, and a null list holds
// nothing.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// The display is initialized once and kept for the life of the process: displays are
// shared process-wide, and tearing Mesa's driver down and up again per picture is slow
// and leaves allocations behind in the driver.
EGLDisplay OpenDisplay() {
  static EGLDisplay kept = EGL_NO_DISPLAY;
  if (kept != EGL_NO_DISPLAY) return kept;
  // Asked without a display, EGL names its client extensions, or returns null where it cannot;
  // HasExtension then says no and the default display is used.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay && HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    EGLint major = 0, minor = 0;
    if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) return kept = d;
  }
  // Also reached when the surfaceless display exists but cannot be initialized.
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  EGLint major = 0, minor = 0;
  if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) return kept = d;
  // A failure is not kept, so the next call tries both ways again.
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::Create(GlFlavor flavor, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return std::unique_ptr<EglContext>();
  };
  EGLDisplay display = OpenDisplay();
  if (display == EGL_NO_DISPLAY) return fail("EGL: no display could be opened");
  std::unique_ptr<EglContext> ctx(new EglContext());
  ctx->display_ = display;

  const bool es = flavor == GlFlavor::Es;
  // The bound API decides which kind of context eglCreateContext makes, so this has to come before
  // it.
  if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
    return fail(es ? "EGL: OpenGL ES is not offered" : "EGL: desktop OpenGL is not offered");
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                     es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                     EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
    return fail("EGL: no configuration for pbuffers of this API");
  const EGLint desktopAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  ctx->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esAttributes : desktopAttributes);
  if (ctx->context_ == EGL_NO_CONTEXT)
    return fail(fmt::format("EGL: no {} context (error 0x{:x})", es ? "OpenGL ES 3.0" : "OpenGL 3.3 core", eglGetError()));
  // Without this extension a context can only be made current together with a surface, so a 1x1
  // pbuffer stands in; drawing goes to framebuffer objects either way.
  if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    ctx->surface_ = eglCreatePbufferSurface(display, config, pbufferAttributes);
    if (ctx->surface_ == EGL_NO_SURFACE) return fail("EGL: no pbuffer surface");
  }
  if (!ctx->MakeCurrent()) return fail(fmt::format("EGL: the context cannot be made current (error 0x{:x})", eglGetError()));
  return ctx;
}

bool EglContext::MakeCurrent() {
  EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), s, s, static_cast<EGLContext>(context_)) == EGL_TRUE;
}

EglContext::~EglContext() {
  if (!display_) return;
  EGLDisplay d = static_cast<EGLDisplay>(display_);
  // EGL puts off destroying a context that is still current, so it is let go first.
  eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(d, static_cast<EGLSurface>(surface_));
  if (context_) eglDestroyContext(d, static_cast<EGLContext>(context_));
}

}  // namespace engine::gl
