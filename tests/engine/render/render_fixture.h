#pragma once
// An engine set up with the render components and assets over the render fixture content.

#include <cstdint>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"

namespace engine::testing {

inline EngineOptions RenderFixtureOptions() {
  EngineOptions o;
  o.contentDir = SNEAK_TEST_FIXTURES "/render";
  return o;
}

// window may be null: the render system then keeps its lists and draws nothing.
inline Harness::Setup WithRendering(Window* window) {
  return [window](Engine& engine) {
    RegisterRenderComponents(engine.Registry());
    RegisterRenderAssets(engine.GetAssets());
    engine.AddSystem<RenderSystem>(engine, window);
  };
}

// A vision cone's fan on the floor: apex at the origin, rays from -spread to +spread degrees.
inline void BuildCone(Mesh& mesh, float spread, float radius) {
  std::vector<Vec3> v{Vec3{0.0f}};
  for (int i = 0; i <= 8; ++i) v.push_back(DirectionFromYaw(-spread + 2.0f * spread * i / 8.0f) * radius);
  std::vector<std::uint32_t> t;
  for (std::uint32_t k = 0; k + 2 < v.size(); ++k) t.insert(t.end(), {0, k + 1, k + 2});
  mesh.Clear();
  mesh.SetVertices(v);
  mesh.SetTriangles(t);
  mesh.RecalculateNormals();
}

}  // namespace engine::testing
