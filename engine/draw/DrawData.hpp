#pragma once
// What the frame renderer hands to a render device each frame: views, the light,
// mesh draws and the indexed triangle lists of effects and of the UI (a vertex that
// corners several triangles is listed once). Positions of effects are in world
// space, UI positions in screen pixels (origin bottom-left).
#include <cstdint>
#include <memory>

#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

// A rectangle of whole pixels, origin bottom-left.
struct PixelRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

using TextureId = uint32_t;
inline constexpr TextureId kNoTexture = 0;

enum class TextureFormat {
  Alpha8,  // one byte per pixel, used as coverage (glyphs)
  Rgba8    // four bytes per pixel
};

// One camera's view of the world.
struct ViewSetup {
  Mat4 view;
  Mat4 projection;
  Vec3 position;
  PixelRect viewport;
};

// The directional light and the ambient term of a view.
struct LightSetup {
  Vec3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels, unit length
  Color color{0.8f, 0.8f, 0.8f, 1.0f};
  // Sky light from above and bounced light from below: a face gets the mix by how
  // far it turns up, so the shapes keep their form out of the sun.
  Color ambient{0.45f, 0.45f, 0.47f, 1.0f};
  Color groundAmbient{0.45f, 0.45f, 0.47f, 1.0f};
};

// A pattern laid over a mesh's colour in world space (one cell per world unit).
enum class SurfacePattern : int32_t {
  None = 0,
  Tiles = 1,   // floor tiles: a faint checker with grout lines
  Stripes = 2  // diagonal warning stripes: ground that is still to be built on
};

struct MeshDraw {
  // Points into the component that owns the mesh; valid for the draw call. Back
  // ends may keep a weak reference to cache GPU copies.
  const std::shared_ptr<const Mesh>* mesh = nullptr;
  Mat4 model;
  Color color;
  bool lit = true;
  bool transparent = false;
  SurfacePattern pattern = SurfacePattern::None;
};

// Effects (shadows, dots, particles, lines): unlit triangles, blended over the scene.
// `disc` says what fills the quad's uv square: 0 all of it, 1 a soft round dot
// (particles), 2 a round dot with a crisp edge, 3 a blob fading from its middle out.
struct EffectVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
  float disc = 0;
};

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
  bool operator==(const UiVertex&) const = default;
};

// A run of UI triangles drawn with one texture; batches draw in order. The run is
// `vertexCount` entries of the index list (three per triangle) from `firstVertex`.
struct UiBatch {
  TextureId texture = kNoTexture;
  TextureFormat format = TextureFormat::Alpha8;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
};

}  // namespace engine
