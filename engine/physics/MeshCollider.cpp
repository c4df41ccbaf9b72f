/*
 * Turns a shared mesh asset into a static collision shape at world scale, and reports its bounds
 * in the object's frame.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/RigidBody.h"

namespace engine {

void MeshCollider::Describe(Fields<MeshCollider>& f) {
  DescribeCollider(f);
  f.Field("_mesh", &MeshCollider::_mesh);
}

void MeshCollider::CheckFields(FieldCheck& check) {
  CheckMaterial(check);
  if (!_mesh || _mesh->AllIndices().empty()) check.Fail("_mesh", "a mesh collider needs a mesh with triangles");
  if (GetComponentInParent<RigidBody>(true)) check.Fail("_mesh", "a mesh collider is static and cannot move with a RigidBody");
}

void MeshCollider::LocalBounds(Vec3& centre, Vec3& size) const {
  // Without vertices the bounds are a box of size zero at _center.
  if (!_mesh || _mesh->VertexCount() == 0) {
    centre = _center;
    size = Vec3{0.0f};
    return;
  }
  const Mesh::Bounds& bounds = _mesh->GetBounds();
  centre = _center + bounds.Centre();
  size = bounds.max - bounds.min;
}

// _center is left out here because Physics::Place works it into the collider's placement. The
// scaled vertices sit in scaled_, so the next call overwrites them.
std::optional<ColliderShape> MeshCollider::ShapeAt(Vec3 scale) const {
  if (!_mesh || _mesh->AllIndices().empty()) return std::nullopt;
  scaled_.clear();
  for (const Vec3& v : _mesh->Vertices()) scaled_.push_back(v * scale);
  return MeshShape{scaled_, _mesh->AllIndices()};
}

}  // namespace engine
