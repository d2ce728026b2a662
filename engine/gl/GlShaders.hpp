#pragma once
// The back end's shader programs. Sources are written once for both OpenGL 3.3 core
// and OpenGL ES 3.0 / WebGL 2; only the version line differs.
#include <cstdint>
#include <string>

namespace engine::gl {

enum class GlFlavor { Desktop, Es };

// Vertex attributes of the mesh program: the mesh's own, then one set per instance.
enum MeshAttribute : uint32_t {
  kMeshPosition = 0,
  kMeshNormal = 1,
  kInstanceModel = 2,         // four columns: 2 to 5
  kInstanceNormalMatrix = 6,  // three columns: 6 to 8
  kInstanceColor = 9,
  kInstanceLit = 10,
  kInstancePattern = 11,
};

struct MeshProgram {
  uint32_t id = 0;
  int32_t viewProjection = -1;
  int32_t toLight = -1, lightColor = -1, ambient = -1, groundAmbient = -1;
};

struct EffectProgram {
  uint32_t id = 0;
  int32_t viewProjection = -1;
};

struct UiProgram {
  uint32_t id = 0;
  int32_t screenSize = -1, texture = -1, alphaTexture = -1;
};

// Compile and link; false with `error` set (the driver's log) on failure. The mesh
// program comes with surface patterns or without (plain meshes set up less per triangle).
bool BuildMeshProgram(GlFlavor flavor, bool patterns, MeshProgram& out, std::string* error);
bool BuildEffectProgram(GlFlavor flavor, EffectProgram& out, std::string* error);
bool BuildUiProgram(GlFlavor flavor, UiProgram& out, std::string* error);

}  // namespace engine::gl
