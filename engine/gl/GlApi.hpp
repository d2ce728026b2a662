#pragma once
// The OpenGL entry points of the back end (include only from engine/gl sources).
// Desktop builds call the 3.3 core functions that the system's libOpenGL exports;
// browser builds get the same calls from GLES 3 / WebGL 2.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
