#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/CameraView.h"
#include "engine/render/Image.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ShadowView.h"

namespace engine {

// Draws a frame with OpenGL ES 3.0: the sun's shadow map (the depth of every opaque mesh seen
// from the sun), then opaque meshes, then blob shadows, then everything transparent from the
// farthest to the nearest, then debug lines over all. Whatever shares a mesh and a pass goes
// out in one instanced draw call, whatever its material's colours, so many renderers with
// their own material instances still cost few calls. Meshes are uploaded when first drawn and
// again whenever their Version() changes; GPU buffers of meshes that no longer exist are freed
// at the next frame. Needs the window's GL context to be current.
class Renderer {
 public:
  struct Stats {
    int drawCalls = 0;        // every pass, the shadow map's included
    int shadowDrawCalls = 0;  // of those, the shadow map's
    int instances = 0;  // meshes, sprites and particles drawn
    int triangles = 0;
    int culled = 0;     // meshes skipped as outside the view
  };

  // Nothing, with a message, when the context lacks OpenGL ES 3.0 or a program fails to build.
  static std::unique_ptr<Renderer> Create(std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Set before BeginFrame: the shadow map is fitted to the frame's camera and sun.
  void SetLighting(const Lighting& lighting) { lighting_ = lighting; }
  const Lighting& GetLighting() const { return lighting_; }

  // Starts a frame seen through the camera, cleared to a colour. The picture fills the
  // framebuffer, whose size in pixels may differ from the camera's screen size in logical
  // pixels on high-density displays.
  void BeginFrame(const CameraView& camera, Color clearColor, int pixelWidth, int pixelHeight);
  // Queues one submesh drawn with a material at a placement. The material's values are taken
  // now; the mesh must live until EndFrame. An opaque mesh outside the view still goes into
  // the shadow map when its shadow may fall into the view.
  void DrawMesh(const Mesh& mesh, int submesh, const Material& material, const Mat4& model);
  // A soft dark disc lying on the ground, for a character's shadow. Opacity 0..1.
  void DrawBlobShadow(Vec3 ground, float radius, float opacity);
  // The emitter's living particles as soft discs facing the camera, taken now.
  void DrawParticles(const ParticleEmitter& emitter);
  // A line in the debug overlay, drawn over everything else.
  void DrawLine(Vec3 from, Vec3 to, Color color);
  // Debug outlines: a box of a size (world units before placement) centred on the placement's
  // origin, and a sphere as three circles around its axes.
  void DrawWireBox(const Mat4& placement, Vec3 size, Color color);
  void DrawWireSphere(Vec3 centre, float radius, Color color);
  // Draws everything queued since BeginFrame.
  void EndFrame();

  const Stats& LastFrame() const { return stats_; }

  // Reads the picture now in the framebuffer into image, top row first, reusing its storage.
  void ReadPixels(Image& image) const;

 private:
  struct Gpu;
  // Per-instance data, as the programs read it.
  struct Instance {
    Vec4 model[4];
    Vec4 colorA;
    Vec4 colorB;
    Vec4 params;
    Vec4 top;
    Vec4 rim;
    Vec4 flash;
    Vec4 edge;
    Vec4 grid;
    Vec4 pattern;
  };
  enum class Pass : std::uint8_t { Opaque, Blob, Transparent };
  struct Item {
    const Mesh* mesh = nullptr;  // null for sprites
    std::uint32_t slot = 0;      // the mesh's GPU record; sprites use the renderer's quad
    int submesh = 0;
    bool mirrored = false;       // placed with a negative scale: front faces wind the other way
    float depth = 0.0f;          // in front of the camera, for sorting the transparent pass
    std::uint32_t first = 0;     // instances in instances_
    std::uint32_t count = 0;
    std::uint32_t order = 0;     // submission order, to keep sorting deterministic
    bool castOnly = false;       // outside the view: drawn into the shadow map alone
  };
  struct Batch {
    const Mesh* mesh = nullptr;
    std::uint32_t slot = 0;
    int submesh = 0;
    Pass pass = Pass::Opaque;
    bool mirrored = false;
    std::uint32_t first = 0;     // instances in ordered_
    std::uint32_t count = 0;     // drawn in its pass
    std::uint32_t casters = 0;   // drawn into the shadow map: count, then those outside the view
  };
  struct LineVertex {
    Vec3 position;
    Vec4 color;
  };

  Renderer();
  std::uint32_t SlotOf(const Mesh& mesh);
  void Queue(std::vector<Item>& items, const Item& item, const Instance& instance);
  void AddBatches(const std::vector<Item>& items, Pass pass);
  void DrawShadowMap();
  // Draws the first instances of a batch, in its pass or into the shadow map.
  void DrawBatch(const Batch& batch, std::uint32_t instances, bool intoShadowMap = false);

  std::unique_ptr<Gpu> gpu_;
  Lighting lighting_;
  CameraView camera_;
  ShadowView shadow_;
  bool shadows_ = false;  // this frame draws a shadow map
  int pixelWidth_ = 1;
  int pixelHeight_ = 1;
  std::vector<Instance> instances_;  // as queued
  std::vector<Instance> ordered_;    // as drawn, batch after batch
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
  std::vector<Item> blobs_;
  std::vector<Batch> batches_;
  std::vector<LineVertex> lines_;
  Stats stats_;
  bool inFrame_ = false;
};

}  // namespace engine
