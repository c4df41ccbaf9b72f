#pragma once

namespace engine {

class Assets;
class ComponentRegistry;

// The render components content may name: MeshFilter, MeshRenderer, Camera, ParticleSystem,
// BlobShadow, Light.
void RegisterRenderComponents(ComponentRegistry& registry);

// Loaders for meshes (the built-in shapes by name: Box, Sphere, Capsule, Cylinder, Plane,
// Quad) and materials (materials/<name>.json).
void RegisterRenderAssets(Assets& assets);

}  // namespace engine
