/*
 * Builds the built-in shapes as meshes centred on the origin. Each maker feeds vertices and faces
 * to a ShapeBuilder, which fixes the winding and finally hands everything to a Mesh as a single
 * submesh. Round shapes are described by a profile that Revolve sweeps around +Y, with Cap closing
 * the cylinder's flat ends. MakePrimitive maps a name to its maker.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

// Collects vertices and triangles. Each triangle is wound so that it faces along the given
// outward direction, which keeps every builder free of winding mistakes.
class ShapeBuilder {
 public:
  // Never merges equal positions, since corners that share a place may need different normals. The
  // returned index is what the face methods expect.
  std::uint32_t Vertex(Vec3 position, Vec3 normal) {
    positions_.push_back(position);
    normals_.push_back(normal);
    return static_cast<std::uint32_t>(positions_.size() - 1);
  }

  // The outward vector only has to point to the right side; its length does not matter.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    const Vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    if (glm::dot(face, face) < 1e-14f) return;  // collapsed at a pole
    // Swapping two corners reverses the cross product, so the stored triangle's always points
    // outward.
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
  }

  // A quad of four vertices in order around its edge.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 outward) {
    // Splits along the a-c diagonal. Each half is tested on its own, so when two corners coincide
    // one half disappears and the other remains.
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }

  Vec3 Position(std::uint32_t i) const { return positions_[i]; }

  Mesh Finish(std::string name) const {
    Mesh mesh(std::move(name));
    // Vertices go first: SetNormals compares its count with theirs, and SetTriangles checks every
    // index against them.
    mesh.SetVertices(positions_);
    mesh.SetNormals(normals_);
    mesh.SetTriangles(indices_);
    return mesh;
  }

 private:
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<std::uint32_t> indices_;
};

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Angle 0 points along +Z and a quarter turn along +X.
Vec3 Around(float angle) { return {std::sin(angle), 0.0f, std::cos(angle)}; }

// One ring of a surface of revolution about +Y, with the surface normal in the profile plane.
struct ProfilePoint {
  float radius;
  float height;
  // The two normal parts may have any length as long as they are not both 0, because Revolve
  // normalises their sum.
  float normalRadial;
  float normalUp;
};

// Sweeps the profile, bottom to top, around +Y.
void Revolve(ShapeBuilder& b, const std::vector<ProfilePoint>& profile, int segments) {
  // Vertex indices of the ring below and of the ring being made.
  std::vector<std::uint32_t> previous, current;
  for (std::size_t p = 0; p < profile.size(); ++p) {
    current.clear();
    const ProfilePoint& pt = profile[p];
    // One vertex more than there are segments: the last lies on the first again but is a vertex of
    // its own. The quads below can thus use i + 1 without wrapping round.
    for (int s = 0; s <= segments; ++s) {
      const Vec3 dir = Around(kTau * static_cast<float>(s) / static_cast<float>(segments));
      const Vec3 normal = glm::normalize(dir * pt.normalRadial + kUp * pt.normalUp);
      current.push_back(b.Vertex(dir * pt.radius + kUp * pt.height, normal));
    }
    // The first ring has nothing below it to join.
    if (p > 0) {
      for (int s = 0; s < segments; ++s) {
        const auto i = static_cast<std::size_t>(s);
        // The middle of the quad's diagonal, which gives the direction in which this segment
        // faces.
        const Vec3 mid = (b.Position(previous[i]) + b.Position(current[i + 1])) * 0.5f;
        const ProfilePoint& q = profile[p - 1];
        // Outward is the profile normal halfway between the two rings.
        const Vec3 dir = NormalizedOrZero(Vec3{mid.x, 0.0f, mid.z});
        const Vec3 outward = dir * (pt.normalRadial + q.normalRadial) + kUp * (pt.normalUp + q.normalUp);
        // Where a ring has shrunk to a pole, two of these corners coincide and only one triangle
        // per segment is kept.
        b.Quad(previous[i], previous[i + 1], current[i + 1], current[i], outward);
      }
    }
    // The finished ring becomes the lower one, and the other buffer is cleared and reused on the
    // next pass.
    std::swap(previous, current);
  }
}

// A fan around a centre vertex. The rim gets vertices of its own because its normal differs from
// that of the wall it meets. Four segments give 6 vertices and 4 triangles.
void Cap(ShapeBuilder& b, float height, float radius, int segments, Vec3 normal) {
  const std::uint32_t centre = b.Vertex(kUp * height, normal);
  std::uint32_t first = 0;
  for (int s = 0; s <= segments; ++s) {
    const Vec3 dir = Around(kTau * static_cast<float>(s) / static_cast<float>(segments));
    const std::uint32_t v = b.Vertex(dir * radius + kUp * height, normal);
    // The first pass only places a rim vertex; from then on first holds the previous one.
    if (s > 0) b.Triangle(centre, first, v, normal);
    first = v;
  }
}

}  // namespace

Mesh MakeBox() {
  ShapeBuilder b;
  const Vec3 axes[3] = {kRight, kUp, kForward};
  // Four vertices for each of the six faces, 24 in all, so that every face keeps its flat normal
  // and the edges stay sharp.
  for (int a = 0; a < 3; ++a) {
    for (float sign : {1.0f, -1.0f}) {
      const Vec3 n = axes[a] * sign;
      // The other two axes follow in a cycle: for a = 2 they are axes 0 and 1. They stay the same
      // for both signs, and the builder corrects the winding of the opposite face.
      const Vec3 u = axes[(a + 1) % 3];
      const Vec3 v = axes[(a + 2) % 3];
      const Vec3 c = n * 0.5f;
      const std::uint32_t v0 = b.Vertex(c - u * 0.5f - v * 0.5f, n);
      const std::uint32_t v1 = b.Vertex(c + u * 0.5f - v * 0.5f, n);
      const std::uint32_t v2 = b.Vertex(c + u * 0.5f + v * 0.5f, n);
      const std::uint32_t v3 = b.Vertex(c - u * 0.5f + v * 0.5f, n);
      b.Quad(v0, v1, v2, v3, n);
    }
  }
  return b.Finish("Box");
}

Mesh MakeSphere(int segments, int rings) {
  segments = std::max(segments, 3);
  // With one ring the profile would be just the two poles, with no surface between them.
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    // The angle runs from the bottom pole to the top. With rings = 2 the profile's radius and
    // height are (0, -0.5), (0.5, 0) and (0, 0.5).
    const float phi = std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
    const float nr = std::sin(phi), ny = -std::cos(phi);
    profile.push_back({0.5f * nr, 0.5f * ny, nr, ny});
  }
  ShapeBuilder b;
  Revolve(b, profile, segments);
  return b.Finish("Sphere");
}

Mesh MakeCapsule(int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  const float radius = 0.5f, half = 0.5f;  // half the straight part: 2 high overall
  std::vector<ProfilePoint> profile;
  // The lower half-sphere, from the pole to its equator at height -0.5.
  for (int r = 0; r <= capRings; ++r) {
    const float phi = 0.5f * std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(capRings);
    const float nr = std::sin(phi), ny = -std::cos(phi);
    profile.push_back({radius * nr, -half + radius * ny, nr, ny});
  }
  // The upper half starts with an equator ring of its own at height 0.5. The strip between the two
  // equators forms the straight wall. With capRings = 1 the heights are -1, -0.5, 0.5 and 1.
  for (int r = 0; r <= capRings; ++r) {
    const float phi = 0.5f * std::numbers::pi_v<float> * (1.0f + static_cast<float>(r) / static_cast<float>(capRings));
    const float nr = std::sin(phi), ny = -std::cos(phi);
    profile.push_back({radius * nr, half + radius * ny, nr, ny});
  }
  ShapeBuilder b;
  Revolve(b, profile, segments);
  return b.Finish("Capsule");
}

Mesh MakeCylinder(int segments) {
  segments = std::max(segments, 3);
  ShapeBuilder b;
  // Two rings with purely sideways normals make a wall 2 high and 1 across.
  Revolve(b, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, segments);
  Cap(b, 1.0f, 0.5f, segments, kUp);
  Cap(b, -1.0f, 0.5f, segments, -kUp);
  return b.Finish("Cylinder");
}

Mesh MakePlane() {
  ShapeBuilder b;
  // A single quad of 10 by 10 units at height 0, facing up.
  const std::uint32_t v0 = b.Vertex({-5.0f, 0.0f, -5.0f}, kUp);
  const std::uint32_t v1 = b.Vertex({5.0f, 0.0f, -5.0f}, kUp);
  const std::uint32_t v2 = b.Vertex({5.0f, 0.0f, 5.0f}, kUp);
  const std::uint32_t v3 = b.Vertex({-5.0f, 0.0f, 5.0f}, kUp);
  b.Quad(v0, v1, v2, v3, kUp);
  return b.Finish("Plane");
}

Mesh MakeQuad() {
  ShapeBuilder b;
  // Faces against kForward, so a viewer looking along kForward sees its front.
  const Vec3 n = -kForward;
  const std::uint32_t v0 = b.Vertex({-0.5f, -0.5f, 0.0f}, n);
  const std::uint32_t v1 = b.Vertex({0.5f, -0.5f, 0.0f}, n);
  const std::uint32_t v2 = b.Vertex({0.5f, 0.5f, 0.0f}, n);
  const std::uint32_t v3 = b.Vertex({-0.5f, 0.5f, 0.0f}, n);
  b.Quad(v0, v1, v2, v3, n);
  return b.Finish("Quad");
}

// Names must match exactly, including case: "box" gives nullopt. Each mesh carries the name it was
// asked for by.
std::optional<Mesh> MakePrimitive(std::string_view name) {
  if (name == "Box") return MakeBox();
  if (name == "Sphere") return MakeSphere();
  if (name == "Capsule") return MakeCapsule();
  if (name == "Cylinder") return MakeCylinder();
  if (name == "Plane") return MakePlane();
  if (name == "Quad") return MakeQuad();
  return std::nullopt;
}

}  // namespace engine
