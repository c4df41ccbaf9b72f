#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

// Holds the mesh that the MeshRenderer on the same object draws. Designers name a built-in
// shape ("Box"); code may hand it a mesh of its own and rebuild that in place.
class MeshFilter : public Component {
 public:
  static void Describe(Fields<MeshFilter>& f) { f.Field("_mesh", &MeshFilter::_mesh); }

  Mesh* GetMesh() const { return _mesh.get(); }
  const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

 private:
  std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
