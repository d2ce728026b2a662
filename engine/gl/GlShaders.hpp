#pragma once
// The back end's shader programs. Sources are written once for both OpenGL 3.3 core
// and OpenGL ES 3.0 / WebGL 2; only the version line differs.
#include <cstdint>
#include <string>

namespace engine::gl {

enum class GlFlavor { Desktop, Es };

struct MeshProgram {
  uint32_t id = 0;
  int32_t model = -1, viewProjection = -1, normalMatrix = -1, color = -1;
  int32_t toLight = -1, lightColor = -1, ambient = -1, groundAmbient = -1, lit = -1, pattern = -1;
};

struct EffectProgram {
  uint32_t id = 0;
  int32_t viewProjection = -1;
};

struct UiProgram {
  uint32_t id = 0;
  int32_t screenSize = -1, texture = -1, alphaTexture = -1;
};

// Compile and link; false with `error` set (the driver's log) on failure.
bool BuildMeshProgram(GlFlavor flavor, MeshProgram& out, std::string* error);
bool BuildEffectProgram(GlFlavor flavor, EffectProgram& out, std::string* error);
bool BuildUiProgram(GlFlavor flavor, UiProgram& out, std::string* error);

}  // namespace engine::gl
