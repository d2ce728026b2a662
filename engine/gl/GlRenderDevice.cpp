/*
 * Draws meshes, effects and UI batches with OpenGL into a target framebuffer, and reads the
 * picture back. After Create and SetTarget, a frame runs from BeginFrame through clears and draws
 * to EndFrame. The draw methods share a black clear that stays pending until something needs it, a
 * cache of uploaded meshes keyed by address, and stream buffers that are refilled on each use. The
 * draw methods set the GL state they need and leave blending off and depth writes on. The context
 * must be current throughout, in the destructor too.
 */
#include "engine/gl/GlRenderDevice.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/gl/GlApi.hpp"

namespace engine::gl {

namespace {

// Meshes that died are looked for this often (in frames).
constexpr uint64_t kSweepInterval = 300;

// The interleaved layout uploaded by MeshFor: six floats, 24 bytes a vertex.
struct MeshVertex {
  float position[3];
  float normal[3];
};

// Records into the bound vertex array and takes the buffer bound to GL_ARRAY_BUFFER at this
// moment, so both must be bound first. The offset is in bytes; GL wants it dressed as a pointer.
void SetAttribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// The per-instance attributes, as (location, floats, offset in floats) of an instance.
struct InstanceAttribute {
  GLuint location;
  GLint size;
  std::size_t offset;
};
// Must match the layout of Instance: 16 floats of model, 9 of normal matrix, 4 of colour, then lit
// and pattern, 31 in all. A matrix takes one location per column, hence four rows for the model
// and three for the normal matrix.
constexpr InstanceAttribute kInstanceAttributes[] = {
    {kInstanceModel + 0, 4, 0},          {kInstanceModel + 1, 4, 4},          {kInstanceModel + 2, 4, 8},
    {kInstanceModel + 3, 4, 12},         {kInstanceNormalMatrix + 0, 3, 16}, {kInstanceNormalMatrix + 1, 3, 19},
    {kInstanceNormalMatrix + 2, 3, 22}, {kInstanceColor, 4, 25},             {kInstanceLit, 1, 29},
    {kInstancePattern, 1, 30},
};

// The inverse transpose of the model matrix's upper 3x3, for normals under non-uniform scale.
void NormalMatrix(const Mat4& model, float out[9]) {
  // Matrices are stored by column, so swapping the two indices transposes: out[1], column 0 row 1,
  // comes from inv.m[1][0], which is column 1 row 0.
  const Mat4 inv = model.Inverse();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.m[r][c];
}

Mat4 ViewProjection(const ViewSetup& view) { return view.projection * view.view; }

}  // namespace

GlRenderDevice::GlRenderDevice(GlFlavor flavor) : flavor_(flavor) {}

std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(GlFlavor flavor, std::string* error) {
  std::unique_ptr<GlRenderDevice> device(new GlRenderDevice(flavor));
  if (!device->Init(error)) return nullptr;
  return device;
}

bool GlRenderDevice::Init(std::string* error) {
  // On failure Create drops the device, and its destructor deletes the programs that already have
  // an id.
  if (!BuildMeshProgram(flavor_, true, patternedMeshProgram_, error) || !BuildMeshProgram(flavor_, false, meshProgram_, error) ||
      !BuildEffectProgram(flavor_, effectProgram_, error) ||
      !BuildUiProgram(flavor_, uiProgram_, error))
    return false;

  glGenVertexArrays(1, &effects_.vao);
  glGenBuffers(1, &effects_.vbo);
  glBindVertexArray(effects_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, effects_.vbo);
  constexpr auto kEffectStride = static_cast<GLsizei>(sizeof(EffectVertex));
  SetAttribute(0, 3, kEffectStride, offsetof(EffectVertex, position));
  SetAttribute(1, 2, kEffectStride, offsetof(EffectVertex, uv));
  SetAttribute(2, 4, kEffectStride, offsetof(EffectVertex, color));
  SetAttribute(3, 1, kEffectStride, offsetof(EffectVertex, disc));
  glGenBuffers(1, &effects_.ibo);
  // The index buffer binding is stored in the bound vertex array. Binding effects_.vao later
  // brings it back, which UploadIndices counts on; the same holds for ui_.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effects_.ibo);

  glGenVertexArrays(1, &ui_.vao);
  glGenBuffers(1, &ui_.vbo);
  glBindVertexArray(ui_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, ui_.vbo);
  constexpr auto kUiStride = static_cast<GLsizei>(sizeof(UiVertex));
  SetAttribute(0, 2, kUiStride, offsetof(UiVertex, position));
  SetAttribute(1, 2, kUiStride, offsetof(UiVertex, uv));
  SetAttribute(2, 4, kUiStride, offsetof(UiVertex, color));
  glGenBuffers(1, &ui_.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_.ibo);
  glBindVertexArray(0);
  // No vertex array here: the attributes that read this buffer are set in the vertex array of each
  // mesh.
  glGenBuffers(1, &instances_.vbo);
#if !defined(__EMSCRIPTEN__)
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Draws with a base instance are core from desktop OpenGL 4.2, and the driver may give a newer
  // context than was asked for: 4.1 says no, 4.2 and 5.0 say yes. Otherwise DrawInstances moves
  // the attribute pointers.
  baseInstance_ = flavor_ == GlFlavor::Desktop && (major > 4 || (major == 4 && minor >= 2));
#endif
  return true;
}

GlRenderDevice::~GlRenderDevice() {
  for (auto& [key, gpu] : meshes_) ReleaseMesh(gpu);
  // A destroyed texture leaves its slot behind with name 0.
  for (GpuTexture& t : textures_)
    if (t.name) glDeleteTextures(1, &t.name);
  for (StreamBuffer* b : {&effects_, &ui_, &instances_}) {
    if (b->vbo) glDeleteBuffers(1, &b->vbo);
    if (b->ibo) glDeleteBuffers(1, &b->ibo);
    if (b->vao) glDeleteVertexArrays(1, &b->vao);
  }
  for (uint32_t program : {patternedMeshProgram_.id, meshProgram_.id, effectProgram_.id, uiProgram_.id})
    if (program) glDeleteProgram(program);
}

// Only remembers the target, which stays the caller's to delete. BeginFrame binds it, so a change
// belongs between frames.
void GlRenderDevice::SetTarget(uint32_t drawFramebuffer, uint32_t readFramebuffer, int32_t width, int32_t height) {
  drawFramebuffer_ = drawFramebuffer;
  readFramebuffer_ = readFramebuffer;
  width_ = width;
  height_ = height;
}

// The viewport does not limit glClear; the scissor box does. The test itself is turned on by the
// callers, after ClearBlackIfPending, which turns it off.
void GlRenderDevice::UseViewport(const PixelRect& area) {
  glViewport(area.x, area.y, area.width, area.height);
  glScissor(area.x, area.y, area.width, area.height);
}

void GlRenderDevice::BeginFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width_, height_);
  // The black clear waits: a camera that clears the whole target first makes it
  // needless, and a multisampled target is costly to clear twice.
  blackClearPending_ = true;
  drawCalls_ = 0;
  triangles_ = 0;
  // Sweeps in frames 300, 600 and so on.
  if (++frames_ % kSweepInterval == 0) SweepMeshes();
}

// glClear obeys the scissor test and the write masks, so whatever an earlier call left there is
// reset first.
void GlRenderDevice::ClearWhole(const Color& color, bool depth) {
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(color.r, color.g, color.b, color.a);
  GLbitfield bits = GL_COLOR_BUFFER_BIT;
  if (depth) {
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  glClear(bits);
}

// Has to run before the first draw or partial clear of a frame; later it would wipe what is
// already there.
void GlRenderDevice::ClearBlackIfPending() {
  if (!blackClearPending_) return;
  blackClearPending_ = false;
  ClearWhole({0, 0, 0, 1}, true);
}

// A null colour leaves the colours alone, so a caller can clear depth only.
void GlRenderDevice::Clear(const PixelRect& area, const Color* color, bool depth) {
  if (area.empty() || (!color && !depth)) return;
  // Only a clear of both colour and depth over the exact target can replace the black one. A clear
  // of colour alone would leave the last frame's depth in place.
  if (color && depth && area == PixelRect{0, 0, width_, height_}) {
    blackClearPending_ = false;
    ClearWhole(*color, true);
    return;
  }
  // The area covers only part of the target or one of the buffers, so the rest must be black
  // first.
  ClearBlackIfPending();
  glEnable(GL_SCISSOR_TEST);
  glScissor(area.x, area.y, area.width, area.height);
  GLbitfield bits = 0;
  if (color) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color->r, color->g, color->b, color->a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  glClear(bits);
}

// Uploads a mesh on first use and finds it by address afterwards, so changes made in place to a
// mesh already uploaded are not picked up. DrawMeshes keeps the returned pointers while it adds
// further meshes, so the container must not move its elements. Null means there is nothing to
// draw; that is not cached.
const GlRenderDevice::GpuMesh* GlRenderDevice::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) {
    // The same address with a dead owner is a new mesh that took the old one's place.
    if (!it->second.mesh.expired()) return &it->second;
    ReleaseMesh(it->second);
    meshes_.erase(it);
  }
  if (!mesh->IsValid() || mesh->vertices.empty()) return nullptr;
  std::vector<MeshVertex> vertices(mesh->vertexCount());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vec3 p = mesh->vertices[i];
    // Vertices without a normal of their own get one pointing up.
    const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3{0, 1, 0};
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}};
  }
  GpuMesh gpu;
  // Does not keep the mesh alive: expired() tells when its last owner has gone.
  gpu.mesh = mesh;
  gpu.indexCount = static_cast<int32_t>(mesh->indices.size());
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glGenBuffers(1, &gpu.ibo);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  SetAttribute(kMeshPosition, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  SetAttribute(kMeshNormal, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  // Instance attributes advance once per instance; where they point is set per draw.
  glBindBuffer(GL_ARRAY_BUFFER, instances_.vbo);
  // An attribute remembers the buffer bound when it is set, hence the switch from the mesh's
  // buffer to the shared one. Upload may give that buffer new storage, but its name stays, so
  // these attributes remain valid.
  for (const InstanceAttribute& a : kInstanceAttributes) {
    SetAttribute(a.location, a.size, sizeof(Instance), a.offset * sizeof(float));
    glVertexAttribDivisor(a.location, 1);
  }
  // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
  glBindVertexArray(0);
  return &meshes_.emplace(mesh.get(), gpu).first->second;
}

void GlRenderDevice::ReleaseMesh(GpuMesh& gpu) {
  glDeleteBuffers(1, &gpu.vbo);
  glDeleteBuffers(1, &gpu.ibo);
  glDeleteVertexArrays(1, &gpu.vao);
  // Names of 0 are ignored by GL, so releasing the same entry again deletes nothing.
  gpu = {};
}

// Frees meshes that died and were not looked up again. It runs from BeginFrame, not during
// DrawMeshes, which holds pointers into the map.
void GlRenderDevice::SweepMeshes() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.mesh.expired()) {
      ReleaseMesh(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Works in two passes: the first gathers one instance per usable draw, the second draws each run
// of neighbours with the same mesh, blending and pattern in one instanced call. The given order is
// kept, so transparent draws must come already sorted, and grouping by mesh saves calls: meshes A
// A B A take three calls, not two.
void GlRenderDevice::DrawMeshes(const ViewSetup& view, const LightSetup& light, std::span<const MeshDraw> draws) {
  static_assert(sizeof(Instance) == 31 * sizeof(float), "instance attributes are packed floats");
  if (view.viewport.empty() || draws.empty()) return;
  // Every instance first, so that the GPU meshes exist and one upload carries them all.
  instanceData_.clear();
  // These arrays run parallel to instanceData_: entry i of each belongs to instance i.
  instanceMeshes_.clear();
  instanceBlends_.clear();
  instancePatterned_.clear();
  // Remembers the last lookup, a failed one included, so a run of one mesh searches the map once.
  const Mesh* lastMesh = nullptr;
  const GpuMesh* lastGpu = nullptr;
  for (const MeshDraw& d : draws) {
    if (!d.mesh || !*d.mesh) continue;
    if (d.mesh->get() != lastMesh) {
      lastMesh = d.mesh->get();
      lastGpu = MeshFor(*d.mesh);
    }
    // Skipped before anything is appended, which keeps the arrays the same length.
    if (!lastGpu) continue;
    Instance& instance = instanceData_.emplace_back();
    std::memcpy(instance.model, &d.model.m[0][0], sizeof instance.model);
    NormalMatrix(d.model, instance.normalMatrix);
    instance.color[0] = d.color.r;
    instance.color[1] = d.color.g;
    instance.color[2] = d.color.b;
    instance.color[3] = d.color.a;
    instance.lit = d.lit ? 1.0f : 0.0f;
    instance.pattern = static_cast<float>(d.pattern);
    instanceMeshes_.push_back(lastGpu);
    instanceBlends_.push_back(d.transparent);
    instancePatterned_.push_back(d.pattern != SurfacePattern::None);
  }
  if (instanceData_.empty()) return;

  // Comes before the state below, because the clear turns the scissor test off.
  ClearBlackIfPending();
  UseViewport(view.viewport);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  // Front faces wind clockwise on screen (see Mesh.hpp).
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  const Mat4 vp = ViewProjection(view);
  // Uniforms belong to a program, so both get them. meshProgram_ goes last because the loop below
  // starts out assuming it is in use.
  SetMeshUniforms(patternedMeshProgram_, vp, light);
  SetMeshUniforms(meshProgram_, vp, light);
  Upload(instances_, instanceData_.data(), instanceData_.size() * sizeof(Instance));

  // Matches GL's state on entry: blending is off at the start, and the draw methods switch it off
  // again when they end.
  bool blending = false;
  const MeshProgram* program = &meshProgram_;
  for (std::size_t first = 0; first < instanceData_.size();) {
    const GpuMesh* gpu = instanceMeshes_[first];
    const bool blends = instanceBlends_[first];
    const bool patterned = instancePatterned_[first];
    std::size_t end = first + 1;
    // Extends the run while all three properties stay the same. For meshes A A A B B, first and
    // end are 0 and 3, then 3 and 5.
    while (end < instanceData_.size() && instanceMeshes_[end] == gpu && instanceBlends_[end] == blends &&
           instancePatterned_[end] == patterned)
      ++end;
    if (const MeshProgram* wanted = patterned ? &patternedMeshProgram_ : &meshProgram_; wanted != program) {
      program = wanted;
      glUseProgram(program->id);
    }
    if (blends != blending) {
      blending = blends;
      if (blending) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
        // 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against depth but do not write it, or they would hide
        // what is drawn behind them later.
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    glBindVertexArray(gpu->vao);
    DrawInstances(*gpu, first, end - first);
    ++drawCalls_;
    // A mesh of 36 indices drawn 10 times counts 12 * 10 = 120 triangles.
    triangles_ += static_cast<uint64_t>(gpu->indexCount / 3) * (end - first);
    first = end;
  }
  glBindVertexArray(0);
  // Restores what the next draw method or clear expects, whichever kind of run came last.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
}

void GlRenderDevice::SetMeshUniforms(const MeshProgram& program, const Mat4& viewProjection, const LightSetup& light) {
  glUseProgram(program.id);
  glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &viewProjection.m[0][0]);
  // The light's direction is the way it travels; the shader gets the opposite, from the surface to
  // the light.
  const Vec3 toLight = -light.direction;
  glUniform3f(program.toLight, toLight.x, toLight.y, toLight.z);
  glUniform3f(program.lightColor, light.color.r, light.color.g, light.color.b);
  glUniform3f(program.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
  glUniform3f(program.groundAmbient, light.groundAmbient.r, light.groundAmbient.g, light.groundAmbient.b);
}

void GlRenderDevice::DrawInstances(const GpuMesh& gpu, std::size_t first, std::size_t count) {
#if !defined(__EMSCRIPTEN__)
  // The draw call itself skips to the run's first instance, so the attribute pointers set in
  // MeshFor can stay at the buffer's start.
  if (baseInstance_) {
    glDrawElementsInstancedBaseInstance(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(count), static_cast<GLuint>(first));
    return;
  }
#endif
  // The moved pointers stay in the mesh's vertex array, so they are set again for each run, even
  // one that starts at 0.
  PointInstancesAt(first);
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

// GLES 3.0 has no base instance for a draw, so the bound mesh's instance attributes
// are pointed at the run's first instance instead.
void GlRenderDevice::PointInstancesAt(std::size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instances_.vbo);
  // An instance takes 31 * 4 = 124 bytes. For a run starting at instance 3 the base is 372, and
  // the colour, 25 floats in, is read from byte 472.
  const std::size_t base = firstInstance * sizeof(Instance);
  for (const InstanceAttribute& a : kInstanceAttributes)
    glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + a.offset * sizeof(float)));
}

// Replaces the contents from the start and leaves the buffer bound. Draws already issued still see
// the old data, as GL keeps commands in order.
void GlRenderDevice::Upload(StreamBuffer& buffer, const void* data, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
  if (bytes > buffer.capacity) {
    // Growing at least twofold keeps new allocations rare: from 1000 bytes, a need of 1200 gives
    // 2000 and a need of 5000 gives 5000.
    buffer.capacity = std::max(bytes, buffer.capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlRenderDevice::UploadIndices(StreamBuffer& buffer, std::span<const uint32_t> indices) {
  const std::size_t bytes = indices.size_bytes();
  if (bytes > buffer.indexCapacity) {
    buffer.indexCapacity = std::max(bytes, buffer.indexCapacity * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.indexCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), indices.data());
}

// Indexed: a software driver shades each listed vertex once, not once per triangle
// corner.
void GlRenderDevice::DrawEffects(const ViewSetup& view, std::span<const EffectVertex> vertices,
                                 std::span<const uint32_t> indices) {
  if (view.viewport.empty() || vertices.empty() || indices.empty()) return;
  ClearBlackIfPending();
  UseViewport(view.viewport);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Effects are hidden by nearer meshes but do not hide each other, so their order in the index
  // list decides how they blend.
  glDepthMask(GL_FALSE);
  // Effects show from both sides, whichever way their triangles wind.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(effectProgram_.id);
  const Mat4 vp = ViewProjection(view);
  glUniformMatrix4fv(effectProgram_.viewProjection, 1, GL_FALSE, &vp.m[0][0]);
  glBindVertexArray(effects_.vao);
  Upload(effects_, vertices.data(), vertices.size_bytes());
  UploadIndices(effects_, indices);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  triangles_ += indices.size() / 3;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderDevice::DrawUi(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                            std::span<const UiBatch> batches) {
  if (vertices.empty() || indices.empty() || batches.empty()) return;
  ClearBlackIfPending();
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width_, height_);
  // Without a depth test, later batches cover earlier ones.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiProgram_.id);
  glUniform2f(uiProgram_.screenSize, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(uiProgram_.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(ui_.vao);
  Upload(ui_, vertices.data(), vertices.size_bytes());
  UploadIndices(ui_, indices);
  for (const UiBatch& b : batches) {
    // A texture id is its slot plus one, so 0 can mean no texture; id 3 is textures_[2].
    const GpuTexture* t = b.texture > 0 && b.texture <= textures_.size() ? &textures_[b.texture - 1] : nullptr;
    // The batch's first and count are positions in the index list, hence the check against
    // indices.size(). A batch that reaches past it, or whose texture was destroyed, is left out
    // and the others are still drawn.
    if (!t || !t->name || b.vertexCount == 0 || b.firstVertex + b.vertexCount > indices.size()) continue;
    glBindTexture(GL_TEXTURE_2D, t->name);
    glUniform1f(uiProgram_.alphaTexture, t->format == TextureFormat::Alpha8 ? 1.0f : 0.0f);
    // The offset into the index buffer is in bytes: a batch starting at index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.vertexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstVertex) * sizeof(uint32_t)));
    ++drawCalls_;
    triangles_ += b.vertexCount / 3;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void GlRenderDevice::EndFrame() {
  // A frame in which nothing was drawn or cleared still comes out black.
  ClearBlackIfPending();
  // Copied so that the finished frame's figures stay readable while the next one counts.
  lastFrameDrawCalls_ = drawCalls_;
  lastFrameTriangles_ = triangles_;
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(0);
  // Once is enough to know the back end misused the API here; every frame would flood the log.
  if (const GLenum e = glGetError(); e != GL_NO_ERROR && !errorReported_) {
    errorReported_ = true;
    Log::Error("Renderer", "OpenGL reported error 0x{:x} while drawing a frame", e);
  }
}

void GlRenderDevice::Finish() { glFinish(); }

std::string GlRenderDevice::driver() const {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // GL returns null when it cannot answer; a std::string must not be built from that.
  return renderer ? renderer : "";
}

bool GlRenderDevice::ReadPixels(RgbaImage& out) {
  if (width_ <= 0 || height_ <= 0) return false;
  // Only reading decides: errors left over from drawing are not the picture's (a
  // lost context would repeat its error, hence the bound).
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  // The two are the same without multisampling, and then there is nothing to resolve.
  if (readFramebuffer_ != drawFramebuffer_) {
    // Multisampled pictures are resolved into the plain framebuffer before reading.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFramebuffer_);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  out.Resize(width_, height_);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  // The target is bound again for both reading and drawing, so drawing can go on after a picture
  // was taken.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  // Asked before the flip, but the image is finished either way; on false its contents do not
  // count.
  const bool ok = glGetError() == GL_NO_ERROR;
  // GL's rows start at the bottom; pictures start at the top. The frame is shown opaque.
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
  readRow_.resize(rowBytes);
  // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and then 1 and 3 change
  // places, and row 2 stays.
  for (int32_t y = 0; y < height_ / 2; ++y) {
    uint8_t* a = &out.pixels[static_cast<std::size_t>(y) * rowBytes];
    uint8_t* b = &out.pixels[static_cast<std::size_t>(height_ - 1 - y) * rowBytes];
    std::memcpy(readRow_.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, readRow_.data(), rowBytes);
  }
  // Alpha is each fourth byte: 3, 7, 11 and so on.
  for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
  return ok;
}

TextureId GlRenderDevice::CreateTexture(TextureFormat format, int32_t width, int32_t height) {
  GpuTexture t;
  t.format = format;
  // Sizes below 1 are raised to 1, and UpdateTexture later reads pixels for the raised size.
  t.width = std::max(width, 1);
  t.height = std::max(height, 1);
  glGenTextures(1, &t.name);
  glBindTexture(GL_TEXTURE_2D, t.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool alpha = format == TextureFormat::Alpha8;
  // Alpha8 is kept in the red channel, as core OpenGL has no alpha-only format; DrawUi tells the
  // shader through alphaTexture. The contents are undefined until UpdateTexture fills them.
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t.width, t.height, 0, alpha ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  // Glyphs map texel to pixel; pictures may be scaled either way.
  const GLint filter = GL_LINEAR;
  // GL's default filter expects mipmaps. With only level 0 present the texture would be
  // incomplete, so this has to be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Reuses the first free slot, so the id of a destroyed texture can come back for a new one. With
  // three slots and the second free, the new id is 2.
  for (std::size_t i = 0; i < textures_.size(); ++i)
    if (!textures_[i].name) {
      textures_[i] = t;
      return static_cast<TextureId>(i + 1);
    }
  textures_.push_back(t);
  return static_cast<TextureId>(textures_.size());
}

// Replaces the whole picture. The pixels must be tightly packed, width * height bytes for Alpha8
// and four times that for the other format.
void GlRenderDevice::UpdateTexture(TextureId texture, const uint8_t* pixels) {
  if (texture == kNoTexture || texture > textures_.size() || !pixels) return;
  const GpuTexture& t = textures_[texture - 1];
  if (!t.name) return;
  glBindTexture(GL_TEXTURE_2D, t.name);
  // GL otherwise assumes rows padded to four bytes: an Alpha8 row of 5 pixels would be read as 8
  // bytes and the picture would slant.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, t.format == TextureFormat::Alpha8 ? GL_RED : GL_RGBA,
                  GL_UNSIGNED_BYTE, pixels);
}

void GlRenderDevice::DestroyTexture(TextureId texture) {
  if (texture == kNoTexture || texture > textures_.size()) return;
  GpuTexture& t = textures_[texture - 1];
  if (t.name) glDeleteTextures(1, &t.name);
  // Name 0 marks the slot as free for CreateTexture and makes UpdateTexture and DrawUi pass over
  // the old id. The slots are not moved, as that would change the ids of the other textures.
  t = {};
}

}  // namespace engine::gl
