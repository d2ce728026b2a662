/*
 * Turns GLSL text into the linked programs for meshes, effects and UI, and looks up the uniforms
 * to be set on them. Each Build function hands its pair of sources to Link, which has Compile put
 * the version prefix and the defines in front of each stage. A failure in either stage or in
 * linking comes back as id 0, with the driver's log in the error text when the caller passed a
 * string for it. A GL context must be current throughout, and after a success the program object
 * is left to the caller, as nothing here deletes it.
 */
#include "engine/gl/GlShaders.hpp"

#include <fmt/format.h>

#include <vector>

#include "engine/gl/GlApi.hpp"

namespace engine::gl {

namespace {

// ---- sources (GLSL 3.30 core and GLSL ES 3.00 alike) ------------------------------

// One draw shows every instance of a mesh: each instance brings its model and
// normal matrices, colour, lighting switch and pattern as vertex attributes. Built
// twice: with SURFACE_PATTERNS for the meshes that lay a pattern, and without for the
// rest, which then carry no world position or pattern to their fragments (a software
// driver sets up every value a fragment reads for each triangle it draws).
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 a_model;
layout(location = 6) in mat3 a_normalMatrix;
layout(location = 9) in vec4 a_color;
layout(location = 10) in float a_lit;
layout(location = 11) in float a_pattern;
uniform mat4 u_viewProjection;
out vec3 v_normal;
flat out vec4 v_color;
flat out float v_lit;
#ifdef SURFACE_PATTERNS
out highp vec3 v_world;
flat out float v_pattern;
#endif
void main() {
  v_normal = a_normalMatrix * a_normal;
  v_color = a_color;
  v_lit = a_lit;
  vec4 world = a_model * vec4(a_position, 1.0);
#ifdef SURFACE_PATTERNS
  v_pattern = a_pattern;
  v_world = world.xyz;
#endif
  gl_Position = u_viewProjection * world;
}
)";

// A sun whose light wraps a little round the terminator (soft, toy-like shading),
// plus a hemisphere ambient: sky colour on faces turned up, ground colour on faces
// turned down. Patterns are laid in world space, one cell per world unit.
const char* kMeshFragment = R"(
in vec3 v_normal;
flat in vec4 v_color;
flat in float v_lit;
#ifdef SURFACE_PATTERNS
in highp vec3 v_world;
flat in float v_pattern;
#endif
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_groundAmbient;
layout(location = 0) out vec4 o_color;
#ifdef SURFACE_PATTERNS
vec3 Tiles(vec3 base) {
  highp vec2 cell = floor(v_world.xz);
  float checker = mod(cell.x + cell.y, 2.0);
  highp vec2 f = abs(fract(v_world.xz) - 0.5);
  float edge = max(f.x, f.y);
  float aa = fwidth(edge);
  float grout = smoothstep(0.48 - aa, 0.48 + aa, edge);
  return base * (1.0 - 0.05 * checker) * (1.0 - 0.12 * grout);
}
vec3 Stripes(vec3 base) {
  highp float u = fract((v_world.x + v_world.z) * 0.5);
  float w = fwidth(u) + 0.01;
  float band = smoothstep(0.5 - w, 0.5 + w, u) * (1.0 - smoothstep(1.0 - w, 1.0, u)) + 1.0 - smoothstep(0.0, w, u);
  return mix(base, vec3(0.98, 0.82, 0.36), 0.55 * clamp(band, 0.0, 1.0));
}
#endif
void main() {
  vec3 n = normalize(v_normal);
  float diffuse = max((dot(n, u_toLight) + 0.2) / 1.2, 0.0);
  vec3 ambient = mix(u_groundAmbient, u_ambient, 0.5 + 0.5 * n.y);
  vec3 light = mix(vec3(1.0), ambient + u_lightColor * diffuse, v_lit);
  vec3 base = v_color.rgb;
#ifdef SURFACE_PATTERNS
  if (v_pattern > 1.5) base = Stripes(base);
  else if (v_pattern > 0.5) base = Tiles(base);
#endif
  o_color = vec4(base * light, v_color.a);
}
)";

// Positions go straight to the view projection with no model matrix, so they must already be in
// world space.
const char* kEffectVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_disc;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
out float v_disc;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_disc = a_disc;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// v_disc picks the shape, with thresholds at the halves so that interpolation noise cannot change
// the choice: 0 fills the quad, 1 is a disc fading from d = 0.55, 2 a disc with an edge about two
// pixels wide, 3 a glow fading from near its centre. The distance d is 0 at uv (0.5, 0.5) and 1 at
// the middle of each side, so the corners of a 0 to 1 quad lie outside the disc. With shape 3 at d
// = 0.5 the factors are about 0.63 and 0.7, giving 0.44 of the vertex alpha. Nearly invisible
// fragments are discarded and write neither colour nor depth.
const char* kEffectFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_disc;
layout(location = 0) out vec4 o_color;
void main() {
  float d = length(v_uv - vec2(0.5)) * 2.0;
  float shape = 1.0;
  if (v_disc > 2.5) shape = (1.0 - smoothstep(0.15, 1.0, d)) * (1.0 - 0.3 * smoothstep(0.0, 0.5, d));
  else if (v_disc > 1.5) shape = 1.0 - smoothstep(1.0 - 2.0 * fwidth(d), 1.0, d);
  else if (v_disc > 0.5) shape = 1.0 - smoothstep(0.55, 1.0, d);
  float alpha = v_color.a * shape;
  if (alpha <= 0.004) discard;
  o_color = vec4(v_color.rgb, alpha);
}
)";

// Maps 0 to u_screenSize onto clip space -1 to 1: on a screen 800 wide, x = 200 gives 200 / 800 *
// 2 - 1 = -0.5. The y axis is not flipped, so y = 0 lands at clip -1.
const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Coverage textures (glyphs, the white block) tint the vertex colour's alpha;
// picture textures multiply it.
const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float u_alphaTexture;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 t = texture(u_texture, v_uv);
  o_color = v_color * mix(t, vec4(1.0, 1.0, 1.0, t.r), u_alphaTexture);
}
)";

// GLSL wants the version directive ahead of everything else, so this text must come before the
// defines. ES fragment shaders have no default float precision and would not compile without the
// mediump line; the sources ask for highp themselves where world coordinates need it.
std::string Prefix(GlFlavor flavor, bool fragment) {
  if (flavor == GlFlavor::Desktop) return "#version 330 core\n";
  return fragment ? "#version 300 es\nprecision mediump float;\n" : "#version 300 es\n";
}

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing zero and is 0 when there is no log. At least one zeroed
  // char is kept, so that data() is a valid empty string even then.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.data();
}

// Gives a shader object the caller must delete, or 0 after deleting a failed one itself. The error
// names the program and the stage before the log, as in "mesh fragment shader: ...".
GLuint Compile(GLenum stage, GlFlavor flavor, const char* defines, const char* body, const char* name,
               std::string* error) {
  const std::string source = Prefix(flavor, stage == GL_FRAGMENT_SHADER) + defines + body;
  const char* text = source.c_str();
  GLuint shader = glCreateShader(stage);
  // The null length array means the text ends at its terminating zero. GL copies the text during
  // this call, so the local string may go afterwards.
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error) *error = fmt::format("{} {} shader: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(GlFlavor flavor, const char* vertex, const char* fragment, const char* name, std::string* error,
            const char* defines = "") {
  GLuint vs = Compile(GL_VERTEX_SHADER, flavor, defines, vertex, name, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, flavor, defines, fragment, name, error);
  if (!fs) {
    // The vertex stage has already compiled and is attached to nothing yet, so it would leak if it
    // were not deleted here.
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion and go away with the program, so the success and
  // the failure path below both need to deal with the program alone.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error) *error = fmt::format("{} program: {}", name, InfoLog(program, true));
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

// Both variants come from the same two sources and differ only in the define, whose newline ends
// the directive. Attribute locations are fixed in the vertex source, so one vertex array layout
// serves either program, even though the plain one never reads a_pattern.
bool BuildMeshProgram(GlFlavor flavor, bool patterns, MeshProgram& out, std::string* error) {
  out.id = patterns ? Link(flavor, kMeshVertex, kMeshFragment, "patterned mesh", error, "#define SURFACE_PATTERNS 1\n")
                    : Link(flavor, kMeshVertex, kMeshFragment, "mesh", error);
  if (!out.id) return false;
  // Locations exist only once linking has succeeded, and each program has its own, so they cannot
  // be shared between the two variants. A uniform the driver dropped as unused gives -1, which the
  // glUniform calls silently ignore.
  out.viewProjection = glGetUniformLocation(out.id, "u_viewProjection");
  out.toLight = glGetUniformLocation(out.id, "u_toLight");
  out.lightColor = glGetUniformLocation(out.id, "u_lightColor");
  out.ambient = glGetUniformLocation(out.id, "u_ambient");
  out.groundAmbient = glGetUniformLocation(out.id, "u_groundAmbient");
  return true;
}

bool BuildEffectProgram(GlFlavor flavor, EffectProgram& out, std::string* error) {
  out.id = Link(flavor, kEffectVertex, kEffectFragment, "effect", error);
  if (!out.id) return false;
  out.viewProjection = glGetUniformLocation(out.id, "u_viewProjection");
  return true;
}

// alphaTexture is a blend factor in the shader: 1 takes the texture's red channel as coverage, 0
// multiplies by the whole texel.
bool BuildUiProgram(GlFlavor flavor, UiProgram& out, std::string* error) {
  out.id = Link(flavor, kUiVertex, kUiFragment, "ui", error);
  if (!out.id) return false;
  out.screenSize = glGetUniformLocation(out.id, "u_screenSize");
  out.texture = glGetUniformLocation(out.id, "u_texture");
  out.alphaTexture = glGetUniformLocation(out.id, "u_alphaTexture");
  return true;
}

}  // namespace engine::gl
