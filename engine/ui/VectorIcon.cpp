/*
 * Records shapes as layers and paints them into a texture from signed distances. The builder calls
 * append to three flat arrays: a layer owns a run of shapes and a polygon a run of points, so new
 * shapes can join only the last layer. For each pixel, Rasterize takes a layer's distance from
 * LayerDistance, which folds together the Distance of its shapes, negative inside, and turns it
 * into coverage.
 */
#include "engine/ui/VectorIcon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

Vec2 Rotate(Vec2 p, float degrees) {
  const float a = degrees * kPi / 180.0f;
  const float c = std::cos(a);
  const float s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace

VectorIcon& VectorIcon::Layer(Color color) {
  layers_.push_back({color, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, shapes_.size(), 0});
  return *this;
}

VectorIcon& VectorIcon::Outline(Color color, float width) {
  // An outline needs a layer to sit on, so one asked for first gets a white layer, as a first
  // shape does in Add.
  if (layers_.empty()) Layer(Color::White());
  layers_.back().outline = color;
  layers_.back().outlineWidth = width;
  return *this;
}

VectorIcon& VectorIcon::Circle(Vec2 centre, float radius, Op op) {
  return Add({Kind::Circle, op, centre, {}, radius});
}

VectorIcon& VectorIcon::Ring(Vec2 centre, float radius, float width, Op op) {
  return Add({Kind::Ring, op, centre, {}, radius, width});
}

VectorIcon& VectorIcon::Box(Vec2 centre, Vec2 halfSize, float cornerRadius, float degrees, Op op) {
  return Add({Kind::Box, op, centre, halfSize, cornerRadius, 0.0f, degrees});
}

VectorIcon& VectorIcon::Capsule(Vec2 a, Vec2 b, float radius, Op op) { return Add({Kind::Capsule, op, a, b, radius}); }

VectorIcon& VectorIcon::Polygon(std::initializer_list<Vec2> points, Op op) {
  return Polygon(std::vector<Vec2>(points), op);
}

VectorIcon& VectorIcon::Polygon(const std::vector<Vec2>& points, Op op) {
  Shape s{Kind::Polygon, op};
  // Kept as an index, not a pointer, because points_ may move its storage when later polygons are
  // added.
  s.first = points_.size();
  s.count = points.size();
  points_.insert(points_.end(), points.begin(), points.end());
  return Add(s);
}

VectorIcon& VectorIcon::Arc(Vec2 centre, float radius, float width, float fromDegrees, float toDegrees, Op op) {
  Shape s{Kind::Arc, op, centre, {}, radius, width};
  s.from = fromDegrees;
  s.to = toDegrees;
  return Add(s);
}

VectorIcon& VectorIcon::Add(Shape shape) {
  if (layers_.empty()) Layer(Color::White());
  shapes_.push_back(shape);
  ++layers_.back().count;
  return *this;
}

void VectorIcon::Rasterize(UITexture& texture, int x, int y, int size) const {
  // The icon is 2 units wide, so at size 64 a pixel is 0.03125 units.
  const float unitsPerPixel = 2.0f / static_cast<float>(size);
  for (int row = 0; row < size; ++row) {
    for (int col = 0; col < size; ++col) {
      const int tx = x + col;
      const int ty = y + row;
      // Parts of the square that hang off the texture are skipped, so x and y may be negative.
      if (tx < 0 || ty < 0 || tx >= texture.width || ty >= texture.height) continue;
      // The pixel's centre in icon units, y up.
      const Vec2 p((static_cast<float>(col) + 0.5f) * unitsPerPixel - 1.0f,
                   1.0f - (static_cast<float>(row) + 0.5f) * unitsPerPixel);
      const std::size_t at = (static_cast<std::size_t>(ty) * static_cast<std::size_t>(texture.width) +
                              static_cast<std::size_t>(tx)) * 4;
      Color out{texture.rgba[at] / 255.0f, texture.rgba[at + 1] / 255.0f, texture.rgba[at + 2] / 255.0f,
                texture.rgba[at + 3] / 255.0f};
      for (const Paint& layer : layers_) {
        const float d = LayerDistance(layer, p);
        auto paint = [&](const Color& c, float distance) {
          // The edge fades over one pixel: half a pixel inside gives 1, on the edge 0.5, half a
          // pixel outside 0.
          const float coverage = std::clamp(0.5f - distance / unitsPerPixel, 0.0f, 1.0f) * c.a;
          if (coverage <= 0.0f) return;
          // Straight alpha, painted over what is there.
          const float a = coverage + out.a * (1.0f - coverage);
          if (a > 0.0f) {
            out.r = (c.r * coverage + out.r * out.a * (1.0f - coverage)) / a;
            out.g = (c.g * coverage + out.g * out.a * (1.0f - coverage)) / a;
            out.b = (c.b * coverage + out.b * out.a * (1.0f - coverage)) / a;
          }
          out.a = a;
        };
        // The outline goes first so the fill covers all but its rim. Taking the width off the
        // distance grows the shape by that much.
        if (layer.outlineWidth > 0.0f) paint(layer.outline, d - layer.outlineWidth);
        paint(layer.color, d);
      }
      texture.rgba[at] = static_cast<std::uint8_t>(std::lround(std::clamp(out.r, 0.0f, 1.0f) * 255.0f));
      texture.rgba[at + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(out.g, 0.0f, 1.0f) * 255.0f));
      texture.rgba[at + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(out.b, 0.0f, 1.0f) * 255.0f));
      texture.rgba[at + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(out.a, 0.0f, 1.0f) * 255.0f));
    }
  }
}

float VectorIcon::LayerDistance(const Paint& layer, Vec2 p) const {
  // Infinity stands for an empty shape: it gives no coverage, and cutting from it leaves it empty.
  float d = std::numeric_limits<float>::infinity();
  for (std::size_t i = layer.first; i < layer.first + layer.count; ++i) {
    const Shape& s = shapes_[i];
    const float sd = Distance(s, p);
    // Shapes apply in the order added, so a cut removes only from those before it. Where d is -0.5
    // and the cut's distance is -0.2, the result is 0.2, outside.
    d = s.op == Op::Add ? std::min(d, sd) : std::max(d, -sd);
  }
  return d;
}

float VectorIcon::Distance(const Shape& s, Vec2 p) const {
  switch (s.kind) {
    case Kind::Circle:
      return glm::length(p - s.a) - s.r;
    case Kind::Ring:
      // The width straddles the radius: radius 0.5 and width 0.2 fill from 0.4 to 0.6.
      return std::abs(glm::length(p - s.a) - s.r) - s.w * 0.5f;
    case Kind::Box: {
      // Turns the point back instead of turning the box. The half size includes the corners, so it
      // is shrunk by the radius here and grown again below: half size 0.5, radius 0.1 and a point
      // at (0.7, 0) give 0.3 - 0.1 = 0.2.
      const Vec2 q = glm::abs(Rotate(p - s.a, -s.angle)) - s.b + Vec2(s.r);
      return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - s.r;
    }
    case Kind::Capsule: {
      const Vec2 pa = p - s.a;
      const Vec2 ba = s.b - s.a;
      // The floor avoids dividing zero by zero when both ends coincide; the capsule is then a
      // circle.
      const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
      return glm::length(pa - ba * h) - s.r;
    }
    case Kind::Polygon: {
      // Distance to the nearest edge, negative inside by the even-odd crossing rule.
      const Vec2* v = points_.data() + s.first;
      // Squared distances are compared, leaving one square root for the end.
      float best = glm::dot(p - v[0], p - v[0]);
      float sign = 1.0f;
      for (std::size_t i = 0, j = s.count - 1; i < s.count; j = i++) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
        best = std::min(best, glm::dot(b, b));
        // All three true or all three false means the edge crosses the point's level on one chosen
        // side, whichever way it runs. Pairing >= with < counts a corner shared by two edges once.
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
      }
      return sign * std::sqrt(best);
    }
    case Kind::Arc: {
      const Vec2 d = p - s.a;
      const float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
      const float span = s.to - s.from;
      // Degrees past the start, wrapped to 0 up to 360, so an arc may run through the angle where
      // atan2 jumps. From 300 to 400, a point at 10 gives -290, then 70, within the span of 100.
      float along = std::fmod(angle - s.from, 360.0f);
      if (along < 0.0f) along += 360.0f;
      if (along <= span) return std::abs(glm::length(d) - s.r) - s.w * 0.5f;
      const float f = s.from * kPi / 180.0f;
      const float t = s.to * kPi / 180.0f;
      // Beyond the span the nearest part is one of the round ends, a circle of half the width.
      const Vec2 e0 = s.a + Vec2(std::cos(f), std::sin(f)) * s.r;
      const Vec2 e1 = s.a + Vec2(std::cos(t), std::sin(t)) * s.r;
      return std::min(glm::length(p - e0), glm::length(p - e1)) - s.w * 0.5f;
    }
  }
  return std::numeric_limits<float>::infinity();
}

}  // namespace engine
