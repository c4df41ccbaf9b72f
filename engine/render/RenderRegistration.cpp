/*
 * Ties the render components and the two asset loaders to the names that content uses for them,
 * with built-in meshes made in code and materials left to LoadMaterial.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/assets/Assets.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Add<MeshFilter>("MeshFilter");
  registry.Add<MeshRenderer>("MeshRenderer");
  registry.Add<Camera>("Camera");
  registry.Add<ParticleSystem>("ParticleSystem");
  registry.Add<BlobShadow>("BlobShadow");
  registry.Add<Light>("Light");
}

void RegisterRenderAssets(Assets& assets) {
  assets.AddLoader<Mesh>("mesh", [](std::string_view name, Assets&) -> std::shared_ptr<Mesh> {
    auto mesh = MakePrimitive(name);
    // An unknown name leaves the optional empty and gives nullptr; a known shape is moved into
    // shared ownership.
    return mesh ? std::make_shared<Mesh>(std::move(*mesh)) : nullptr;
  });
  assets.AddLoader<Material>("material", &LoadMaterial);
}

}  // namespace engine
