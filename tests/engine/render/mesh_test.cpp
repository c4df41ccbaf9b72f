/*
 * Checks a mesh's vertex, triangle and submesh bookkeeping, then the built-in primitives. Several
 * tests build a fan twice with different ray counts, so that leftovers of the larger one would
 * show in the smaller. Others feed index lists straight in to see which are refused and where they
 * are stored. The last test walks the triangles of every shape in its table and compares their
 * winding with the stored normals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

// A flat fan on the floor from its apex, rays in increasing yaw, triangles (0, k+1, k+2):
// the way the guards' vision cones are built.
void BuildFan(Mesh& mesh, int rays) {
  // The apex takes index 0, so ray i ends at vertex i + 1. Needs at least two rays, since the yaw
  // step divides by rays - 1.
  std::vector<Vec3> vertices{Vec3{0.0f}};
  for (int i = 0; i < rays; ++i) vertices.push_back(DirectionFromYaw(-45.0f + 90.0f * i / (rays - 1)) * 5.0f);
  std::vector<std::uint32_t> triangles;
  // Writing k + 2 on the left keeps the unsigned arithmetic from wrapping on a short list. With 9
  // rays there are 10 vertices, k runs from 0 to 7 and 8 triangles result.
  for (std::uint32_t k = 0; k + 2 < vertices.size(); ++k) triangles.insert(triangles.end(), {0, k + 1, k + 2});
  mesh.Clear();
  // Vertices go in before triangles, because indices past the vertex list are refused; normals
  // come last, as they are worked out from both.
  mesh.SetVertices(vertices);
  mesh.SetTriangles(triangles);
  mesh.RecalculateNormals();
}

TEST(MeshTest, ConeFanFacesUp) {
  Mesh mesh("View Mesh");
  BuildFan(mesh, 9);
  ASSERT_EQ(mesh.Triangles().size(), 8u * 3u);
  for (const Vec3& n : mesh.Normals()) {
    EXPECT_NEAR(n.y, 1.0f, 1e-5f);
  }
}

TEST(MeshTest, RebuildWithFewerVerticesKeepsNoStaleTriangles) {
  Mesh mesh("View Mesh");
  BuildFan(mesh, 12);
  const auto before = mesh.Version();
  BuildFan(mesh, 3);
  EXPECT_NE(mesh.Version(), before);
  // Three rays and the apex make 4 vertices and 2 triangles, down from 13 vertices and 11
  // triangles.
  EXPECT_EQ(mesh.VertexCount(), 4);
  EXPECT_EQ(mesh.AllIndices().size(), 6u);
  for (std::uint32_t i : mesh.AllIndices()) EXPECT_LT(i, 4u);
}

TEST(MeshTest, NewVerticesDropTrianglesThatReachPastThem) {
  // Without a Clear first, the old triangles would point past the shorter vertex list.
  Mesh mesh;
  BuildFan(mesh, 12);
  const std::vector<Vec3> three = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  mesh.SetVertices(three);
  EXPECT_TRUE(mesh.Triangles().empty());
  EXPECT_EQ(mesh.Normals().size(), 3u);
}

TEST(MeshTest, BadTrianglesAreRefused) {
  Mesh mesh;
  const std::vector<Vec3> three = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  mesh.SetVertices(three);
  const std::vector<std::uint32_t> good = {0, 1, 2};
  ASSERT_TRUE(mesh.SetTriangles(good));
  const std::vector<std::vector<std::uint32_t>> bad = {{0, 1, 3}, {0, 1}, {0, 1, 2, 0}};
  // One index past the last vertex, then two lengths that are not a multiple of three. The first
  // refusal also shows that the good triangles set before it are dropped, not kept.
  for (const auto& indices : bad) {
    EXPECT_FALSE(mesh.SetTriangles(indices));
    EXPECT_TRUE(mesh.Triangles().empty());
  }
  EXPECT_FALSE(mesh.SetTriangles(good, 1)) << "no second submesh";
}

TEST(MeshTest, SubmeshesKeepTheirOwnTriangles) {
  Mesh mesh;
  const std::vector<Vec3> quad = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
  mesh.SetVertices(quad);
  mesh.SetSubmeshCount(2);
  const std::vector<std::uint32_t> first = {0, 1, 2}, second = {0, 2, 3}, both = {0, 1, 2, 0, 2, 3};
  mesh.SetTriangles(first, 0);
  mesh.SetTriangles(second, 1);
  // Growing submesh 0 from 3 to 6 indices must push submesh 1 along the common index list without
  // changing it, so its start moves from 3 to 6.
  mesh.SetTriangles(both, 0);
  EXPECT_EQ(std::vector<std::uint32_t>(mesh.Triangles(0).begin(), mesh.Triangles(0).end()), both);
  EXPECT_EQ(std::vector<std::uint32_t>(mesh.Triangles(1).begin(), mesh.Triangles(1).end()), second);
  EXPECT_EQ(mesh.IndexStart(1), 6);
  mesh.SetSubmeshCount(1);
  EXPECT_EQ(mesh.AllIndices().size(), 6u);
}

TEST(MeshTest, CopiesAreIndependent) {
  Mesh a;
  BuildFan(a, 5);
  Mesh b = a;
  BuildFan(a, 3);
  EXPECT_EQ(b.VertexCount(), 6);
  EXPECT_EQ(a.VertexCount(), 4);
}

struct PrimitiveCase {
  const char* name;
  Vec3 size;
};

TEST(PrimitivesTest, ShapesHaveTheirSizesAndFaceOutward) {
  const PrimitiveCase cases[] = {
      {"Box", {1, 1, 1}},      {"Sphere", {1, 1, 1}}, {"Capsule", {1, 2, 1}},
      {"Cylinder", {1, 2, 1}}, {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}},
  };
  for (const PrimitiveCase& c : cases) {
    const auto mesh = MakePrimitive(c.name);
    ASSERT_TRUE(mesh.has_value()) << c.name;
    const Mesh::Bounds& b = mesh->GetBounds();
    EXPECT_NEAR(glm::length(b.max - b.min - c.size), 0.0f, 1e-4f) << c.name;
    EXPECT_NEAR(glm::length(b.Centre()), 0.0f, 1e-4f) << c.name;
    const auto idx = mesh->AllIndices();
    ASSERT_FALSE(idx.empty()) << c.name;
    const auto v = mesh->Vertices();
    const auto n = mesh->Normals();
    // Indices are read in threes, each triple being one triangle.
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      // A front face winds clockwise seen from outside, which makes this cross product point
      // out; a face wound the other way would be culled from view.
      const Vec3 face = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
      for (std::size_t k = 0; k < 3; ++k) {
        // Strictly above zero, so a triangle without area fails too.
        ASSERT_GT(glm::dot(face, n[idx[i + k]]), 0.0f) << c.name << " triangle " << i / 3;
      }
    }
    for (const Vec3& normal : n) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f) << c.name;
  }
  EXPECT_FALSE(MakePrimitive("Teapot").has_value());
}

}  // namespace
}  // namespace engine
