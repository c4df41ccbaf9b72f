// The debug view: an outline of every collider in the simulation, coloured by what it is.
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_internal;

namespace {

constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;

// An arc about centre in the plane of the unit directions u and v, angles in radians from u.
void DrawArc(DebugGeometry& out, const btTransform& place, const btVector3& centre, const btVector3& u,
             const btVector3& v, float radius, Color color, float fromAngle, float toAngle) {
  // Seventeen points make sixteen chords, whatever the sweep: a full circle steps 22.5 degrees at
  // a time, a half circle 11.25.
  constexpr int kSegments = 16;
  btVector3 previous(0, 0, 0);
  // The end is included so that the last point lies exactly at toAngle. For a full turn that is
  // where the arc began, which closes the circle.
  for (int i = 0; i <= kSegments; ++i) {
    const float angle = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / kSegments;
    // centre, u and v are in the shape's own space; place moves the finished point into the world,
    // so callers never transform them first.
    const btVector3 point = place * (centre + u * (radius * std::cos(angle)) + v * (radius * std::sin(angle)));
    if (i > 0) out.AddLine(FromBullet(previous), FromBullet(point), color);
    previous = point;
  }
}

btVector3 Axis(int axis) {
  btVector3 unit(0, 0, 0);
  unit[axis] = 1;
  return unit;
}

// A mesh is drawn from the vertices and indices it was made of.
void DrawShape(DebugGeometry& out, const btCollisionShape& shape, const std::vector<float>& meshVertices,
               const std::vector<int>& meshIndices, const btTransform& place, Color color) {
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    // Bullet keeps a box's extents shrunk by its collision margin, so the margin is added back to
    // draw the real size.
    const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    btVector3 corners[8];
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101)
    // is at +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
      corners[i] = place * btVector3((i & 1) ? half.x() : -half.x(), (i & 2) ? half.y() : -half.y(),
                                     (i & 4) ? half.z() : -half.z());
    }
    for (int i = 0; i < 8; ++i) {
      // Corners that differ in one bit share an edge. Drawing only from the corner where the bit
      // is clear gives each of the 12 edges once: corner 0 starts three, corner 7 none.
      for (int bit = 1; bit < 8; bit <<= 1) {
        if ((i & bit) == 0) out.AddLine(FromBullet(corners[i]), FromBullet(corners[i | bit]), color);
      }
    }
  } else if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const float radius = static_cast<const btSphereShape&>(shape).getRadius();
    // Three great circles, in the xy, yz and zx planes.
    for (int axis = 0; axis < 3; ++axis) {
      DrawArc(out, place, btVector3(0, 0, 0), Axis(axis), Axis((axis + 1) % 3), radius, color, 0, kFullTurn);
    }
  } else if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const int up = capsule.getUpAxis();
    const float radius = capsule.getRadius();
    // Bullet's half height covers the cylinder alone, without the caps, so top and -top are the
    // centres of the two end spheres.
    const btVector3 top = Axis(up) * capsule.getHalfHeight();
    const btVector3 u = Axis((up + 1) % 3);
    const btVector3 w = Axis((up + 2) % 3);
    DrawArc(out, place, top, u, w, radius, color, 0, kFullTurn);
    DrawArc(out, place, -top, u, w, radius, color, 0, kFullTurn);
    for (const btVector3& across : {u, w}) {
      out.AddLine(FromBullet(place * (top + across * radius)), FromBullet(place * (-top + across * radius)), color);
      out.AddLine(FromBullet(place * (top - across * radius)), FromBullet(place * (-top - across * radius)), color);
      // Half a turn from across over the up axis to the opposite side. The lower cap sweeps
      // towards -up instead, so both bulge outwards.
      DrawArc(out, place, top, across, Axis(up), radius, color, 0, kFullTurn / 2);
      DrawArc(out, place, -top, across, -Axis(up), radius, color, 0, kFullTurn / 2);
    }
  } else if (!meshIndices.empty()) {
    // Indices left over after the last whole triangle are ignored.
    for (std::size_t i = 0; i + 2 < meshIndices.size(); i += 3) {
      btVector3 corner[3];
      for (std::size_t k = 0; k < 3; ++k) {
        // Vertices are stored as flat x, y, z floats, so vertex 4 starts at float 12.
        const auto v = static_cast<std::size_t>(meshIndices[i + k]) * 3;
        corner[k] = place * btVector3(meshVertices[v], meshVertices[v + 1], meshVertices[v + 2]);
      }
      for (int k = 0; k < 3; ++k) out.AddLine(FromBullet(corner[k]), FromBullet(corner[(k + 1) % 3]), color);
    }
  }
}

}  // namespace

void PhysicsWorld::DebugDraw(DebugGeometry& out) const { impl_->DebugDraw(out); }

void PhysicsWorld::Impl::DebugDraw(DebugGeometry& out) const {
  constexpr Color kStatic{0.6f, 0.6f, 0.6f, 1.0f};
  constexpr Color kDynamic{0.2f, 0.9f, 0.3f, 1.0f};
  constexpr Color kSleeping{0.1f, 0.45f, 0.15f, 1.0f};
  constexpr Color kKinematic{0.3f, 0.5f, 1.0f, 1.0f};
  constexpr Color kTrigger{1.0f, 0.85f, 0.2f, 1.0f};
  // A collider is drawn from its own object when that is in the world, or else as a child of its
  // body. One that is neither draws nothing.
  colliders.ForEach([&](const ColliderRecord& collider) {
    const btCollisionShape& shape = *collider.shape;
    if (collider.inWorld) {
      DrawShape(out, shape, collider.meshVertices, collider.meshIndices, collider.object->getWorldTransform(),
                collider.trigger ? kTrigger : kStatic);
    } else if (collider.child >= 0) {
      const BodyRecord& body = bodies[collider.body];
      // The type is tested first, so a kinematic body keeps its colour whether or not Bullet has
      // it active.
      const Color color =
          body.type == BodyType::Kinematic ? kKinematic : (body.rigid->isActive() ? kDynamic : kSleeping);
      DrawShape(out, shape, collider.meshVertices, collider.meshIndices, ChildPlacement(body, collider.child), color);
    }
  });
  // Each joint that acts: a short line along its axis through its anchor.
  constexpr Color kJoint{1.0f, 0.3f, 0.9f, 1.0f};
  constexpr float kHalfLength = 0.15f;
  joints.ForEach([&](const JointRecord& joint) {
    if (!joint.inWorld) return;
    const btTransform frame = ObjectPose(bodies[joint.body]) * joint.frameOnBody;
    // Column 2 is the frame's z axis, which a hinge turns about, and column 0 its x axis, the
    // twist axis. The line reaches 0.15 each way, 0.3 in all.
    const btVector3 along = frame.getBasis().getColumn(joint.type == JointType::Hinge ? 2 : 0) * kHalfLength;
    out.AddLine(FromBullet(frame.getOrigin() - along), FromBullet(frame.getOrigin() + along), kJoint);
  });
}

}  // namespace engine
