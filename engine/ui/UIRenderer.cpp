/*
 * Turns a finished UI draw list into OpenGL calls. Create builds the program, records the vertex
 * layout and makes a white texel; Draw fetches the UI system's list and hands it to DrawList,
 * which streams the data and issues the commands in list order, so later ones cover earlier ones.
 * TextureOf uploads textures on demand into a cache held by Gpu, whose destructor releases the GL
 * objects and so needs the context still current.
 */
#include "engine/ui/UIRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "engine/render/ShaderProgram.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Maps screen units to clip space with y up: on an 800 by 600 screen, (0, 0) becomes (-1, -1),
// (400, 300) becomes (0, 0) and (800, 600) becomes (1, 1).
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)";

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Grows a buffer only when the data outgrows it, so a steady UI streams into the same storage.
void Fill(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    // Doubling spares a growing list a new allocation at each step: from 1000 bytes, a need of
    // 1200 gives 2000, while a need of 5000 gives 5000.
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

struct UIRenderer::Gpu {
  struct Texture {
    GLuint id = 0;
    std::uint32_t version = 0;
    // Tells a fresh entry from one holding version 0, which the version alone could not.
    bool uploaded = false;
  };

  GLuint program = 0;
  GLint screen = -1;
  GLint sampler = -1;
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  std::size_t vertexBytes = 0;
  std::size_t indexBytes = 0;
  GLuint white = 0;
  std::unordered_map<const UITexture*, Texture> textures;

  ~Gpu() {
    for (auto& [texture, gpu] : textures) glDeleteTextures(1, &gpu.id);
    if (white) glDeleteTextures(1, &white);
    if (vertices) glDeleteBuffers(1, &vertices);
    if (indices) glDeleteBuffers(1, &indices);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (program) glDeleteProgram(program);
  }

  static void Upload(GLuint id, int width, int height, const std::uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter expects mipmaps; with the single level uploaded here the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
};

UIRenderer::UIRenderer(UISystem& ui) : ui_(ui), gpu_(std::make_unique<Gpu>()) {}

UIRenderer::~UIRenderer() = default;

std::unique_ptr<UIRenderer> UIRenderer::Create(UISystem& ui, std::string& error) {
  // epoxy gives the version as major times ten plus minor, so 20 reads as 2.0. Desktop contexts
  // skip this test and are judged by whether the program builds.
  if (!epoxy_is_desktop_gl() && epoxy_gl_version() < 30) {
    error = "the GL context offers OpenGL ES " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + "; the UI needs 3.0";
    return nullptr;
  }
  std::unique_ptr<UIRenderer> r(new UIRenderer(ui));
  Gpu& g = *r->gpu_;
  g.program = BuildShaderProgram(kVertex, kFragment, error);
  if (g.program == 0) return nullptr;
  g.screen = glGetUniformLocation(g.program, "uScreen");
  g.sampler = glGetUniformLocation(g.program, "uTexture");

  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vertices);
  glGenBuffers(1, &g.indices);
  // The vertex array remembers the index buffer binding and each attribute's buffer, so both
  // buffers are bound while it is. Later reallocations keep the same buffer names and need no new
  // setup.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), Offset(offsetof(UIVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), Offset(offsetof(UIVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex), Offset(offsetof(UIVertex, color)));
  glBindVertexArray(0);

  glGenTextures(1, &g.white);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  Gpu::Upload(g.white, 1, 1, white);
  return r;
}

void UIRenderer::Draw(int pixelWidth, int pixelHeight) {
  DrawList(ui_.FrameDrawList(), ui_.ScreenSize(), pixelWidth, pixelHeight);
}

void UIRenderer::DrawList(const UIDrawList& list, Vec2 screen, int pixelWidth, int pixelHeight) {
  // Reset before the early return, so an empty list reports zero calls rather than the last count.
  drawCalls_ = 0;
  if (list.Empty()) return;
  Gpu& g = *gpu_;
  glViewport(0, 0, std::max(pixelWidth, 1), std::max(pixelHeight, 1));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The picture stays opaque: the UI tints colour and leaves the framebuffer's alpha alone.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glUseProgram(g.program);
  // At least 1, as the vertex shader divides by it.
  glUniform2f(g.screen, std::max(screen.x, 1.0f), std::max(screen.y, 1.0f));
  glUniform1i(g.sampler, 0);
  glActiveTexture(GL_TEXTURE0);
  // Bound before the uploads, since binding the index buffer in Fill changes whichever vertex
  // array is current.
  glBindVertexArray(g.vao);
  Fill(GL_ARRAY_BUFFER, g.vertices, g.vertexBytes, list.Vertices().data(), list.Vertices().size() * sizeof(UIVertex));
  Fill(GL_ELEMENT_ARRAY_BUFFER, g.indices, g.indexBytes, list.Indices().data(),
       list.Indices().size() * sizeof(std::uint32_t));
  for (const UIDrawCommand& c : list.Commands()) {
    glBindTexture(GL_TEXTURE_2D, TextureOf(c.texture));
    // firstIndex counts indices while GL wants bytes: 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   Offset(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

unsigned UIRenderer::TextureOf(const UITexture* texture) {
  Gpu& g = *gpu_;
  // The white texel leaves the vertex colour unchanged, giving plain coloured shapes.
  if (!texture || texture->rgba.empty()) return g.white;
  Gpu::Texture& t = g.textures[texture];
  if (t.id == 0) glGenTextures(1, &t.id);
  if (!t.uploaded || t.version != texture->version) {
    Gpu::Upload(t.id, texture->width, texture->height, texture->rgba.data());
    t.uploaded = true;
    t.version = texture->version;
  }
  return t.id;
}

}  // namespace engine
