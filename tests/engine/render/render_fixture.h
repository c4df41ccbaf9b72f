#pragma once
// An engine set up with the render components and assets over the render fixture content.

#include "engine/app/Harness.h"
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

}  // namespace engine::testing
