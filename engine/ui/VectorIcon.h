#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/UITexture.h"

namespace engine {

// A picture drawn from shapes, for the game's icons: layers painted one over the other, each
// one colour, each the union of its shapes less the shapes cut from it, optionally with an
// outline round it. Shapes live in a square from (-1, -1) to (1, 1), y up, and are rasterised
// from their distance fields, so every edge is anti-aliased at any size.
class VectorIcon {
 public:
  enum class Op { Add, Cut };

  // Starts a layer; the shapes after it belong to it.
  VectorIcon& Layer(Color color);
  // Draws the current layer's shape grown by width in this colour beneath it.
  VectorIcon& Outline(Color color, float width);

  VectorIcon& Circle(Vec2 centre, float radius, Op op = Op::Add);
  VectorIcon& Ring(Vec2 centre, float radius, float width, Op op = Op::Add);
  // A rectangle with rounded corners, turned by degrees about its centre.
  VectorIcon& Box(Vec2 centre, Vec2 halfSize, float cornerRadius, float degrees = 0.0f, Op op = Op::Add);
  // A stroke with round ends.
  VectorIcon& Capsule(Vec2 a, Vec2 b, float radius, Op op = Op::Add);
  VectorIcon& Polygon(std::initializer_list<Vec2> points, Op op = Op::Add);
  VectorIcon& Polygon(const std::vector<Vec2>& points, Op op = Op::Add);
  // A stroke along a circle, counter-clockwise from one angle to another (degrees), round ends.
  VectorIcon& Arc(Vec2 centre, float radius, float width, float fromDegrees, float toDegrees, Op op = Op::Add);

  // Paints the icon over a size x size square of the texture with its top-left corner at x, y.
  void Rasterize(UITexture& texture, int x, int y, int size) const;

 private:
  enum class Kind { Circle, Ring, Box, Capsule, Polygon, Arc };
  struct Shape {
    Kind kind;
    Op op;
    Vec2 a{0.0f};
    Vec2 b{0.0f};
    float r = 0.0f;
    float w = 0.0f;
    float angle = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    std::size_t first = 0;  // polygon points
    std::size_t count = 0;
  };
  struct Paint {
    Color color;
    Color outline{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;
    std::size_t first = 0;
    std::size_t count = 0;
  };

  VectorIcon& Add(Shape shape);
  float Distance(const Shape& s, Vec2 p) const;
  float LayerDistance(const Paint& layer, Vec2 p) const;

  std::vector<Paint> layers_;
  std::vector<Shape> shapes_;
  std::vector<Vec2> points_;
};

}  // namespace engine
