#pragma once
// Coloured lines and triangles that systems hand to the renderer's debug pass.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

struct DebugGeometry {
  struct Line {
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    Color color;
  };
  struct Triangle {
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    Vec3 c{0.0f};
    Color color;
  };

  std::vector<Line> lines;
  std::vector<Triangle> triangles;

  // Keeps the storage so that a view rebuilt every frame allocates nothing.
  void Clear() {
    lines.clear();
    triangles.clear();
  }
  void AddLine(Vec3 a, Vec3 b, Color color) { lines.push_back({a, b, color}); }
  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color) { triangles.push_back({a, b, c, color}); }
};

}  // namespace engine
