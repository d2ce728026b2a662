# OpenGL in the browser: emscripten's built-in WebGL 2 (GLES 3.0). EGL is
# emscripten's small EGL layer over the same context.
foreach(target OpenGL::OpenGL OpenGL::GL OpenGL::GLES3 OpenGL::EGL)
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
  endif()
endforeach()
set_target_properties(OpenGL::OpenGL PROPERTIES
  INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
set_target_properties(OpenGL::GL PROPERTIES INTERFACE_LINK_LIBRARIES OpenGL::OpenGL)
set_target_properties(OpenGL::GLES3 PROPERTIES INTERFACE_LINK_LIBRARIES OpenGL::OpenGL)
set(OPENGL_FOUND TRUE)
set(OpenGL_FOUND TRUE)
set(OpenGL_OpenGL_FOUND TRUE)
set(OpenGL_EGL_FOUND TRUE)
set(OpenGL_GLES3_FOUND TRUE)
