#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

// A static triangle mesh, every submesh of a mesh asset; never under a RigidBody.
class MeshCollider final : public Collider {
 public:
  static void Describe(Fields<MeshCollider>& f);
  void CheckFields(FieldCheck& check) override;

  const Mesh* GetMesh() const { return _mesh.get(); }
  void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
  void LocalBounds(Vec3& centre, Vec3& size) const override;

 protected:
  std::optional<ColliderShape> ShapeAt(Vec3 scale) const override;

 private:
  std::shared_ptr<Mesh> _mesh;
  mutable std::vector<Vec3> scaled_;  // the shape's vertices until the world has copied them
};

}  // namespace engine
