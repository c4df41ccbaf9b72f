#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

// A static triangle mesh: never under a RigidBody.
class MeshCollider final : public Collider {
 public:
  static void Describe(Fields<MeshCollider>& f);
  void CheckFields(FieldCheck& check) override;

  const TriangleMesh* Mesh() const { return _mesh.get(); }
  void SetMesh(std::shared_ptr<TriangleMesh> mesh) { _mesh = std::move(mesh); }
  void LocalBounds(Vec3& centre, Vec3& size) const override;

 protected:
  std::optional<ColliderShape> ShapeAt(Vec3 scale) const override;

 private:
  std::shared_ptr<TriangleMesh> _mesh;
  mutable std::vector<Vec3> scaled_;  // the shape's vertices until the world has copied them
};

}  // namespace engine
