/*
 * Collects a frame's meshes, blob shadows, particles and debug lines on the CPU, then sends them
 * to OpenGL in instanced batches. BeginFrame fits the shadow view, empties the queues, recycles
 * the buffers of dead meshes and clears the picture. The draw calls append items and per-instance
 * data; EndFrame sorts them, merges neighbours into batches, uploads all instances at once and
 * draws the shadow map, opaque meshes, blob shadows, transparent things and lines, in that order.
 * Mesh data goes up when a batch first needs it or its version has changed. Queued meshes must
 * therefore live until EndFrame, and the GL context must be current throughout.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Primitives.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"

namespace engine {

// Ties a mesh to its slot in the renderer that uploaded it. The renderer holds it weakly, so
// the slot is freed once the mesh is gone.
struct Mesh::GpuLink {
  // Index into Gpu::meshes.
  std::uint32_t slot = 0;
};

namespace {

constexpr GLuint kPosition = 0;
// Shares location 1 with kColor: meshes and lines have their own vertex arrays and programs, so
// the two never meet.
constexpr GLuint kNormal = 1;
constexpr GLuint kColor = 1;
// The per-instance data takes locations 2 to 14, which fits the 16 vertex attributes that OpenGL
// ES 3.0 guarantees. One more Vec4 would still fit, two would not.
constexpr GLuint kFirstInstanceAttribute = 2;
// Four matrix columns, two colours, the parameters, the top colour, the rim, the flash, the edge,
// the grid, the pattern.
constexpr GLuint kInstanceAttributes = 13;
constexpr GLint kShadowMapUnit = 0;

// One set of uniform locations serves all four programs. A name that a program does not use stays
// at -1, and GL ignores writes to that location.
struct Program {
  GLuint id = 0;
  GLint viewProjection = -1;
  GLint toSun = -1;
  GLint sunColor = -1;
  GLint skyColor = -1;
  GLint groundColor = -1;
  GLint cameraRight = -1;
  GLint cameraUp = -1;
  GLint cameraPosition = -1;
  GLint worldToShadow = -1;
  GLint shadowNormalOffset = -1;
  GLint shadowMap = -1;
  GLint shadowStrength = -1;
  GLint shadowTexel = -1;
  GLint pointSize = -1;
};

// Returns false with the message from BuildShaderProgram when the program cannot be built. A
// uniform missing from the shader is not an error here, so a misspelt name shows up only as a
// value that never arrives.
bool Link(Program& program, const char* vertex, const char* fragment, std::string& error) {
  program.id = BuildShaderProgram(vertex, fragment, error);
  if (program.id == 0) return false;
  program.viewProjection = glGetUniformLocation(program.id, "uViewProjection");
  program.toSun = glGetUniformLocation(program.id, "uToSun");
  program.sunColor = glGetUniformLocation(program.id, "uSunColor");
  program.skyColor = glGetUniformLocation(program.id, "uSkyColor");
  program.groundColor = glGetUniformLocation(program.id, "uGroundColor");
  program.cameraRight = glGetUniformLocation(program.id, "uCameraRight");
  program.cameraUp = glGetUniformLocation(program.id, "uCameraUp");
  program.cameraPosition = glGetUniformLocation(program.id, "uCameraPosition");
  program.worldToShadow = glGetUniformLocation(program.id, "uWorldToShadow");
  program.shadowNormalOffset = glGetUniformLocation(program.id, "uShadowNormalOffset");
  program.shadowMap = glGetUniformLocation(program.id, "uShadowMap");
  program.shadowStrength = glGetUniformLocation(program.id, "uShadowStrength");
  program.shadowTexel = glGetUniformLocation(program.id, "uShadowTexel");
  program.pointSize = glGetUniformLocation(program.id, "uPointSize");
  return true;
}

// With a buffer bound, GL takes a byte offset in the place of a pointer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

Vec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }

// Asks whether the value is set rather than testing it for zero, so a material can set 0 on
// purpose.
float FloatOr(const Material& material, std::int32_t id, float fallback) {
  return material.HasFloat(id) ? material.GetFloat(id) : fallback;
}

// Packs the pattern as kind, scale, strength and a flag for transparent surfaces. A transparent
// material with scale 0 and strength 1.4 gives its kind, the default scale, 1 and 1; without a
// pattern all four are 0.
Vec4 PatternOf(const Material& material) {
  const Material::Pattern pattern = material.GetPattern();
  if (pattern == Material::Pattern::None) return Vec4{0.0f};
  const float scale = FloatOr(material, Material::kPatternScale, Material::kDefaultPatternScale);
  const float strength = FloatOr(material, Material::kPatternStrength, Material::kDefaultPatternStrength);
  const bool thins = material.GetSurface() == Material::Surface::Transparent;
  return {static_cast<float>(pattern), scale > 0.0f ? scale : Material::kDefaultPatternScale,
          std::clamp(strength, 0.0f, 1.0f), thins ? 1.0f : 0.0f};
}

// GPU state of one uploaded mesh.
struct MeshBuffers {
  std::weak_ptr<Mesh::GpuLink> link;
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  // The two byte counts are the capacities of the GL buffers, not the size of the current data;
  // Fill compares against them and updates them.
  std::size_t vertexBytes = 0;
  std::size_t indexBytes = 0;
  // The mesh version last uploaded; DrawBatch uploads again when it differs from the mesh's own.
  std::uint64_t version = 0;
  // Tells a taken slot from a free one. The empty link of a free slot also counts as expired, so
  // without this flag BeginFrame would put the same slot into the pool again each frame.
  bool used = false;
};

}  // namespace

// Everything the renderer owns on the GPU, kept out of the header so that users of the renderer do
// not need the GL types. A mesh is found through its slot in the meshes vector; slots are reused
// through freeSlots and never removed, so the index of a living mesh stays valid.
struct Renderer::Gpu {
  Program surface;
  Program sprite;
  Program line;
  Program depth;
  GLuint shadowMap = 0;  // the depth texture, made when a frame first asks for shadows
  GLuint shadowFramebuffer = 0;
  int shadowMapSize = 0;
  GLuint instanceBuffer = 0;
  std::size_t instanceBytes = 0;
  GLuint lineVao = 0;
  GLuint lineBuffer = 0;
  std::size_t lineBytes = 0;
  std::vector<MeshBuffers> meshes;
  std::vector<std::uint32_t> freeSlots;
  std::vector<float> staging;  // interleaved vertices on their way up
  // The shape behind every blob shadow and particle. Living here, it keeps its link alive as long
  // as the renderer, so its slot is never recycled.
  Mesh quad{MakeQuad()};
  std::uint32_t quadSlot = 0;

  // Runs after a failed Create too, when some names are still 0; GL ignores 0 in these delete
  // calls. The context must still be current.
  ~Gpu() {
    for (MeshBuffers& m : meshes) Release(m);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &lineBuffer);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteProgram(surface.id);
    glDeleteProgram(sprite.id);
    glDeleteProgram(line.id);
    glDeleteProgram(depth.id);
    if (shadowFramebuffer != 0) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowMap != 0) glDeleteTextures(1, &shadowMap);
  }

  // A depth texture compared on lookup, filtered so that each lookup already blends four
  // texels: soft shadow edges at the cost of a few lookups.
  void EnsureShadowMap(int size) {
    // Storage is made again only when the size changes, so calling this in every frame is cheap.
    if (shadowMap != 0 && shadowMapSize == size) return;
    if (shadowMap == 0) {
      glGenTextures(1, &shadowMap);
      glGenFramebuffers(1, &shadowFramebuffer);
    }
    shadowMapSize = size;
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of comparing depths rather than the depth itself. Together
    // with the linear filter, GL may then blend the results of neighbouring texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // The caller's framebuffer is remembered and bound again at the end, as it need not be the
    // default one.
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth and no colour, so drawing to and reading from colour are switched
    // off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  }

  // Resetting the whole record also clears the version, the capacities and the used flag, so the
  // next mesh in this slot starts from nothing.
  static void Release(MeshBuffers& m) {
    if (m.vao != 0) glDeleteVertexArrays(1, &m.vao);
    if (m.vertices != 0) glDeleteBuffers(1, &m.vertices);
    if (m.indices != 0) glDeleteBuffers(1, &m.indices);
    m = MeshBuffers{};
  }

  // Fills a buffer with new data. A static one grows to fit and is otherwise overwritten in
  // place. One refilled every frame or so (a vision cone's fan, the instances) may still be
  // read by the draws of a frame the GPU has not finished: overwriting it would make the
  // driver wait for them, so it gets fresh storage first (the old is orphaned, freed by the
  // driver once those draws are done), and it grows by half again, so that a fan a few
  // vertices longer than the last fits without a new size.
  static void Fill(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes,
                   GLenum usage) {
    glBindBuffer(target, buffer);
    if (usage == GL_STATIC_DRAW) {
      if (bytes > capacity) {
        capacity = bytes;
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
      } else if (bytes > 0) {
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
      }
      return;
    }
    // With a capacity of 1000 bytes, a request for 1100 grows it to 1500, and one for 4000 to
    // exactly 4000. The capacity never shrinks.
    if (bytes > capacity) capacity = std::max(bytes, capacity + capacity / 2);
    // Nothing was ever stored and nothing is asked for, so there is no storage to renew.
    if (capacity == 0) return;
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, usage);
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }

  // Brings the GL buffers up to date with the mesh, creating them on the first call. The vertex
  // array records the layout once; later uploads keep the same buffer names, so that layout stays
  // valid even when the storage is replaced. The vertex array stays bound on return.
  void Upload(MeshBuffers& m, const Mesh& mesh) {
    if (m.vao == 0) {
      glGenVertexArrays(1, &m.vao);
      glGenBuffers(1, &m.vertices);
      glGenBuffers(1, &m.indices);
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
      glEnableVertexAttribArray(kPosition);
      glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(0));
      glEnableVertexAttribArray(kNormal);
      glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(3 * sizeof(float)));
      for (GLuint a = 0; a < kInstanceAttributes; ++a) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + a);
        // A divisor of 1 advances these attributes once per instance rather than per vertex. Their
        // pointers are set in DrawBatch, since they depend on where the batch starts.
        glVertexAttribDivisor(kFirstInstanceAttribute + a, 1);
      }
      // The index buffer binding is part of the vertex array, so this must happen while that is
      // bound.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    }
    // Bound before the index buffer is filled: Fill binds its target, and with another vertex
    // array current that would change the index buffer of the wrong mesh.
    glBindVertexArray(m.vao);
    const auto positions = mesh.Vertices();
    const auto normals = mesh.Normals();
    // Each vertex takes six floats, position then normal, so vertex 2 starts at float 12. The loop
    // runs over the positions and needs a normal for each of them.
    staging.resize(positions.size() * 6);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      std::memcpy(&staging[i * 6], &positions[i], sizeof(Vec3));
      std::memcpy(&staging[i * 6 + 3], &normals[i], sizeof(Vec3));
    }
    const GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    Fill(GL_ARRAY_BUFFER, m.vertices, m.vertexBytes, staging.data(), staging.size() * sizeof(float), usage);
    const auto indices = mesh.AllIndices();
    Fill(GL_ELEMENT_ARRAY_BUFFER, m.indices, m.indexBytes, indices.data(), indices.size() * sizeof(std::uint32_t),
         usage);
    m.version = mesh.Version();
  }
};

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  // epoxy gives the version as ten times the major number plus the minor, so 30 is 3.0. Only
  // OpenGL ES contexts are held to it here; on desktop GL an unsuitable context shows up when the
  // shaders fail to build.
  if (!epoxy_is_desktop_gl() && epoxy_gl_version() < 30) {
    error = "the GL context offers OpenGL ES " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + "; the renderer needs 3.0";
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer());
  Gpu& g = *r->gpu_;
  // Stops at the first program that fails, leaving its message in error. Returning drops the
  // renderer, whose Gpu deletes the programs already built.
  if (!Link(g.surface, shaders::kSurfaceVertex, shaders::kSurfaceFragment, error) ||
      !Link(g.sprite, shaders::kSpriteVertex, shaders::kSpriteFragment, error) ||
      !Link(g.line, shaders::kLineVertex, shaders::kLineFragment, error) ||
      !Link(g.depth, shaders::kDepthVertex, shaders::kDepthFragment, error)) {
    return nullptr;
  }
  glGenBuffers(1, &g.instanceBuffer);
  glGenBuffers(1, &g.lineBuffer);
  glGenVertexArrays(1, &g.lineVao);
  // The line layout is recorded once for good: the buffer keeps its name while Fill replaces its
  // storage.
  glBindVertexArray(g.lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.lineBuffer);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(offsetof(LineVertex, position)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(offsetof(LineVertex, color)));
  glBindVertexArray(0);
  g.quadSlot = r->SlotOf(g.quad);
  return r;
}

Renderer::Renderer() : gpu_(std::make_unique<Gpu>()) {}

Renderer::~Renderer() = default;

// Starts a frame and drops whatever an unfinished one had queued. The lighting must be set
// beforehand, because the shadow view is fitted here.
void Renderer::BeginFrame(const CameraView& camera, Color clearColor, int pixelWidth, int pixelHeight) {
  camera_ = camera;
  shadows_ = lighting_.shadowStrength > 0.0f;
  if (shadows_) {
    ShadowView::Settings settings;
    settings.distance = lighting_.shadowDistance;
    shadow_ = ShadowView::Fit(camera_, lighting_.sunDirection, settings);
  }
  // A minimised window can report a size of 0; at least one pixel keeps the viewport and later
  // divisions valid.
  pixelWidth_ = std::max(pixelWidth, 1);
  pixelHeight_ = std::max(pixelHeight, 1);
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  blobs_.clear();
  lines_.clear();
  stats_ = {};
  inFrame_ = true;

  // Buffers of meshes destroyed since the last frame go back to the pool.
  for (std::uint32_t s = 0; s < gpu_->meshes.size(); ++s) {
    MeshBuffers& m = gpu_->meshes[s];
    if (m.used && m.link.expired()) {
      // Slots are freed only here, between frames, so no queued item can find its slot handed to
      // another mesh.
      Gpu::Release(m);
      gpu_->freeSlots.push_back(s);
    }
  }

  glViewport(0, 0, pixelWidth_, pixelHeight_);
  // Clearing depth obeys the depth mask, so writing must be on before glClear.
  glDepthMask(GL_TRUE);
  glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Finds the mesh's slot or gives it one, without uploading anything. The link is stored in the
// mesh itself, while the renderer keeps a weak reference; both must name the same link for the
// slot to count as this mesh's.
std::uint32_t Renderer::SlotOf(const Mesh& mesh) {
  std::shared_ptr<Mesh::GpuLink>& link = mesh.gpu_;
  // A link made by another renderer points at a slot that is not ours.
  if (link && link->slot < gpu_->meshes.size() && gpu_->meshes[link->slot].link.lock() == link) return link->slot;
  std::uint32_t slot = 0;
  if (!gpu_->freeSlots.empty()) {
    slot = gpu_->freeSlots.back();
    gpu_->freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(gpu_->meshes.size());
    gpu_->meshes.emplace_back();
  }
  link = std::make_shared<Mesh::GpuLink>(Mesh::GpuLink{slot});
  // Taken only now, because emplace_back may have moved the vector's storage.
  MeshBuffers& m = gpu_->meshes[slot];
  m.link = link;
  m.used = true;
  return slot;
}

// Adds one item with a single instance. The order number counts everything queued so far in the
// three lists, which gives std::sort, which is not stable, a fixed way to settle ties.
void Renderer::Queue(std::vector<Item>& items, const Item& item, const Instance& instance) {
  Item queued = item;
  queued.first = static_cast<std::uint32_t>(instances_.size());
  queued.count = 1;
  queued.order = static_cast<std::uint32_t>(opaque_.size() + transparent_.size() + blobs_.size());
  instances_.push_back(instance);
  items.push_back(queued);
}

// Queues one submesh, with the material's values copied into the instance, so later changes to the
// material do not touch this frame. The mesh is kept by pointer and read again in EndFrame.
void Renderer::DrawMesh(const Mesh& mesh, int submesh, const Material& material, const Mat4& model) {
  if (!inFrame_ || mesh.IndexCount(submesh) == 0) return;
  const Mesh::Bounds& b = mesh.GetBounds();
  const Vec3 centre{model * Vec4{b.Centre(), 1.0f}};
  // The longest axis scales the bounding sphere: a radius of 0.5 under a scale of (1, 3, 2) is
  // tested as 1.5.
  const float scale = std::max({glm::length(Vec3{model[0]}), glm::length(Vec3{model[1]}), glm::length(Vec3{model[2]})});
  const float radius = b.Radius() * scale;
  const bool transparent = material.GetSurface() == Material::Surface::Transparent;
  const bool seen = camera_.SeesSphere(centre, radius);
  // An opaque mesh outside the view is still kept when its shadow may fall into it. Transparent
  // ones cast none, so they are dropped as soon as they are out of view.
  if (!seen && (transparent || !shadows_ || !shadow_.MayCast(centre, radius))) {
    ++stats_.culled;
    return;
  }

  Instance inst;
  for (int c = 0; c < 4; ++c) inst.model[c] = model[c];
  inst.colorA = ToVec4(material.GetColor(Material::kBaseColor));
  inst.colorB = inst.colorA;
  inst.params = Vec4{0.0f};
  inst.top = Vec4{0.0f};
  inst.rim = ToVec4(material.GetColor(Material::kRimColor));
  inst.flash = ToVec4(material.GetColor(Material::kFlashColor));
  inst.edge = Vec4{0.0f};
  inst.grid = Vec4{0.0f};
  // The 1 in the last component marks the top colour as set; otherwise all four stay 0.
  if (material.HasColor(Material::kTopColor)) inst.top = Vec4{Vec3{ToVec4(material.GetColor(Material::kTopColor))}, 1.0f};
  inst.pattern = PatternOf(material);
  switch (material.GetShader()) {
    case Material::Shader::Lit:
      if (material.HasColor(Material::kGridColor)) {
        inst.grid = ToVec4(material.GetColor(Material::kGridColor));
        const float size = material.GetFloat(Material::kGridSize);
        // The default stands in for a size of zero or less, which would give no usable grid.
        inst.params.w = size > 0.0f ? size : Material::kDefaultGridSize;
      }
      break;
    case Material::Shader::Unlit:
      inst.params.z = 1.0f;
      break;
    case Material::Shader::Cone:
      inst.params.z = 1.0f;
      // An opacity of 1.5 becomes 1 and a width of -2 becomes 0; the third component marks the
      // instance as a cone.
      inst.edge = Vec4{std::clamp(FloatOr(material, Material::kEdgeOpacity, Material::kDefaultEdgeOpacity), 0.0f, 1.0f),
                       std::max(FloatOr(material, Material::kEdgeWidth, Material::kDefaultEdgeWidth), 0.0f), 1.0f, 0.0f};
      break;
    case Material::Shader::Stripes: {
      inst.colorB = ToVec4(material.GetColor(Material::kColorB));
      inst.params.x = material.GetFloat(Material::kBlend);
      inst.params.y = 0.12f;  // faint: the stripes mark the surface without hiding its colour
      const float width = material.GetFloat(Material::kStripeWidth);
      // Holds the stripe width here and the grid size for Lit; an instance has one shader, so the
      // two never clash.
      inst.params.w = width > 0.0f ? width : Material::kDefaultStripeWidth;
      break;
    }
  }

  Item item;
  item.mesh = &mesh;
  item.slot = SlotOf(mesh);
  item.submesh = submesh;
  // A mirroring placement turns the winding around; such instances are drawn on their own.
  item.mirrored = glm::determinant(glm::mat3{model}) < 0.0f;
  // Distance along the view direction, not straight to the eye; EndFrame sorts transparent items
  // by it.
  item.depth = glm::dot(centre - camera_.Position(), camera_.Forward());
  // Marks a mesh kept for its shadow alone, which EndFrame leaves out of the visible draws.
  item.castOnly = !seen;
  // Opaque surfaces ignore the alpha of their colours, so a material with alpha 0.3 still sends 1.
  if (!transparent) inst.colorA.a = inst.colorB.a = 1.0f;
  Queue(transparent ? transparent_ : opaque_, item, inst);
}

void Renderer::DrawBlobShadow(Vec3 ground, float radius, float opacity) {
  if (!inFrame_ || radius <= 0.0f || !camera_.SeesSphere(ground, radius)) return;
  Instance inst;
  // Raised by 0.01 so that it does not lie exactly in the floor. The unit quad is scaled by the
  // diameter: a radius of 0.4 gives one 0.8 across.
  const Mat4 model = glm::scale(glm::translate(Mat4{1.0f}, ground + Vec3{0.0f, 0.01f, 0.0f}), Vec3{radius * 2.0f});
  for (int c = 0; c < 4; ++c) inst.model[c] = model[c];
  inst.colorA = Vec4{0.0f, 0.0f, 0.0f, std::clamp(opacity, 0.0f, 1.0f)};
  inst.colorB = inst.colorA;
  inst.params = Vec4{0.0f};
  inst.top = inst.rim = inst.flash = inst.edge = inst.grid = inst.pattern = Vec4{0.0f};
  Item item;
  // The mesh pointer is left unset, which DrawBatch takes as the shared quad and the sprite
  // program.
  item.slot = gpu_->quadSlot;
  Queue(blobs_, item, inst);
}

// Queues a whole emitter as one item with one instance per particle, so it is sorted against other
// transparent things as a unit. Inside it the particles keep the emitter's order. Emitters are not
// tested against the view.
void Renderer::DrawParticles(const ParticleEmitter& emitter) {
  if (!inFrame_ || emitter.ParticleCount() == 0) return;
  Item item;
  item.slot = gpu_->quadSlot;
  // Taken before the loop adds its instances, so that first and count enclose exactly this
  // emitter's.
  item.first = static_cast<std::uint32_t>(instances_.size());
  item.order = static_cast<std::uint32_t>(opaque_.size() + transparent_.size() + blobs_.size());
  Vec3 centre{0.0f};
  for (const ParticleEmitter::Particle& p : emitter.Particles()) {
    const float size = emitter.CurrentSize(p);
    const Mat4 model = glm::scale(glm::translate(Mat4{1.0f}, p.position), Vec3{size});
    Instance inst;
    for (int c = 0; c < 4; ++c) inst.model[c] = model[c];
    inst.colorA = ToVec4(emitter.CurrentColor(p));
    inst.colorB = inst.colorA;
    // The 1 in x sets particles apart from blob shadows, which go through the same program with 0
    // there.
    inst.params = Vec4{1.0f, 0.0f, 0.0f, 0.0f};
    inst.top = inst.rim = inst.flash = inst.edge = inst.grid = inst.pattern = Vec4{0.0f};
    instances_.push_back(inst);
    centre += p.position;
  }
  item.count = static_cast<std::uint32_t>(emitter.ParticleCount());
  // The average position stands for the emitter when sorting; the early return for an empty one
  // keeps this from dividing by zero.
  centre /= static_cast<float>(item.count);
  item.depth = glm::dot(centre - camera_.Position(), camera_.Forward());
  // Sorting needs comparable depths; a particle sent to infinity by bad settings must not
  // break the order of everything else.
  if (!std::isfinite(item.depth)) item.depth = 0.0f;
  transparent_.push_back(item);
}

// Lines are stored as pairs of points, in the order GL_LINES reads them, and are not tested
// against the view.
void Renderer::DrawLine(Vec3 from, Vec3 to, Color color) {
  if (!inFrame_) return;
  lines_.push_back({from, ToVec4(color)});
  lines_.push_back({to, ToVec4(color)});
}

void Renderer::DrawWireBox(const Mat4& placement, Vec3 size, Color color) {
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the index choose the side on x, y and z: corner 5 is binary 101, so (0.5,
    // -0.5, 0.5) before the size is applied.
    const Vec3 local{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    corners[i] = Vec3{placement * Vec4{local * size, 1.0f}};
  }
  // Each edge joins two corners that differ in one axis bit.
  for (int i = 0; i < 8; ++i) {
    for (int bit : {1, 2, 4}) {
      // Starting only from the corner whose bit is clear draws each edge once: 8 corners times 3
      // bits, halved, gives the 12 edges. Corner 0 starts three of them, corner 7 none.
      if ((i & bit) == 0) DrawLine(corners[i], corners[i | bit], color);
    }
  }
}

void Renderer::DrawWireSphere(Vec3 centre, float radius, Color color) {
  // Each circle has 24 steps of 15 degrees, so the three together make 72 lines. The last step
  // comes back to the starting point and closes the circle.
  constexpr int kSteps = 24;
  const Vec3 axes[3][2] = {{kRight, kForward}, {kRight, kUp}, {kUp, kForward}};
  for (const auto& plane : axes) {
    Vec3 previous = centre + plane[0] * radius;
    for (int i = 1; i <= kSteps; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / kSteps;
      const Vec3 next = centre + (plane[0] * std::cos(a) + plane[1] * std::sin(a)) * radius;
      DrawLine(previous, next, color);
      previous = next;
    }
  }
}

// Copies the instances into drawing order and merges an item into the last batch when pass, slot,
// submesh, mesh and winding agree. Comparing with the last batch alone is enough for sorted opaque
// items, and for transparent ones it keeps the depth order. Since every batch is filled without a
// break, its instances lie side by side in ordered_.
void Renderer::AddBatches(const std::vector<Item>& items, Pass pass) {
  for (const Item& item : items) {
    const bool joins = !batches_.empty() && batches_.back().pass == pass && batches_.back().slot == item.slot &&
                       batches_.back().submesh == item.submesh && batches_.back().mesh == item.mesh &&
                       batches_.back().mirrored == item.mirrored;
    if (!joins) {
      batches_.push_back({item.mesh, item.slot, item.submesh, pass, item.mirrored,
                          static_cast<std::uint32_t>(ordered_.size()), 0, 0});
    }
    ordered_.insert(ordered_.end(), instances_.begin() + item.first, instances_.begin() + item.first + item.count);
    // Items outside the view come last in their group (see the sort), so a group's shadow
    // casters are its drawn instances and then these.
    if (!item.castOnly) batches_.back().count += item.count;
    if (pass == Pass::Opaque) batches_.back().casters += item.count;
  }
}

void Renderer::EndFrame() {
  if (!inFrame_) return;
  // Cleared first, so anything sent after this point is ignored until the next BeginFrame.
  inFrame_ = false;
  Gpu& g = *gpu_;

  // Opaque things group by mesh; transparent ones go farthest first, keeping neighbours that
  // share a mesh together without breaking that order.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    if (a.slot != b.slot) return a.slot < b.slot;
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    // Puts the plain instances before the mirrored ones, and the next line puts the visible before
    // those that only cast.
    if (a.mirrored != b.mirrored) return b.mirrored;
    if (a.castOnly != b.castOnly) return b.castOnly;
    return a.order < b.order;
  });
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    // Larger depths come first, so nearer things blend over those behind them.
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
  batches_.clear();
  ordered_.clear();
  AddBatches(opaque_, Pass::Opaque);
  AddBatches(blobs_, Pass::Blob);
  AddBatches(transparent_, Pass::Transparent);
  // One upload serves both the shadow map and the visible passes, so it must come before either.
  Gpu::Fill(GL_ARRAY_BUFFER, g.instanceBuffer, g.instanceBytes, ordered_.data(), ordered_.size() * sizeof(Instance),
            GL_STREAM_DRAW);

  // Front faces wind clockwise: the world and the view are left-handed.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glCullFace(GL_BACK);
  // Drawn before the surface program's values are set and its passes run, as those look the map
  // up.
  if (shadows_ && !opaque_.empty()) DrawShadowMap();

  const Mat4& vp = camera_.ViewProjection();
  // The light's direction points away from the sun and the shader wants the way towards it; a zero
  // direction stays zero.
  const Vec3 toSun = -NormalizedOrZero(lighting_.sunDirection);
  const Vec3 eye = camera_.Position();
  const Mat4& toShadow = shadow_.WorldToMap();
  glUseProgram(g.surface.id);
  glUniformMatrix4fv(g.surface.viewProjection, 1, GL_FALSE, &vp[0][0]);
  glUniform3f(g.surface.toSun, toSun.x, toSun.y, toSun.z);
  glUniform3f(g.surface.sunColor, lighting_.sunColor.r, lighting_.sunColor.g, lighting_.sunColor.b);
  glUniform3f(g.surface.skyColor, lighting_.skyColor.r, lighting_.skyColor.g, lighting_.skyColor.b);
  glUniform3f(g.surface.groundColor, lighting_.groundColor.r, lighting_.groundColor.g, lighting_.groundColor.b);
  glUniform3f(g.surface.cameraPosition, eye.x, eye.y, eye.z);
  glUniformMatrix4fv(g.surface.worldToShadow, 1, GL_FALSE, &toShadow[0][0]);
  glUniform1f(g.surface.shadowStrength, shadows_ ? std::clamp(lighting_.shadowStrength, 0.0f, 1.0f) : 0.0f);
  // A texel of the map, and about a texel and a half off the surface for the lookup.
  glUniform1f(g.surface.shadowTexel, g.shadowMapSize > 0 ? 1.0f / static_cast<float>(g.shadowMapSize) : 0.0f);
  // With texels 0.02 wide the lookup moves 0.03 along the surface normal.
  glUniform1f(g.surface.shadowNormalOffset, shadows_ ? shadow_.TexelSize() * 1.5f : 0.0f);
  glUniform1i(g.surface.shadowMap, kShadowMapUnit);
  // Real pixels per pixel of the camera's viewport: 1920 drawn rows over a viewport 960 high give
  // 2.
  glUniform1f(g.surface.pointSize,
              static_cast<float>(pixelHeight_) / static_cast<float>(std::max(camera_.ViewportHeight(), 1)));
  glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
  glBindTexture(GL_TEXTURE_2D, g.shadowMap);
  const Vec3 right = camera_.Right(), up = camera_.Up();
  glUseProgram(g.sprite.id);
  glUniformMatrix4fv(g.sprite.viewProjection, 1, GL_FALSE, &vp[0][0]);
  glUniform3f(g.sprite.cameraRight, right.x, right.y, right.z);
  glUniform3f(g.sprite.cameraUp, up.x, up.y, up.z);

  glFrontFace(GL_CW);
  // Colours blend by alpha, while the alpha already in the picture is kept, so translucent things
  // do not make a captured image see-through.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  Pass current = Pass::Opaque;
  // Forces the state to be set for the first batch even if it is opaque; otherwise blending left
  // on by the last frame's lines would carry over.
  bool first = true;
  for (const Batch& batch : batches_) {
    // A group wholly outside the view has casters but nothing to show.
    if (batch.count == 0) continue;
    if (first || batch.pass != current) {
      current = batch.pass;
      first = false;
      const bool opaque = current == Pass::Opaque;
      // Translucent things are still tested against depth but do not write it, so they cannot hide
      // one another.
      glDepthMask(opaque ? GL_TRUE : GL_FALSE);
      if (opaque) {
        glDisable(GL_BLEND);
        glDisable(GL_POLYGON_OFFSET_FILL);
      } else {
        // Shadows and cones lie on the floor: pull them forward so they never fight it.
        glEnable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
      }
    }
    DrawBatch(batch, batch.count);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glFrontFace(GL_CW);

  if (!lines_.empty()) {
    // Debug lines show through everything. The depth test comes back on in the next EndFrame.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glUseProgram(g.line.id);
    glUniformMatrix4fv(g.line.viewProjection, 1, GL_FALSE, &vp[0][0]);
    glBindVertexArray(g.lineVao);
    Gpu::Fill(GL_ARRAY_BUFFER, g.lineBuffer, g.lineBytes, lines_.data(), lines_.size() * sizeof(LineVertex),
              GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines_.size()));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// The depth of every opaque mesh seen from the sun. Only faces turned away from the sun are
// drawn, so a lit face is compared with the far side of its own mesh and never shadows itself;
// a lone plane (a floor) throws no shadow at all.
void Renderer::DrawShadowMap() {
  Gpu& g = *gpu_;
  // BeginFrame changes only the distance in its settings, so the shadow view is fitted for this
  // same size; changing the size in one place alone would put the texel offset out of step.
  const int size = ShadowView::Settings{}.mapSize;
  g.EnsureShadowMap(size);
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth a little away from the sun, against false shadows from rounding.
  glPolygonOffset(1.0f, 2.0f);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glUseProgram(g.depth.id);
  const Mat4& vp = shadow_.ViewProjection();
  glUniformMatrix4fv(g.depth.viewProjection, 1, GL_FALSE, &vp[0][0]);
  const int before = stats_.drawCalls;
  for (const Batch& batch : batches_) {
    // Uses the casters, which include the meshes outside the camera's view.
    if (batch.pass == Pass::Opaque && batch.casters > 0) DrawBatch(batch, batch.casters, true);
  }
  // The shadow draws are also part of drawCalls; this records their share.
  stats_.shadowDrawCalls = stats_.drawCalls - before;
  // Culling and viewport go back to what the visible passes expect, and ReadPixels later takes the
  // picture's size from that viewport.
  glCullFace(GL_BACK);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  glViewport(0, 0, pixelWidth_, pixelHeight_);
}

// Draws the first instances of a batch, either into the shadow map or into the picture. The caller
// sets depth, blending and offset; program, culling and winding are chosen here.
void Renderer::DrawBatch(const Batch& batch, std::uint32_t instances, bool intoShadowMap) {
  Gpu& g = *gpu_;
  const Mesh& mesh = batch.mesh != nullptr ? *batch.mesh : g.quad;
  MeshBuffers& buffers = g.meshes[batch.slot];
  // Uploads on first use or after a change. The shadow pass may already have done it, and the
  // visible pass then finds the version up to date.
  if (buffers.version != mesh.Version() || buffers.vao == 0) g.Upload(buffers, mesh);
  const int count = mesh.IndexCount(batch.submesh);
  if (count == 0) return;

  const bool sprite = batch.mesh == nullptr;
  if (intoShadowMap) {
    glUseProgram(g.depth.id);
  } else {
    glUseProgram(sprite ? g.sprite.id : g.surface.id);
    if (sprite || batch.pass == Pass::Transparent) {
      glDisable(GL_CULL_FACE);  // sprites turn to the camera; translucent shapes show their far side
    } else {
      glEnable(GL_CULL_FACE);
    }
  }
  // A scale of (-1, 1, 1) has a negative determinant and flips the winding, so front faces run the
  // other way; (-1, -1, 1) mirrors twice and counts as plain.
  glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
  glBindVertexArray(buffers.vao);
  // Must follow the upload, which leaves the mesh's vertex buffer bound; glVertexAttribPointer
  // takes whichever buffer is bound at the call.
  glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
  // OpenGL ES 3.0 cannot start a draw at a later instance, so the attributes are pointed at the
  // batch's first one instead. Attribute a begins a times 16 bytes into it, so the instance's
  // fields must stay in the order of the locations.
  const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(Instance);
  for (GLuint a = 0; a < kInstanceAttributes; ++a) {
    glVertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(base + a * sizeof(Vec4)));
  }
  const std::size_t start = static_cast<std::size_t>(mesh.IndexStart(batch.submesh)) * sizeof(std::uint32_t);
  glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, Offset(start), static_cast<GLsizei>(instances));
  ++stats_.drawCalls;
  // Shadow draws count as draw calls but not as instances or triangles, which describe the visible
  // picture.
  if (intoShadowMap) return;
  stats_.instances += static_cast<int>(instances);
  // A mesh of 36 indices with 10 instances adds 120 triangles.
  stats_.triangles += count / 3 * static_cast<int>(instances);
}

void Renderer::ReadPixels(Image& image) const {
  GLint viewport[4] = {};
  // The size comes from the current viewport, so this must run after a frame has set it and before
  // the buffers are swapped.
  glGetIntegerv(GL_VIEWPORT, viewport);
  image.width = viewport[2];
  image.height = viewport[3];
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  image.rgba.resize(row * static_cast<std::size_t>(image.height));
  // Rows are written without padding, which matches the buffer size computed above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // OpenGL ES promises only RGBA bytes for reading back; GL's rows run bottom up.
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  std::vector<std::uint8_t>& px = image.rgba;
  // Swaps rows from the outside in to put the top row first. With a height of 5, rows 0 and 4 and
  // rows 1 and 3 change places, and row 2 stays.
  for (int y = 0; y < image.height / 2; ++y) {
    auto top = px.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row);
    auto bottom = px.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(image.height - 1 - y) * row);
    std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
  }
}

}  // namespace engine
